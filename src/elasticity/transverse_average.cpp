#include "elasticity/transverse_average.hpp"

#include <array>

namespace kelvara::elasticity {

namespace {

// An element of R(omega) about z as coefficient * cos^c * sin^s.
struct Monomial {
    int coefficient; // -1, 0 or 1
    int c;
    int s;
};

constexpr Monomial RotationElement(int i, int m) {
    // R = [[cos, -sin, 0], [sin, cos, 0], [0, 0, 1]] (indices 0-based)
    if (i == 2 || m == 2) return {i == m ? 1 : 0, 0, 0};
    if (i == m) return {1, 1, 0};
    return {i == 0 ? -1 : 1, 0, 1};
}

// Mean over a full turn of cos^c sin^s for c + s <= 4.
constexpr Extended MeanCosSin(int c, int s) {
    if (c % 2 != 0 || s % 2 != 0) return 0;
    if (c + s == 0) return 1;
    if (c + s == 2) return 0.5L;
    return (c == 2) ? 0.125L : 0.375L; // c + s == 4
}

} // namespace

void TransverseIsotropicAverage(Tensor4& t) {
    // Mean of R_im R_jn for every pair: the weight of the pair (m, n) in output pair (i, j).
    // The product of four factors splits into the pairs (i,m)(j,n) and (k,o)(l,p), and
    // the powers add, so the fourfold product is formed from pair monomials.
    struct PairTerm {
        int coefficient;
        int c;
        int s;
    };
    std::array<PairTerm, 81> pair{}; // index ((i*3+j)*3+m)*3+n, 0-based
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int m = 0; m < 3; ++m)
                for (int n = 0; n < 3; ++n) {
                    const Monomial a = RotationElement(i, m);
                    const Monomial b = RotationElement(j, n);
                    pair[((i * 3 + j) * 3 + m) * 3 + n] = {a.coefficient * b.coefficient, a.c + b.c,
                                                           a.s + b.s};
                }
    const Tensor4 source = t;
    for (int ij = 0; ij < 9; ++ij)
        for (int kl = 0; kl < 9; ++kl) {
            Extended sum = 0;
            for (int mn = 0; mn < 9; ++mn) {
                const PairTerm& p = pair[ij * 9 + mn];
                if (p.coefficient == 0) continue;
                for (int op = 0; op < 9; ++op) {
                    const PairTerm& q = pair[kl * 9 + op];
                    if (q.coefficient == 0) continue;
                    const Extended mean = MeanCosSin(p.c + q.c, p.s + q.s);
                    if (mean != 0)
                        sum += p.coefficient * q.coefficient * mean * source.v[mn * 9 + op];
                }
            }
            t.v[ij * 9 + kl] = sum;
        }
}

} // namespace kelvara::elasticity
