// Shared vocabulary of every calculation: extended reals, the fixed 1-based tensor
// arrays, shared dynamic arrays and the calculation record OrientationsRec.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelvara {

// 80-bit extended precision on x86-64; every real of a calculation is one of these.
using Extended = long double;
using Integer = std::int32_t;

// Fixed arrays are used with the index ranges of their mathematical use. The one
// indexing helper is operator() for 1-based tensors and operator[] for the 0..82
// vectors (whose element 0 is unused by convention).

// Vector in a Cartesian frame (and Miller indices), indices 1..3.
struct Tensor1 {
    std::array<Extended, 3> v{};
    Extended& operator()(int i) { return v[i - 1]; }
    const Extended& operator()(int i) const { return v[i - 1]; }
    bool operator==(const Tensor1&) const = default;
};
using hklarray = Tensor1;

// Second-rank tensor or 3x3 matrix, indices [1..3, 1..3].
struct Tensor2 {
    std::array<Extended, 9> v{};
    Extended& operator()(int i, int j) { return v[(i - 1) * 3 + (j - 1)]; }
    const Extended& operator()(int i, int j) const { return v[(i - 1) * 3 + (j - 1)]; }
    bool operator==(const Tensor2&) const = default;
};

// Fourth-rank tensor, index order i, j, k, l, each 1..3.
struct Tensor4 {
    std::array<Extended, 81> v{};
    Extended& operator()(int i, int j, int k, int l) {
        return v[(((i - 1) * 3 + (j - 1)) * 3 + (k - 1)) * 3 + (l - 1)];
    }
    const Extended& operator()(int i, int j, int k, int l) const {
        return v[(((i - 1) * 3 + (j - 1)) * 3 + (k - 1)) * 3 + (l - 1)];
    }
    bool operator==(const Tensor4&) const = default;
};

constexpr int FloatVecHigh = 82;

// General vector 0..82; element 0 unused, data in 1..n.
struct FloatVec {
    std::array<Extended, FloatVecHigh + 1> v{};
    Extended& operator[](int i) { return v[i]; }
    const Extended& operator[](int i) const { return v[i]; }
    bool operator==(const FloatVec&) const = default;
};

// General matrix [0..82, 0..82], used 1-based. Large: allocate on the heap.
struct FloatMat {
    std::array<Extended, (FloatVecHigh + 1) * (FloatVecHigh + 1)> v{};
    Extended& operator()(int i, int j) { return v[i * (FloatVecHigh + 1) + j]; }
    const Extended& operator()(int i, int j) const { return v[i * (FloatVecHigh + 1) + j]; }
};

// The 6x6 form of a fourth-rank tensor without a heap allocation, used 1-based like
// FloatMat; row and column 7 are scratch space for the in-place inversion.
struct Matrix6 {
    std::array<Extended, 64> v{};
    Extended& operator()(int i, int j) { return v[i * 8 + j]; }
    const Extended& operator()(int i, int j) const { return v[i * 8 + j]; }
};

struct IntVec {
    std::array<Integer, FloatVecHigh + 1> v{};
    Integer& operator[](int i) { return v[i]; }
    const Integer& operator[](int i) const { return v[i]; }
    bool operator==(const IntVec&) const = default;
};

// 49 coefficients (0..48) of the plotter's smoothing kernels.
struct CoeffVec {
    std::array<Extended, 49> v{};
    Extended& operator[](int i) { return v[i]; }
    const Extended& operator[](int i) const { return v[i]; }
};

// Zero-based dynamic array whose copies share one storage (assignment shares, it
// does not copy); empty when unset. SetLength keeps the shared storage, so every
// holder sees the new length, as the ODF arrays of copied records must.
template <class T> class SharedArray {
public:
    SharedArray() = default;
    explicit SharedArray(std::size_t n) : data_(std::make_shared<std::vector<T>>(n)) {}
    // Takes over storage made elsewhere, for instance filled without zeroing first or
    // with a deleter that keeps the memory for the next array of its kind.
    explicit SharedArray(std::shared_ptr<std::vector<T>> data) : data_(std::move(data)) {}
    std::size_t size() const { return data_ ? data_->size() : 0; }
    bool empty() const { return size() == 0; }
    T& operator[](std::size_t i) { return (*data_)[i]; }
    const T& operator[](std::size_t i) const { return (*data_)[i]; }
    void SetLength(std::size_t n) {
        if (!data_) data_ = std::make_shared<std::vector<T>>();
        data_->resize(n);
    }
    // Give this holder a private copy (or an empty array).
    void Detach() {
        if (data_) data_ = std::make_shared<std::vector<T>>(*data_);
    }
    void Clear() { data_.reset(); }
    bool SharesWith(const SharedArray& o) const { return data_ && data_ == o.data_; }
    T* begin() { return data_ ? data_->data() : nullptr; }
    T* end() { return data_ ? data_->data() + data_->size() : nullptr; }
    const T* begin() const { return data_ ? data_->data() : nullptr; }
    const T* end() const { return data_ ? data_->data() + data_->size() : nullptr; }

private:
    std::shared_ptr<std::vector<T>> data_;
};

using DataVector = SharedArray<Extended>;
using IntVector = SharedArray<Integer>;
using DataMatrix = SharedArray<DataVector>;
using T2Array = SharedArray<Tensor2>;

