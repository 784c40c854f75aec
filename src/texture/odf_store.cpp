#include "texture/odf_store.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "core/angle_functions.hpp"

namespace kelvara::texture {

namespace {

inline Extended Periodic360(Extended angle) {
    angle = std::fmod(angle, Extended(360));
    return angle < 0 ? angle + 360 : angle;
}

// Takes an Euler triple (degrees) into phi1, phi2 in [0, 360], PHI in [0, 180] without
// changing the orientation: Rx(-PHI) = Rz(180) Rx(PHI) Rz(180), so (phi1, -PHI, phi2)
// is (phi1 + 180, PHI, phi2 + 180). False for NaN or infinite angles.
bool FoldEulerTriple(Extended& phi1, Extended& PHI, Extended& phi2) {
    if (!std::isfinite(phi1) || !std::isfinite(PHI) || !std::isfinite(phi2)) return false;
    if (PHI < 0 || PHI > 180) {
        PHI = Periodic360(PHI);
        if (PHI > 180) {
            PHI = 360 - PHI;
            phi1 += 180;
            phi2 += 180;
        }
    }
    if (phi1 < 0 || phi1 > 360) phi1 = Periodic360(phi1);
    if (phi2 < 0 || phi2 > 360) phi2 = Periodic360(phi2);
    return true;
}

} // namespace

Extended RoundHalfEven(Extended x) {
    Extended r = std::floor(x + Extended(0.5));
    if (r - x == Extended(0.5) && std::fmod(r, Extended(2)) != 0) r -= 1;
    return r;
}

long RoundedPointIndex(Extended phi1, Extended PHI, Extended phi2) {
    return static_cast<long>(RoundHalfEven(phi1 / ODFGridStep)) * ODFSectionSize +
           static_cast<long>(RoundHalfEven(PHI / ODFGridStep)) * ODFn_phi2Full +
           static_cast<long>(RoundHalfEven(phi2 / ODFGridStep));
}

bool HasODFArrays(const OrientationsRec& record) {
    return record.ODF.size() >= static_cast<std::size_t>(ODFGridPoints) &&
           record.phi1.size() >= static_cast<std::size_t>(ODFGridPoints) &&
           record.phi.size() >= static_cast<std::size_t>(ODFGridPoints) &&
           record.phi2.size() >= static_cast<std::size_t>(ODFGridPoints);
}

namespace {

// The grid angles of every point (degrees), built once: a store copies them instead
// of computing them point by point on every load.
struct GridAngleTables {
    std::vector<Extended> phi1, phi, phi2;
    GridAngleTables() : phi1(ODFArrayLength), phi(ODFArrayLength), phi2(ODFArrayLength) {
        for (int i1 = 0; i1 < ODFn_phi1Full; ++i1)
            for (int iP = 0; iP < ODFn_phiFull; ++iP)
                for (int i2 = 0; i2 < ODFn_phi2Full; ++i2) {
                    const int idx = GridIndex(i1, iP, i2);
                    phi1[idx] = ODFGridStep * i1;
                    phi[idx] = ODFGridStep * iP;
                    phi2[idx] = ODFGridStep * i2;
                }
    }
};

const GridAngleTables& GridAngles() {
    static const GridAngleTables tables;
    return tables;
}

} // namespace

namespace {

// The arrays of stores no longer held by anyone, kept for the next store. The system
// maps fresh memory page by page on its first use, which costs several times more
// than filling it, and gives the memory of a freed 3 MB array back at once; so every
// load would pay for 12.6 MB of fresh pages without the arrays kept here.
class StoreArrayPool {
public:
    using Storage = std::vector<Extended>;

    // A kept array of ODFArrayLength elements, or nothing.
    std::unique_ptr<Storage> Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (kept_.empty()) return nullptr;
        std::unique_ptr<Storage> s = std::move(kept_.back());
        kept_.pop_back();
        return s;
    }

    // Called when the last holder of a store array lets it go.
    void Give(Storage* s) {
        std::unique_ptr<Storage> owned(s);
        std::lock_guard<std::mutex> lock(mutex_);
        if (owned->size() == ODFArrayLength && kept_.size() < kKept)
            kept_.push_back(std::move(owned));
    }

private:
    static constexpr std::size_t kKept = 8; // the arrays of two stores
    std::mutex mutex_;
    std::vector<std::unique_ptr<Storage>> kept_;
};

StoreArrayPool& Pool() {
    // Never destroyed: records held by static objects release their stores after the
    // other statics are gone.
    static auto* const pool = new StoreArrayPool;
    return *pool;
}

// A store array holding values[0 .. ODFArrayLength), or zeros when values is null;
// filled once, without zeroing it first.
DataVector StoreArray(const Extended* values) {
    std::unique_ptr<StoreArrayPool::Storage> s = Pool().Take();
    if (s && values)
        std::copy_n(values, ODFArrayLength, s->data());
    else if (s)
        std::fill(s->begin(), s->end(), Extended(0));
    else if (values)
        s = std::make_unique<StoreArrayPool::Storage>(values, values + ODFArrayLength);
    else
        s = std::make_unique<StoreArrayPool::Storage>(ODFArrayLength);
    return DataVector(std::shared_ptr<StoreArrayPool::Storage>(
        s.release(), [](StoreArrayPool::Storage* p) { Pool().Give(p); }));
}

} // namespace

