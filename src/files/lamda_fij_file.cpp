/*
 * Builds the lambda-ODF-Fij table one group of columns at a time. LamdaFijFileText prepares one
 * text row per lambda step. For each measurement, MeasurementColumns sets the record's reflection
 * and polar angles, takes the fibre integral of the ODF and the model's grain-compliance setup,
 * then appends to every row the orientation, the ODF value and the weighted F11 share at that
 * lambda. The first failing measurement aborts the whole table, and the record keeps the angles of
 * the last measurement processed.
 */
#include "files/lamda_fij_file.hpp"

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/diffraction_orientation.hpp"
#include "crystallography/plane_normal.hpp"
#include "elasticity/grain_compliance.hpp"
#include "texture/fibre_integral.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::files {

namespace {

using core::DegToRad;
using core::FormatWidth;
using core::RadToDeg;

// Intervals of the fibre listing kept by FibreIntegral.
constexpr int FibreListingIntervals = 200;

std::string MeasurementName(const FibreMeasurement& m) {
    return "(" + m.phiText + "," + m.psiText + ")";
}

// The groups of one measurement for every lambda, or an error.
std::string MeasurementColumns(OrientationsRec& record, const FibreMeasurement& m, int steps,
                               std::vector<std::string>& cells) {
    const core::Direction sample{.phi = core::Degrees(m.phi), .psi = core::Degrees(m.psi)};
    const Extended psi_s = sample.psi.Value(), phi_s = sample.phi.Value();
    record.hkl = m.hkl;
    record.SamplePolAngles.phi = phi_s;
    record.SamplePolAngles.psi = psi_s;
    PolarAnglesRec& c = record.CrystPolAngles;
    if (!crystallography::PlaneNormalAngles(record.Cryst, m.hkl(1), m.hkl(2), m.hkl(3), c.phi,
                                            c.psi))
        return "The reflection of the measurement " + MeasurementName(m) +
               " has no lattice planes.";
    const Extended I =
        texture::FibreIntegral(record, FibreListingIntervals, psi_s, phi_s, c.psi, c.phi);
    elasticity::GrainComplianceSetup setup;
    if (!elasticity::PrepareGrainCompliance(record, m.code, setup))
        return elasticity::TexturedModelNotAvailableMessage(m.code) + " (measurement " +
               MeasurementName(m) + ")";
    for (int k = 0; k <= steps; ++k) {
        const Extended lambda = 2 * core::Pi * k / steps;
        const EulerAnglesRec g =
            crystallography::DiffractionOrientation(psi_s, phi_s, c.psi, c.phi, lambda);
        const Extended f = texture::ODFValue(record, g.phi1, g.phi, g.phi2);
        Tensor4 a = elasticity::GrainComplianceIntegrand(
            setup, elasticity::FibreOrientation(setup, lambda));
        elasticity::FinishFibreMean(a, m.code);
        const Tensor4 A = core::ExpandCijkl(core::PackCijkl(a));
        const Extended F11 = core::StressFactors(A, sample)(1, 1);
        const Extended share = I > 0 ? F11 * f / I * 2 * core::Pi : 0;
        cells[static_cast<std::size_t>(k)] +=
            FormatWidth(RadToDeg(g.phi1), 6, 1) + '\t' + FormatWidth(RadToDeg(g.phi), 6, 1) + '\t' +
            FormatWidth(RadToDeg(g.phi2), 6, 1) + '\t' + FormatWidth(f, 6, 1) + '\t' +
            FormatWidth(1000 * share, 9, 6) + '\t';
    }
    return {};
}

} // namespace

LamdaFijText LamdaFijFileText(OrientationsRec& record, const std::vector<FibreMeasurement>& rows,
                              int steps, const MeasurementProgress& progress) {
    // A steps value below 1 is raised to 1. This keeps the division by steps defined and yields
    // two rows, lambda 0 and 2 pi.
    if (steps < 1) steps = 1;
    std::string header = "lamda";
    std::vector<std::string> lines(static_cast<std::size_t>(steps) + 1);
    for (int k = 0; k <= steps; ++k)
        lines[static_cast<std::size_t>(k)] =
            FormatWidth(RadToDeg(2 * core::Pi * k / steps), 7, 2) + '\t';
    int done = 0;
    for (const FibreMeasurement& m : rows) {
        header += "\tphi1\tphi\tphi2\tODF\t" + MeasurementName(m);
        // On an error, the rows built so far are discarded and only the message is returned.
        if (std::string error = MeasurementColumns(record, m, steps, lines); !error.empty())
            return {{}, error};
        if (progress) progress(++done);
    }
    LamdaFijText out;
    out.text = header + '\n';
    for (const std::string& line : lines)
        out.text += line + '\n';
    return out;
}

} // namespace kelvara::files
