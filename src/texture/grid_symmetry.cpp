/*
 * Recognises the crystal–sample operator pairs that act on Bunge angles as a signed grid shift of
 * phi1 and phi2 plus an optional flip of PHI, by probing off-grid orientations. Those maps then
 * give each full-grid point a source inside the stored box. Source tries the maps first, then the
 * general equivalent search, and keeps an off-grid equivalent for trilinear interpolation.
 * BuildSources encodes this per grid point, and CachedExpansionSources keeps up to six results
 * under a mutex.
 */
#include "texture/grid_symmetry.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

#include "core/angle_functions.hpp"
#include "core/tensor_ops.hpp"
#include "crystallography/euler_angles.hpp"
#include "crystallography/symmetry_operators.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

namespace {

constexpr int kTurn = 360 / ODFGridStep; // 72 grid steps per turn
constexpr int kHalfTurnPHI = 180 / ODFGridStep;
constexpr Extended kAngleTolerance = 1e-6L; // degrees; far above the rounding of the angles

struct Angles {
    Extended phi1, PHI, phi2; // degrees
};

// Degrees of the equivalent C g S of a, going through its rotation matrix, so the angles follow
// the conventions of EulerFromMatrix.
Angles Equivalent(const Tensor2& C, const Tensor2& S, const Angles& a) {
    const Tensor2 g = crystallography::EulerMatrix(core::DegToRad(a.phi1), core::DegToRad(a.PHI),
                                                   core::DegToRad(a.phi2));
    const EulerAnglesRec e =
        crystallography::EulerFromMatrix(core::MatMul3(core::MatMul3(C, g), S));
    return {core::RadToDeg(e.phi1), core::RadToDeg(e.phi), core::RadToDeg(e.phi2)};
}

// x - y reduced to (-180, 180].
Extended AngleDifference(Extended x, Extended y) {
    // fmod keeps the sign of x - y, so d starts in (-360, 360) and the corrections bring it into
    // (-180, 180]; for x = 350 and y = 10, d = 340 becomes -20.
    Extended d = std::fmod(x - y, Extended(360));
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

bool Near(Extended x, Extended y) {
    return std::fabs(AngleDifference(x, y)) < kAngleTolerance;
}

// The sign s and the shift a (grid steps, 0..71) of an azimuth that the pair maps as
// s x + a; nothing when it does not map it so, or the shift is off the grid.
bool AzimuthMap(Extended x0, Extended y0, Extended x1, Extended y1, int& s, int& a) {
    // The two probes differ in this azimuth only, by 46.6 degrees for phi1 and 42.2 for phi2. The
    // image moving by the same amount gives s = 1, and moving by the opposite amount gives s = -1.
    if (Near(y1 - y0, x1 - x0))
        s = 1;
    else if (Near(y1 - y0, x0 - x1))
        s = -1;
    else
        return false;
    // The shift y0 - s x0 is taken into [0, 360) and must lie on a grid step. A shift just under
    // 360 rounds to 72 steps, which the modulo turns into 0.
    Extended shift = std::fmod(y0 - s * x0, Extended(360));
    if (shift < 0) shift += 360;
    const Extended steps = std::round(shift / ODFGridStep);
    if (std::fabs(shift - steps * ODFGridStep) > kAngleTolerance) return false;
    a = static_cast<int>(steps) % kTurn;
    return true;
}

int Wrap(int i) {
    i %= kTurn;
    return i < 0 ? i + kTurn : i;
}

Angles Apply(const GridMap& m, const Angles& a) {
    return {m.s1 * a.phi1 + m.a1 * ODFGridStep, m.flipPHI ? 180 - a.PHI : a.PHI,
            m.s2 * a.phi2 + m.a2 * ODFGridStep};
}

// Orientations off the grid and away from PHI = 0 and 180, where the Euler angles of
// an equivalent are unique.
constexpr Angles kProbe{17.3L, 41.7L, 29.1L};
constexpr Angles kProbePhi1{63.9L, 41.7L, 29.1L};
constexpr Angles kProbePhi2{17.3L, 41.7L, 71.3L};
constexpr Angles kCheck[] = {{211.7L, 123.4L, 301.9L}, {98.2L, 8.3L, 187.6L}};

std::optional<GridMap> Recognise(const Tensor2& C, const Tensor2& S) {
    const Angles e0 = Equivalent(C, S, kProbe);
    GridMap m;
    // The probe's PHI maps either to itself or to 180 - PHI; any other value rejects the pair.
    if (std::fabs(e0.PHI - kProbe.PHI) < kAngleTolerance)
        m.flipPHI = false;
    else if (std::fabs(e0.PHI - (180 - kProbe.PHI)) < kAngleTolerance)
        m.flipPHI = true;
    else
        return std::nullopt;
    const Angles e1 = Equivalent(C, S, kProbePhi1);
    const Angles e2 = Equivalent(C, S, kProbePhi2);
    if (!AzimuthMap(kProbe.phi1, e0.phi1, kProbePhi1.phi1, e1.phi1, m.s1, m.a1) ||
        !AzimuthMap(kProbe.phi2, e0.phi2, kProbePhi2.phi2, e2.phi2, m.s2, m.a2))
        return std::nullopt;
    // The map from the probes must also reproduce both check orientations, one of them at small
    // PHI, in every angle.
    for (const Angles& a : kCheck) {
        const Angles e = Equivalent(C, S, a);
        const Angles p = Apply(m, a);
        if (!Near(e.phi1, p.phi1) || std::fabs(e.PHI - p.PHI) > kAngleTolerance ||
            !Near(e.phi2, p.phi2))
            return std::nullopt;
    }
    return m;
}

// For an M of 89.99999999995, M / 5 falls just under 18; the small bias still gives last step 18,
// not 17.
int LastStep(Extended M) {
    return static_cast<int>(std::floor(M / ODFGridStep + Extended(1e-9)));
}

bool OnGrid(Extended angle) {
    return std::fabs(angle - ODFGridStep * RoundHalfEven(angle / ODFGridStep)) < kAngleTolerance;
}

// Cell and fraction of an angle along one axis of a box whose last grid step is last.
void Cell(Extended angle, int last, int& lower, int& upper, Extended& t) {
    // lower is clamped to 0 .. last - 1, so the cell stays in the box; with last 0 both ends are 0
    // and t is 0. For the angle 92 with last 18, the cell is 17..18 and t = 1.4 is clamped to 1.
    lower = std::clamp(static_cast<int>(std::floor(angle / ODFGridStep)), 0, std::max(last - 1, 0));
    upper = std::min(lower + 1, last);
    t = upper == lower
            ? 0
            : std::clamp((angle - ODFGridStep * lower) / ODFGridStep, Extended(0), Extended(1));
}

} // namespace

std::vector<GridMap> GridMaps(Integer crystalClass, Integer sampleClass) {
    std::vector<GridMap> maps;
    for (const Tensor2& S : crystallography::SampleOperators(sampleClass))
        for (const Tensor2& C :
             crystallography::CrystalOperators(crystalClass, crystallography::OperatorSet::A))
            if (const auto m = Recognise(C, S)) maps.push_back(*m);
    return maps;
}

BoxSources::BoxSources(Integer crystalClass, Integer sampleClass, Extended M1, Extended MP,
                       Extended M2)
    : search_(crystalClass, sampleClass, M1, MP, M2), last1_(LastStep(M1)), lastP_(LastStep(MP)),
      last2_(LastStep(M2)), maps_(GridMaps(crystalClass, sampleClass)) {}

// The first map, in GridMaps order, whose image indices fall in the box gives an exact copy.
GridSource BoxSources::Source(int i1, int iP, int i2) const {
    for (const GridMap& m : maps_) {
        const int j1 = Wrap(m.s1 * i1 + m.a1);
        const int jP = m.flipPHI ? kHalfTurnPHI - iP : iP;
        const int j2 = Wrap(m.s2 * i2 + m.a2);
        if (InBox(j1, jP, j2)) return {GridSource::Exact, GridIndex(j1, jP, j2)};
    }
    // A point with no equivalent in the box is left with the source None.
    const auto e = search_.Find(ODFGridStep * i1, ODFGridStep * iP, ODFGridStep * i2);
    if (!e) return {};
    // An equivalent on a grid point with a valid rounded index becomes exact; otherwise its angles
    // are kept for interpolation.
    if (OnGrid(e->phi1) && OnGrid(e->PHI) && OnGrid(e->phi2)) {
        const long k = RoundedPointIndex(e->phi1, e->PHI, e->phi2);
        if (k >= 0 && k < ODFGridPoints) return {GridSource::Exact, static_cast<int>(k)};
    }
    return {GridSource::Interpolated, -1, e->phi1, e->PHI, e->phi2};
}

// Blends along phi2 at the four (phi1, PHI) corners, then along PHI, then along phi1, each step as
// lo + t (hi - lo).
Extended BoxSources::Interpolate(const OrientationsRec& record, const GridSource& s) const {
    int a1, b1, aP, bP, a2, b2;
    Extended t1, tP, t2;
    Cell(s.phi1, last1_, a1, b1, t1);
    Cell(s.PHI, lastP_, aP, bP, tP);
    Cell(s.phi2, last2_, a2, b2, t2);
    const Extended* f = record.ODF.begin();
    auto alongPhi2 = [&](int i1, int iP) {
        const Extended lo = f[GridIndex(i1, iP, a2)];
        return lo + t2 * (f[GridIndex(i1, iP, b2)] - lo);
    };
    auto alongPHI = [&](int i1) {
        const Extended lo = alongPhi2(i1, aP);
        return lo + tP * (alongPhi2(i1, bP) - lo);
    };
    const Extended lo = alongPHI(a1);
    return lo + t1 * (alongPHI(b1) - lo);
}

namespace {

struct CacheEntry {
    Integer crystalClass, sampleClass;
    Extended M1, MP, M2;
    std::shared_ptr<const ExpansionSources> sources;
};

std::shared_ptr<const ExpansionSources> BuildSources(Integer crystalClass, Integer sampleClass,
                                                     Extended M1, Extended MP, Extended M2) {
    auto s = std::make_shared<ExpansionSources>(BoxSources(crystalClass, sampleClass, M1, MP, M2));
    s->code.resize(ODFGridPoints);
    for (int i1 = 0; i1 < ODFn_phi1Full; ++i1)
        for (int iP = 0; iP < ODFn_phiFull; ++iP)
            for (int i2 = 0; i2 < ODFn_phi2Full; ++i2) {
                const GridSource src = s->box.Source(i1, iP, i2);
                int& code = s->code[GridIndex(i1, iP, i2)];
                if (src.kind == GridSource::Exact) {
                    code = src.index;
                } else if (src.kind == GridSource::None) {
                    code = -1;
                } else {
                    // The code -2 is interpolated[0] and -3 is interpolated[1], so these codes
                    // never collide with -1 or with an index >= 0.
                    code = -2 - static_cast<int>(s->interpolated.size());
                    s->interpolated.push_back(src);
                }
            }
    return s;
}

} // namespace

std::shared_ptr<const ExpansionSources> CachedExpansionSources(Integer crystalClass,
                                                               Integer sampleClass, Extended M1,
                                                               Extended MP, Extended M2) {
    // A few symmetries and boxes at most are met in one session; the most recent last.
    static std::mutex mutex;
    static std::vector<CacheEntry> cache;
    constexpr std::size_t kKept = 6;
    std::lock_guard<std::mutex> lock(mutex);
    // A hit moves to the back, so the front is the least recently used entry. A miss is built
    // under the lock and evicts the front entry once six are kept.
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->crystalClass == crystalClass && it->sampleClass == sampleClass && it->M1 == M1 &&
            it->MP == MP && it->M2 == M2) {
            CacheEntry hit = *it;
            cache.erase(it);
            cache.push_back(hit);
            return hit.sources;
        }
    auto sources = BuildSources(crystalClass, sampleClass, M1, MP, M2);
    if (cache.size() == kKept) cache.erase(cache.begin());
    cache.push_back({crystalClass, sampleClass, M1, MP, M2, sources});
    return sources;
}

} // namespace kelvara::texture
