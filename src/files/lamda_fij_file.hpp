// The fibre file with stress factor contributions ("lamda-ODF-Fij"): for every
// measurement of the worksheet, the grains along its fibre (turned by lambda about the
// measurement direction), the ODF there and each grain's share of the textured stress
// factor F11, F11(lambda) f(lambda) / I * 2 pi, whose mean over lambda is the fibre
// mean that "Calc DEC" computes. I is the fibre integral of the ODF (2 pi without an
// ODF), so an untextured sample gives the grains' own F11.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/declare.hpp"

namespace kelvara::files {

// One measurement: the worksheet's phi and psi cells as typed (for the header), their
// values in degrees, the reflection and the grain-interaction model.
struct FibreMeasurement {
    std::string phiText, psiText;
    Extended phi = 0, psi = 0;
    hklarray hkl;
    Integer code = 0;
};

struct LamdaFijText {
    std::string text;  // the file, when `error` is empty
    std::string error; // why nothing can be written
};

// Called after each measurement with the number done.
using MeasurementProgress = std::function<void(int done)>;

// The file for the measurements, lambda = 2 pi c / steps for c = 0 .. steps: a header
// "lamda" and per measurement TAB "phi1" TAB "phi" TAB "phi2" TAB "ODF" TAB "(phi,psi)";
// per lambda the lambda (7 characters, 2 decimals) TAB and per measurement phi1 TAB PHI
// TAB phi2 TAB f (6, 1 decimal) TAB 1000 x the F11 share (9, 6 decimals) TAB. `record`
// must be set up for the models (CalcInit); its polar angles, hkl and fibre listing are
// left at the last measurement's. A model without a grain compliance or a reflection
// without lattice planes gives an error naming the measurement.
LamdaFijText LamdaFijFileText(OrientationsRec& record, const std::vector<FibreMeasurement>& rows,
                              int steps, const MeasurementProgress& progress = {});

} // namespace kelvara::files
