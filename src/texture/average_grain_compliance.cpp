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

ComplianceResult AverageGrainCompliance(OrientationsRec& rec, Tensor4& mean, Integer code) {
    namespace el = elasticity;
    if (code == el::model::Voigt) {
        // One common strain in every grain: the compliance of the Voigt average, the same
        // for every orientation and every direction.
        mean = rec.Lr;
        core::IsotropicAverage(mean);
        core::InvertTensor(mean, 0);
        return {};
    }
    if (!el::HasGrainCompliance(code)) {
        core::TensorFill(mean, NaN);
        return Failure(ComplianceStatus::ModelNotAvailable,
                       el::TexturedModelNotAvailableMessage(code));
    }
    if (rec.AlwaysUpdateEshelby) el::UpdateEshelby(rec);
    const int n = rec.IIntervls;
    if (n < 1) {
        core::TensorFill(mean, NaN);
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
    mean = integral;
    return {};
}

ComplianceResult AverageGrainCompliance(OrientationsRec& rec, FloatVec& v, Integer code) {
    Tensor4 mean;
    const ComplianceResult result = AverageGrainCompliance(rec, mean, code);
    if (result.ok())
        v = core::PackCijkl(mean);
    else
        FillNaN(v);
    return result;
}

ComplianceResult InitElastConst(OrientationsRec& rec, Tensor4& B, Integer code, Extended psi,
                                Extended phi, int intervals, bool useODF) {
    namespace el = elasticity;
    rec.SamplePolAngles = {phi, psi};
    rec.IIntervls = intervals;
    ComplianceResult result;
    if (!useODF) {
        rec.SYMMETRY = 0;
        FloatVec v;
        const el::DecResult dec = el::CalcIsotropicDEC(rec, v, code);
        if (!dec.ok())
            result = Failure(dec.status == el::DecStatus::ModelNotAvailable
                                 ? ComplianceStatus::ModelNotAvailable
                                 : ComplianceStatus::NoPlaneNormal,
                             dec.message);
        B = core::ExpandCijkl(v);
    } else if (code != el::model::Hill) {
        result = AverageGrainCompliance(rec, B, code);
    } else {
        // The mean of the Voigt and Reuss averages (equal to the average of the Hill
        // integrand, since both use the same nodes and normaliser).
        Tensor4 reuss;
        AverageGrainCompliance(rec, B, el::model::Voigt);
        result = AverageGrainCompliance(rec, reuss, el::model::Reuss);
        B = core::TensorAddScaled(B, reuss, 1);
        core::TensorScale(B, 0.5L);
    }
    if (!result.ok()) {
        core::TensorFill(B, NaN);
        rec.s1 = rec.s2 = NaN;
    }
    return result;
}

} // namespace kelvara::texture
