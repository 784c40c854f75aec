#include "tarnwick/pf_rotation.hpp"

#include <algorithm>
#include <cmath>

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "core/tensor_ops.hpp"

namespace kelvara::tarnwick {

namespace {

using core::DegToRad;
using core::RadToDeg;

// Rotation about the sample y axis (azimuth 90) by chi degrees: rows (c 0 s),
// (0 1 0), (-s 0 c).
Tensor2 TiltMatrix(Extended chi) {
    const Extended c = std::cos(DegToRad(chi)), s = std::sin(DegToRad(chi));
    Tensor2 m;
    m(1, 1) = c;
    m(1, 3) = s;
    m(2, 2) = 1;
    m(3, 1) = -s;
    m(3, 3) = c;
    return m;
}

// Rotation about the centre (sample z) by phi degrees: rows (c -s 0), (s c 0), (0 0 1),
// which takes azimuth X to X + phi.
Tensor2 TurnMatrix(Extended phi) {
    const Extended c = std::cos(DegToRad(phi)), s = std::sin(DegToRad(phi));
    Tensor2 m;
    m(1, 1) = c;
    m(1, 2) = -s;
    m(2, 1) = s;
    m(2, 2) = c;
    m(3, 3) = 1;
    return m;
}

// New values of one closed ring: xs/vs hold the ring's points plus the closing point
// X = 360; positions p are brought into [0, 360).
void ResampleRing(const RealArray& xs, const RealArray& vs, int n, Extended phi, RealArray& out,
                  int firstIndex) {
    for (int k = 0; k < n; ++k) {
        Extended p = xs[k] + phi;
        if (p < 0) p += 360;
        if (p >= 360) p -= 360;
        // An angle beyond one turn is not corrected by the single step above.
        if (p < 0 || p >= 360) p = std::fmod(std::fmod(p, 360.0L) + 360, 360.0L);
        const int last = static_cast<int>(xs.size()) - 1;
        int j = 0;
        while (j < last - 1 && p > xs[j + 1])
            ++j;
        const Extended width = xs[j + 1] - xs[j];
        out[firstIndex + k] =
            width == 0 ? vs[j] : vs[j] + (p - xs[j]) * (vs[j + 1] - vs[j]) / width;
    }
}

} // namespace

RealArray RotateAzimuth(const RealArray& X, const RealArray& Y, const RealArray& V, int count,
                        Extended phi) {
    RealArray out = V;
    int first = 1;
    while (first <= count) {
        int last = first;
        while (last + 1 <= count && Y[last + 1] == Y[last])
            ++last;
        const int n = last - first + 1;
        if (Y[first] < 90) {
            RealArray xs(X.begin() + first, X.begin() + last + 1);
            RealArray vs(V.begin() + first, V.begin() + last + 1);
            // The ring closes at X = 360 with the value at X = 0 (its first point).
            if (xs.back() < 360) {
                xs.push_back(360);
                vs.push_back(V[first]);
            }
            if (xs.size() >= 2) ResampleRing(xs, vs, n, phi, out, first);
        }
        first = last + 1;
    }
    return out;
}

RawArray TurnAndTilt(const RawPoleFigure& raw, Extended phi, Extended chi, std::string* log) {
    // Each point shows the value found at Rz(phi) M^-1 u in the untouched figure.
    Tensor2 inverse;
    core::Invert3(TiltMatrix(chi), inverse);
    const Tensor2 source = core::MatMul3(TurnMatrix(phi), inverse);
    RawArray out = NewRawArray();
    for (int r = 0; r < RawRings; ++r)
        for (int j = 1; j <= RawRingPoints; ++j) {
            const Extended theta = 90 - 5 * r, azimuth = 5 * (j - 1);
            Tensor1 u;
            u(1) = std::sin(DegToRad(theta)) * std::cos(DegToRad(azimuth));
            u(2) = std::sin(DegToRad(theta)) * std::sin(DegToRad(azimuth));
            u(3) = std::cos(DegToRad(theta));
            const Tensor1 v = core::MatVec3(source, u);
            const Extended vx = v(1), vy = v(2), vz = v(3);
            Extended thetaP = RadToDeg(core::ArcCosine(std::clamp<Extended>(vz, -1, 1)));
            Extended phiP = RadToDeg(core::ArcTangent2(vx, vy)); // 0 when both are 0
            if (phiP < 0) phiP += 360;
            if (phiP >= 360) phiP -= 360;
            // A pole figure holds each axis once: a direction below the equator is
            // read at its opposite.
            if (thetaP > 90) {
                thetaP = 180 - thetaP;
                phiP += 180;
                if (phiP >= 360) phiP -= 360;
            }
            out[RawIndex(r, j)] = InterpolatePF(raw.RawPF, raw, 90 - thetaP, phiP);
            if (log) {
                using core::FormatWidth;
                *log += std::to_string(std::llround(theta)) + "\t" +
                        std::to_string(std::llround(azimuth)) + "\t" + FormatWidth(thetaP, 5, 2) +
                        "\t" + FormatWidth(phiP, 5, 1) + "\t" + FormatWidth(vx, 6, 3) + "\t" +
                        FormatWidth(vy, 6, 3) + "\t" + FormatWidth(vz, 6, 3) + "\n";
            }
        }
    return out;
}

RawArray TurnAndTiltCoverage(const RawPoleFigure& raw, Extended phi, Extended chi) {
    RawPoleFigure coverage = raw;
    coverage.RawPF = raw.Coverage;
    RawArray out = TurnAndTilt(coverage, phi, chi);
    for (int i = 1; i <= RawPFCount; ++i)
        out[i] = IsMeasured(out[i]) ? 1 : 0;
    return out;
}

void TiltPoleFigure(PlotterData& data, Extended chi, Extended rho, std::string* log, Extended phi) {
    data.RotPF = TurnAndTilt(data.Raw, phi, chi, log);
    RebuildPlotGrid(data, data.RotPF, TurnAndTiltCoverage(data.Raw, phi, chi), rho);
}

} // namespace kelvara::tarnwick
