#include "texture/average_grain_compliance.hpp"

#include <limits>

#include "core/angle_functions.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/euler_angles.hpp"
#include "elasticity/eshelby.hpp"
#include "elasticity/grain_compliance.hpp"
#include "elasticity/interaction_model.hpp"
#include "elasticity/isotropic_dec.hpp"
#include "texture/fibre_integral.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

namespace {

constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();

void FillNaN(FloatVec& v) {
    v[0] = 0;
    for (int n = 1; n <= 21; ++n)
        v[n] = NaN;
}

ComplianceResult Failure(ComplianceStatus status, std::string message) {
    return {status, std::move(message)};
}

} // namespace

ComplianceResult AverageGrainCompliance(OrientationsRec& rec, FloatVec& v, Integer code) {
    namespace el = elasticity;
    if (code == el::model::Voigt) {
        // One common strain in every grain: the compliance of the Voigt average, the same
        // for every orientation and every direction.
        Tensor4 a = rec.Lr;
        core::IsotropicAverage(a);
        core::InvertTensor(a, 0);
        v = core::PackCijkl(a);
        return {};
    }
    if (!el::HasGrainCompliance(code)) {
        FillNaN(v);
        return Failure(ComplianceStatus::ModelNotAvailable,
                       el::TexturedModelNotAvailableMessage(code));
    }
    if (rec.AlwaysUpdateEshelby) el::UpdateEshelby(rec);
    const int n = rec.IIntervls;
    if (n < 1) {
        FillNaN(v);
        return Failure(ComplianceStatus::NoIntervals, NoIntervalsMessage);
    }
    const Extended psi_s = rec.SamplePolAngles.psi, phi_s = rec.SamplePolAngles.phi;
    const Extended psi_c = rec.CrystPolAngles.psi, phi_c = rec.CrystPolAngles.phi;

    el::GrainComplianceSetup setup;
    el::PrepareGrainCompliance(rec, code, setup);
    // The weight of a node is ODFAtDiffraction at its lambda: the ODF at the Euler
    // angles of the same orientation matrix.
    const bool weighted = rec.UseODF;
    auto odfWeight = [&rec, weighted](const Tensor2& g) -> Extended {
        if (!weighted) return 1;
        const EulerAnglesRec e = crystallography::EulerFromMatrix(g);
        return ODFValue(rec, e.phi1, e.phi, e.phi2);
    };
    Tensor4 integral;
    el::SimpsonFibreIntegral(setup, n, odfWeight, integral);
    const Extended I = weighted ? FibreIntegral(rec, n, psi_s, phi_s, psi_c, phi_c) : 2 * core::Pi;
    if (I != 0)
        core::TensorScale(integral, 1 / I);
    else
        core::TensorFill(integral, 0);
    el::FinishFibreMean(integral, code);
    v = core::PackCijkl(integral);
    return {};
}

ComplianceResult InitElastConst(OrientationsRec& rec, Tensor4& B, Integer code, Extended psi,
                                Extended phi, int intervals, bool useODF) {
    namespace el = elasticity;
    rec.SamplePolAngles = {phi, psi};
    rec.IIntervls = intervals;
    FloatVec v;
    ComplianceResult result;
    if (!useODF) {
        rec.SYMMETRY = 0;
        const el::DecResult dec = el::CalcIsotropicDEC(rec, v, code);
        if (!dec.ok())
            result = Failure(dec.status == el::DecStatus::ModelNotAvailable
                                 ? ComplianceStatus::ModelNotAvailable
                                 : ComplianceStatus::NoPlaneNormal,
                             dec.message);
    } else if (code != el::model::Hill) {
        result = AverageGrainCompliance(rec, v, code);
    } else {
        // The mean of the Voigt and Reuss averages (equal to the average of the Hill
        // integrand, since both use the same nodes and normaliser).
        FloatVec reuss;
        AverageGrainCompliance(rec, v, el::model::Voigt);
        result = AverageGrainCompliance(rec, reuss, el::model::Reuss);
        for (int n = 1; n <= 21; ++n)
            v[n] = (v[n] + reuss[n]) / 2;
    }
    if (!result.ok()) {
        FillNaN(v);
        rec.s1 = rec.s2 = NaN;
    }
    B = core::ExpandCijkl(v);
    return result;
}

} // namespace kelvara::texture
