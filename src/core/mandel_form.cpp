/*
 * Converts fourth-rank tensors to and from the 6x6 Mandel matrix and operates on that matrix.
 * ToMandel takes the index pair of each position from Pair and multiplies by MandelFactor on both
 * sides; MandelComponent divides it out again. MandelRotation builds Q from a 3x3 matrix,
 * MandelRotate forms Q t Q^T through MandelProduct, and MandelInvert inverts in place. The
 * templates are instantiated only for Extended and double.
 */
#include "core/mandel_form.hpp"

#include <cmath>
#include <utility>

#include "core/tensor_pack.hpp"

namespace kelvara::core {

namespace {

constexpr Extended Sqrt2 = 1.414213562373095048801688724209698079L;

// 0-based index pairs of the Mandel positions.
constexpr int Pair[6][2] = {{0, 0}, {1, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};

} // namespace

Extended MandelFactor(int index) {
    return index < 3 ? 1 : Sqrt2;
}

Mandel6 ToMandel(const Tensor4& t) {
    Mandel6 a;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            a.m[r][c] = t(Pair[r][0] + 1, Pair[r][1] + 1, Pair[c][0] + 1, Pair[c][1] + 1) *
                        MandelFactor(r) * MandelFactor(c);
    return a;
}

Extended MandelComponent(const Mandel6& a, int i, int j, int k, int l) {
    const int r = VoigtIndex(i, j) - 1, c = VoigtIndex(k, l) - 1;
    // Dividing by both factors undoes ToMandel: component (1, 2, 1, 2) is m[5][5] / 2.
    return a.m[r][c] / (MandelFactor(r) * MandelFactor(c));
}

Tensor4 FromMandel(const Mandel6& a) {
    Tensor4 t;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                for (int l = 1; l <= 3; ++l)
                    t(i, j, k, l) = MandelComponent(a, i, j, k, l);
    return t;
}

Mandel6 MandelRotation(const Tensor2& g) {
    Rotation3<Extended> r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = g(i + 1, j + 1);
    return MandelRotation(r);
}

template <class Real> BasicMandel6<Real> MandelRotation(const Rotation3<Real>& g) {
    const Real sqrt2 = static_cast<Real>(Sqrt2);
    BasicMandel6<Real> q;
    for (int r = 0; r < 6; ++r) {
        const int i = Pair[r][0], j = Pair[r][1];
        for (int c = 0; c < 6; ++c) {
            const int k = Pair[c][0], l = Pair[c][1];
            Real v = g[i][k] * g[j][l];
            // A shear column adds both orders of k and l, because the tensor components kl and lk
            // share one Mandel entry.
            if (k != l) v += g[i][l] * g[j][k];
            // The shear positions carry sqrt 2: (g g + g g) for shear to shear, and
            // sqrt 2 g g across, which is the sum above scaled by sqrt 2 / 2 or sqrt 2.
            if (r < 3 && c >= 3) v /= sqrt2;
            if (r >= 3 && c < 3) v *= sqrt2;
            q.m[r][c] = v;
        }
    }
    return q;
}

template <class Real>
BasicMandel6<Real> MandelProduct(const BasicMandel6<Real>& a, const BasicMandel6<Real>& b) {
    // p starts at zero through the m{} initializer, so the products can be summed straight into
    // it.
    BasicMandel6<Real> p;
    for (int r = 0; r < 6; ++r)
        for (int k = 0; k < 6; ++k) {
            const Real x = a.m[r][k];
            for (int c = 0; c < 6; ++c)
                p.m[r][c] += x * b.m[k][c];
        }
    return p;
}

template <class Real>
BasicMandel6<Real> MandelRotate(const BasicMandel6<Real>& t, const BasicMandel6<Real>& q) {
    // (t Q^T)_kc = sum_l t_kl Q_cl, then Q (t Q^T).
    BasicMandel6<Real> tq;
    for (int k = 0; k < 6; ++k)
        for (int c = 0; c < 6; ++c) {
            // Reading q by rows, as q.m[c][l], gives t Q^T without forming the transpose.
            Real s = 0;
            for (int l = 0; l < 6; ++l)
                s += t.m[k][l] * q.m[c][l];
            tq.m[k][c] = s;
        }
    return MandelProduct(q, tq);
}

// std::type_identity_t keeps x out of template deduction. Real then comes from the matrices alone,
// so a double factor can scale long double matrices.
template <class Real>
BasicMandel6<Real> MandelAddScaled(const BasicMandel6<Real>& a, const BasicMandel6<Real>& b,
                                   std::type_identity_t<Real> x) {
    BasicMandel6<Real> s;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            s.m[r][c] = a.m[r][c] + x * b.m[r][c];
    return s;
}

template <class Real> bool MandelInvert(BasicMandel6<Real>& a) {
    // In-place Gauss-Jordan with row pivoting (Press et al., gaussj without the column
    // search): the row exchanges are undone on the columns at the end.
    int swapped[6];
    for (int col = 0; col < 6; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 6; ++r)
            if (std::fabs(a.m[r][col]) > std::fabs(a.m[pivot][col])) pivot = r;
        // The pivot has the largest magnitude in its column, so a zero there means the whole
        // remaining column is zero.
        if (a.m[pivot][col] == 0) return false;
        std::swap(a.m[pivot], a.m[col]);
        swapped[col] = pivot;
        const Real inverse = 1 / a.m[col][col];
        a.m[col][col] = 1;
        for (Real& x : a.m[col])
            x *= inverse;
        for (int r = 0; r < 6; ++r) {
            if (r == col) continue;
            const Real f = a.m[r][col];
            if (f == 0) continue;
            a.m[r][col] = 0;
            for (int c = 0; c < 6; ++c)
                a.m[r][c] -= f * a.m[col][c];
        }
    }
    // Each row exchange becomes a column exchange of the inverse. These are undone from the last
    // column back to the first.
    for (int col = 5; col >= 0; --col)
        if (swapped[col] != col)
            for (auto& row : a.m)
                std::swap(row[col], row[swapped[col]]);
    return true;
}

#define KELVARA_MANDEL_OPERATIONS(Real)                                                            \
    template BasicMandel6<Real> MandelRotation(const Rotation3<Real>&);                            \
    template BasicMandel6<Real> MandelRotate(const BasicMandel6<Real>&,                            \
                                             const BasicMandel6<Real>&);                           \
    template BasicMandel6<Real> MandelProduct(const BasicMandel6<Real>&,                           \
                                              const BasicMandel6<Real>&);                          \
    template BasicMandel6<Real> MandelAddScaled(                                                   \
        const BasicMandel6<Real>&, const BasicMandel6<Real>&, std::type_identity_t<Real>);         \
    template bool MandelInvert(BasicMandel6<Real>&);

KELVARA_MANDEL_OPERATIONS(Extended)
KELVARA_MANDEL_OPERATIONS(double)

} // namespace kelvara::core