// Bunge Euler angles phi1, Phi, phi2 in radians.
struct EulerAnglesRec {
    Extended phi1 = 0, phi = 0, phi2 = 0;
};
using EulerAngles = EulerAnglesRec;

// Azimuth phi and tilt psi (from z) in radians: (sin psi cos phi, sin psi sin phi, cos psi).
struct PolarAnglesRec {
    Extended phi = 0, psi = 0;
};

// Axis lengths of the grain ellipsoid along sample x, y, z; only the ratios matter.
struct EllipsoidAxisLength {
    Extended a = 0, b = 0, c = 0;
};

// ODF met along the rotation about a reflection normal, and its integral.
struct HKLODFRec {
    DataVector ODF;
    Extended Integral = 0;
};

// Discrete grains, one element per grain in every array.
struct GrainOrientations {
    DataVector phi1, phi, phi2, weight, Ephi1, Ephi, Ephi2, a, b, c;
};

// Unit cell and crystal symmetry class (0..10).
struct CrystalData {
    Extended a = 0, b = 0, c = 0, alpha = 0, beta = 0, gamma = 0;
    Extended ra = 0, rb = 0, rc = 0;
    Tensor1 ra_vec, rb_vec, rc_vec, a_vec, b_vec, c_vec;
    Extended ralpha = 0, rbeta = 0, rgamma = 0;
    Tensor2 BMatrix, UBMatrix;
    Tensor2 g, f; // direct and reciprocal metric tensors
    Integer SYS = 0;
    Integer AxisSetting = 0;
};

// Stress factors read from a stress factor file.
struct FijDataRec {
    DataVector F11, F22, F33, F23, F13, F12, phi, psi, eps0, eps0_sig, epspxx, epspyy;
    std::array<std::array<DataVector, 3>, 3> Fij_sig; // [0..2][0..2]
    Integer nphi = 0, npsi = 0, nstrlvls = 0;
};

// The plotter's older stress factor record.
struct FijData {
    DataVector F11, F22, F33, F23, F13, F12, eps0, epspxx, epspyy, phi, psi;
    Integer nphi = 0, npsi = 0, nstrlvls = 0;
};

// State of the Levenberg-Marquardt fit.
struct FitRecord {
    FloatVec a, beta;
    IntVec ia, save_ia;
    Integer ma = 0, mfit = 0, save_mfit = 0;
    Extended h = 0;
    FloatMat covar, alpha, crl;
    Extended chisq = 0, alamda = 0, MinChi = 0;
    Integer MAXITER = 0, RefineSingleParameter = 0;
    // Data points, used 1-based (index 0 unused).
    std::array<Extended, 21> z{}, sig{}, phi{}, psi{}, crystphi{}, crystpsi{}, calc{};
    std::array<hklarray, 21> hkl{};
};

// One complete elasticity-and-texture problem.
struct OrientationsRec {
    PolarAnglesRec CrystPolAngles;  // reflection normal in the Cartesian crystal frame
    PolarAnglesRec SamplePolAngles; // measurement direction in the sample frame
    GrainOrientations GOrient;
    Tensor2 F;
    Tensor4 L;  // aggregate stiffness, sample frame, GPa
    Tensor4 Lr; // single-crystal stiffness, crystal frame, GPa
    Tensor4 Mr; // single-crystal compliance, 1/GPa
    Tensor4 M;  // aggregate compliance, 1/GPa
    Tensor4 W;  // inverse Eshelby tensor
    Tensor4 S;  // Eshelby tensor of AxisLength in L
    Tensor4 P;  // polarization tensor, S = P : L
    Tensor4 Q;  // L : (I - S)
    FloatVec a; // scratch; 21 constants of a tensor
    EllipsoidAxisLength AxisLength;
    EulerAngles EllipsoidOrient;
    hklarray hkl;
    Extended E = 0, nu = 0, K = 0, G = 0;
    Extended s1 = 0, s2 = 0; // DECs s1 and 1/2 s2 (half included), 1/GPa
    bool AlwaysUpdateEshelby = false;
    bool UseGrains = false;
    std::string Name;
    CrystalData Cryst;
    Extended weight = 0;
    std::array<std::string, 3> Reference;
    Integer SYMMETRY = 0;
    Integer InvSym = 0;
    Integer ndata = 0;
    Integer IIntervls = 0;
    Integer Iter = 0;
    Integer error = 0;
    Integer HKLODFNUMP = 0;
    DataVector ODFWeight;
    Integer ODFNUMP = 0;
    DataVector phi1, phi, phi2; // ODF grid points, degrees
    DataVector ODF;
    DataVector TaylorFactor;
    Integer ODFn_phi1 = 0, ODFn_phi = 0, ODFn_phi2 = 0;
    std::array<DataVector, 5> SingleODFs;
    HKLODFRec HKLODF;
    bool UseODF = false;
    Extended dphi1 = 0, dphi = 0, dphi2 = 0;
    Extended maxphi1 = 0, maxphi = 0, maxphi2 = 0;
};

using Orientations = OrientationsRec*;
using ORTN_Array = SharedArray<Orientations>;

// Copies every field except the dynamic arrays and the ODF-related ones.
void CopyOrientationsScalars(const OrientationsRec& source, OrientationsRec& destination);
// CopyOrientationsScalars, then HKLODF, the grid sizes, and shares the ODF arrays.
void CopyOrientations(const OrientationsRec& source, OrientationsRec& destination);

} // namespace kelvara
