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
    Mandel6 q;
    for (int r = 0; r < 6; ++r) {
        const int i = Pair[r][0] + 1, j = Pair[r][1] + 1;
        for (int c = 0; c < 6; ++c) {
            const int k = Pair[c][0] + 1, l = Pair[c][1] + 1;
            Extended v = g(i, k) * g(j, l);
            if (k != l) v += g(i, l) * g(j, k);
            // The shear positions carry sqrt 2: (g g + g g) for shear to shear, and
            // sqrt 2 g g across, which is the sum above scaled by sqrt 2 / 2 or sqrt 2.
            if (r < 3 && c >= 3) v /= Sqrt2;
            if (r >= 3 && c < 3) v *= Sqrt2;
            q.m[r][c] = v;
        }
    }
    return q;
}

Mandel6 MandelProduct(const Mandel6& a, const Mandel6& b) {
    Mandel6 p;
    for (int r = 0; r < 6; ++r)
        for (int k = 0; k < 6; ++k) {
            const Extended x = a.m[r][k];
            for (int c = 0; c < 6; ++c)
                p.m[r][c] += x * b.m[k][c];
        }
    return p;
}

Mandel6 MandelRotate(const Mandel6& t, const Mandel6& q) {
    // (t Q^T)_kc = sum_l t_kl Q_cl, then Q (t Q^T).
    Mandel6 tq;
    for (int k = 0; k < 6; ++k)
        for (int c = 0; c < 6; ++c) {
            Extended s = 0;
            for (int l = 0; l < 6; ++l)
                s += t.m[k][l] * q.m[c][l];
            tq.m[k][c] = s;
        }
    return MandelProduct(q, tq);
}

Mandel6 MandelAddScaled(const Mandel6& a, const Mandel6& b, Extended x) {
    Mandel6 s;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            s.m[r][c] = a.m[r][c] + x * b.m[r][c];
    return s;
}

bool MandelInvert(Mandel6& a) {
    // In-place Gauss-Jordan with row pivoting (Press et al., gaussj without the column
    // search): the row exchanges are undone on the columns at the end.
    int swapped[6];
    for (int col = 0; col < 6; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 6; ++r)
            if (std::fabs(a.m[r][col]) > std::fabs(a.m[pivot][col])) pivot = r;
        if (a.m[pivot][col] == 0) return false;
        std::swap(a.m[pivot], a.m[col]);
        swapped[col] = pivot;
        const Extended inverse = 1 / a.m[col][col];
        a.m[col][col] = 1;
        for (Extended& x : a.m[col])
            x *= inverse;
        for (int r = 0; r < 6; ++r) {
            if (r == col) continue;
            const Extended f = a.m[r][col];
            if (f == 0) continue;
            a.m[r][col] = 0;
            for (int c = 0; c < 6; ++c)
                a.m[r][c] -= f * a.m[col][c];
        }
    }
    for (int col = 5; col >= 0; --col)
        if (swapped[col] != col)
            for (auto& row : a.m)
                std::swap(row[col], row[swapped[col]]);
    return true;
}

} // namespace kelvara::core
