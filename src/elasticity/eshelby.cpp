#include "elasticity/eshelby.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "core/quadrature.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "elasticity/cij_fields.hpp"
#include "elasticity/polarization_integrand.hpp"
#include "elasticity/symmetry_classes.hpp"

namespace kelvara::elasticity {

namespace {

// Fills the components of P that class cls ties to integrated ones (P2222 = P1111,
// P2233 = P1133, P2323 = P1313 for class 2) before the symmetrisation, which would
// otherwise average a computed component with an uncomputed zero.
void CompleteComponents(FloatVec& p, std::array<bool, CijCount + 1>& known, int cls) {
    for (const CijEquality& e : CijEqualities(cls)) {
        if (known[e.source] && !known[e.target]) {
            p[e.target] = e.sign * p[e.source];
            known[e.target] = true;
        } else if (known[e.target] && !known[e.source]) {
            p[e.source] = e.sign * p[e.target];
            known[e.source] = true;
        }
    }
}

// The integrated tensors of the last few (L, shape, class) seen. The integration is a
// pure function of these inputs, so a hit returns exactly what it would compute;
// every Calc DEC sets them up again although they rarely change between clicks.
class EshelbyMemo {
public:
    struct Entry {
        Tensor4 L;
        EllipsoidAxisLength axes;
        int cls = -1, maxSteps = 0;
        Tensor4 S, P;
    };

    bool Find(const Tensor4& L, const EllipsoidAxisLength& axes, int cls, int maxSteps, Tensor4& S,
              Tensor4& P) {
        const std::lock_guard lock(mutex_);
        for (const Entry& e : entries_)
            if (e.cls == cls && e.maxSteps == maxSteps && e.axes.a == axes.a &&
                e.axes.b == axes.b && e.axes.c == axes.c && e.L.v == L.v) {
                S = e.S;
                P = e.P;
                return true;
            }
        return false;
    }

    void Keep(const Entry& entry) {
        const std::lock_guard lock(mutex_);
        entries_[next_] = entry;
        next_ = (next_ + 1) % entries_.size();
    }

private:
    std::mutex mutex_;
    std::array<Entry, 8> entries_;
    std::size_t next_ = 0;
};

EshelbyMemo& Memo() {
    static EshelbyMemo memo;
    return memo;
}

} // namespace

Extended EshelbyAbsoluteFloor(const Tensor4& L) {
    Tensor4 compliance = L;
    core::InvertOrPseudoInvert(compliance, core::inversion::Triclinic);
    const Tensor4 p = core::TensorContract(SphereEshelby(L), compliance);
    Extended scale = 0;
    for (const Extended x : p.v)
        scale = std::max(scale, std::fabs(x));
    return EshelbyAbsoluteTolerance * scale;
}

bool IsNonSpherical(const EllipsoidAxisLength& axes) {
    return !(axes.a == axes.b && axes.c == axes.a);
}

std::optional<std::string> GrainShapeMessage(const EllipsoidAxisLength& axes) {
    for (Extended axis : {axes.a, axes.b, axes.c})
        if (!(axis > 0) || !std::isfinite(axis))
            return "The grain shape needs three positive ellipsoid axes!";
    return std::nullopt;
}

Tensor4 SphereEshelby(const Tensor4& L) {
    const Extended e = (L(1, 1, 1, 1) + L(2, 2, 2, 2) + L(3, 3, 3, 3)) / 3;
    const Extended l = (L(1, 1, 2, 2) + L(2, 2, 3, 3) + L(1, 1, 3, 3)) / 3;
    const Extended bulk = (2 * l + e) / 3;
    const Extended shear = (e - l) / 2;
    const Extended alpha = bulk / (bulk + 4 * shear / 3);
    const Extended beta = (3 - alpha) / 5;
    Tensor4 s;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                for (int m = 1; m <= 3; ++m)
                    s(i, j, k, m) = beta / 2 * ((i == k && j == m) + (i == m && j == k)) +
                                    (alpha - beta) / 3 * (i == j && k == m);
    return s;
}

Tensor4 SphereEshelbyOfPoisson(Extended nu) {
    const Extended f = 15 * (1 - nu);
    return core::ExpandCijkl(
        core::CubicPacked((7 - 5 * nu) / f, (5 * nu - 1) / f, (4 - 5 * nu) / f));
}

void CalcEshelbyTensor(Tensor4& S, const Tensor4& L, Tensor4& P, int cls, int /*mode*/,
                       int maxSteps, const EllipsoidAxisLength& axes) {
    if (cls == core::symmetry::Isotropic) {
        S = SphereEshelby(L);
        // The closed form leaves no polarization tensor; P := S : L^-1 keeps S = P : L,
        // which the weighted-grain self-consistent residual relies on.
        Tensor4 compliance = L;
        core::InvertOrPseudoInvert(compliance, core::inversion::Triclinic);
        P = core::TensorContract(S, compliance);
        return;
    }
    if (Memo().Find(L, axes, cls, maxSteps, S, P)) return;
    const PolarizationKernel kernel(axes, L, true);
    // Absolute floor of each component: a vanishing component converges like the
    // others instead of running to the step limit.
    const Extended absTol = EshelbyAbsoluteFloor(L);
    FloatVec p;
    std::array<bool, CijCount + 1> known{};
    for (int n : IndependentComponents(cls)) {
        int i = 0, j = 0, k = 0, l = 0;
        core::CijklIndices(n, i, j, k, l);
        p[n] = core::SphereIntegral(
            [&kernel, i, j, k, l](Extended phi, Extended theta) {
                return kernel(i, j, k, l, phi, theta);
            },
            EshelbyTolerance, maxSteps, absTol);
        known[n] = true;
    }
    CompleteComponents(p, known, cls);
    P = core::ExpandCijkl(p);
    SymmetrizeTensor(P, cls);
    S = core::TensorContract(P, L);
    Memo().Keep({L, axes, cls, maxSteps, S, P});
}

EshelbyTensors EshelbyFor(const Tensor4& L, Integer sampleClass, const EllipsoidAxisLength& axes) {
    const int cls = IsNonSpherical(axes) ? core::symmetry::Orthorhombic : sampleClass;
    EshelbyTensors t;
    CalcEshelbyTensor(t.S, L, t.P, cls, 0, EshelbyMaxSteps, axes);
    t.W = t.S;
    // The Eshelby tensor has no major symmetry (S1133 != S3311). The closed formula
    // of class 2 writes a major-symmetric inverse and would give a wrong W; the 6x6
    // inversion serves that class. Every other class is inverted by its code.
    core::InvertOrPseudoInvert(t.W,
                               cls == core::symmetry::Hexagonal ? core::inversion::Triclinic : cls);
    t.Q = core::TensorContract(L, core::TensorAddScaled(core::IdentityTensor4, t.S, -1));
    return t;
}

void SetEshelbyTensors(OrientationsRec& rec, const EshelbyTensors& tensors) {
    rec.S = tensors.S;
    rec.W = tensors.W;
    rec.P = tensors.P;
    rec.Q = tensors.Q;
}

void UpdateEshelby(OrientationsRec& rec) {
    SetEshelbyTensors(rec, EshelbyFor(rec.L, rec.SYMMETRY, rec.AxisLength));
    // A singular L or Lr is reported where the window reads it (CalcInit, ORTNInit).
    rec.M = rec.L;
    rec.Mr = rec.Lr;
    core::InvertOrPseudoInvert(rec.M, rec.SYMMETRY);
    core::InvertOrPseudoInvert(rec.Mr, rec.Cryst.SYS);
}

} // namespace kelvara::elasticity
