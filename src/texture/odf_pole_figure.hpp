// The pole figure of a reflection computed from the ODF store: the pole density of
// the plane normal h in each sample direction y on the 5-degree grid of the popLA
// layout, P_h(y) = integral over the fibre of orientations that bring h into y
// (FibreODF), in multiples of a random distribution.
#pragma once

#include <functional>
#include <vector>

#include "core/declare.hpp"

namespace kelvara::texture {

inline constexpr int PoleFigureRings = 19;    // chi = 0, 5, ..., 90 degrees
inline constexpr int PoleFigureAzimuths = 72; // phi = 0, 5, ..., 355 degrees

struct ODFPoleFigure {
    // Fibre integrals (2 pi for a uniform ODF) at ring r (chi = 5 r) and azimuth k
    // (phi = 5 k): index r * 72 + k.
    std::vector<Extended> density;
    // Area-weighted mean of `density` over the hemisphere (PoleFigureBandArea per
    // ring), the m.r.d. unit: a uniform ODF gives every point 1 m.r.d.
    Extended mean = 0;
    Extended largest = 0;

    Extended At(int ring, int azimuth) const {
        return density[ring * PoleFigureAzimuths + azimuth];
    }
    // The density in m.r.d.
    Extended MRD(int ring, int azimuth) const { return mean > 0 ? At(ring, azimuth) / mean : 0; }
};

// Called after each ring with the number of rings done (1..19).
using PoleFigureProgress = std::function<void(int ringsDone)>;

// The pole figure of the plane (crystal polar angles psi_c, phi_c in radians) from the
// record's ODF (uniform without an ODF in use).
ODFPoleFigure CalcODFPoleFigure(const OrientationsRec& record, Extended psi_c, Extended phi_c,
                                const PoleFigureProgress& progress = {});

} // namespace kelvara::texture