void NewODFStore(OrientationsRec& record) {
    const GridAngleTables& grid = GridAngles();
    record.ODF = StoreArray(nullptr);
    record.phi1 = StoreArray(grid.phi1.data());
    record.phi = StoreArray(grid.phi.data());
    record.phi2 = StoreArray(grid.phi2.data());
}

void SetAllGridAngles(OrientationsRec& record) {
    const GridAngleTables& grid = GridAngles();
    std::copy_n(grid.phi1.begin(), ODFGridPoints, record.phi1.begin());
    std::copy_n(grid.phi.begin(), ODFGridPoints, record.phi.begin());
    std::copy_n(grid.phi2.begin(), ODFGridPoints, record.phi2.begin());
}

void SetBoxGridCounts(OrientationsRec& record, Extended M1, Extended MP, Extended M2) {
    const auto count = [](Extended M) {
        return static_cast<Integer>(RoundHalfEven(M / ODFGridStep)) + 1;
    };
    record.ODFn_phi1 = count(M1);
    record.ODFn_phi = count(MP);
    record.ODFn_phi2 = count(M2);
}

void SetFullGridLimits(OrientationsRec& record) {
    record.maxphi1 = 360;
    record.maxphi = 180;
    record.maxphi2 = 360;
    record.ODFn_phi1 = ODFn_phi1Full;
    record.ODFn_phi = ODFn_phiFull;
    record.ODFn_phi2 = ODFn_phi2Full;
}

void SetGridAngles(OrientationsRec& record, int i1, int iP, int i2) {
    const int idx = GridIndex(i1, iP, i2);
    record.phi1[idx] = ODFGridStep * i1;
    record.phi[idx] = ODFGridStep * iP;
    record.phi2[idx] = ODFGridStep * i2;
}

template <class Real> ODFCell<Real> CellAt(const OrientationsRec& record, ODFCellIndex index) {
    const int i1 = index.i1, iP = index.iP, i2 = index.i2;
    const Extended* f = record.ODF.begin();
    const Extended* a1 = record.phi1.begin();
    const Extended* aP = record.phi.begin();
    const Extended* a2 = record.phi2.begin();
    // Corners (phi1, PHI) of the cell at its lower phi2: 00, 01, 10, 11.
    const int c[4] = {GridIndex(i1, iP, i2), GridIndex(i1, iP + 1, i2), GridIndex(i1 + 1, iP, i2),
                      GridIndex(i1 + 1, iP + 1, i2)};
    ODFCell<Real> cell;
    for (int k = 0; k < 4; ++k) {
        cell.f[k][0] = Real(f[c[k]]);
        cell.f[k][1] = Real(f[c[k] + 1]);
        cell.a2[k][0] = a2[c[k]];
        cell.a2[k][1] = a2[c[k] + 1];
    }
    cell.aP[0][0] = aP[c[0] + 1];
    cell.aP[0][1] = aP[c[1] + 1];
    cell.aP[1][0] = aP[c[2] + 1];
    cell.aP[1][1] = aP[c[3] + 1];
    cell.a1[0] = a1[c[1] + 1];
    cell.a1[1] = a1[c[3] + 1];
    return cell;
}

template <class Real>
Real InterpolateODFAs(const OrientationsRec& record, Real phi1, Real PHI, Real phi2) {
    ClampToStore(record, phi1, PHI, phi2);
    return CellAt<Real>(record, CellOf(phi1, PHI, phi2)).At(phi1, PHI, phi2);
}

template ODFCell<double> CellAt<double>(const OrientationsRec&, ODFCellIndex);
template double InterpolateODFAs<double>(const OrientationsRec&, double, double, double);

Extended InterpolateODF(const OrientationsRec& record, Extended phi1, Extended PHI, Extended phi2) {
    return InterpolateODFAs<Extended>(record, phi1, PHI, phi2);
}

Extended ODFValue(const OrientationsRec& record, Extended phi1, Extended PHI, Extended phi2) {
    if (record.ODFNUMP < 1 || !record.UseODF || !HasODFArrays(record)) return 1;
    Extended d1 = core::RadToDeg(phi1);
    Extended dP = core::RadToDeg(PHI);
    Extended d2 = core::RadToDeg(phi2);
    if (!(d1 >= 0 && d1 <= 360 && dP >= 0 && dP <= 180 && d2 >= 0 && d2 <= 360) &&
        !FoldEulerTriple(d1, dP, d2))
        return std::numeric_limits<Extended>::quiet_NaN();
    return InterpolateODF(record, d1, dP, d2);
}

Extended ODFGridValue(const OrientationsRec& record, Extended phi1, Extended PHI, Extended phi2) {
    if (!std::isfinite(phi1) || !std::isfinite(PHI) || !std::isfinite(phi2)) return 0;
    if (phi1 < 0) phi1 += 360;
    if (phi2 < 0) phi2 += 360;
    if (PHI < 0) PHI += 180;
    if (phi1 > 360) phi1 -= 360;
    if (phi2 > 360) phi2 -= 360;
    if (PHI > 180) PHI -= 180;
    const Extended index = RoundHalfEven(phi1 / ODFGridStep * ODFSectionSize) +
                           RoundHalfEven(PHI / ODFGridStep * ODFn_phi2Full) +
                           RoundHalfEven(phi2 / ODFGridStep);
    if (index < 0 || index >= ODFGridPoints) return 0;
    const auto i = static_cast<std::size_t>(index);
    return i < record.ODF.size() ? record.ODF[i] : Extended(0);
}

} // namespace kelvara::texture
