#include "kelvara/calcdec_row.hpp"

#include <optional>

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "core/tensor_ops.hpp"
#include "crystallography/plane_normal.hpp"
#include "elasticity/eshelby.hpp"
#include "elasticity/grain_compliance.hpp"
#include "texture/average_grain_compliance.hpp"
#include "texture/fibre_odf.hpp"

namespace kelvara::mainform {

namespace {

// 1000 x a stress factor or DEC (1/GPa -> 1e-6/MPa) in fixed notation with 6 decimals.
std::string FactorText(Extended value, bool available) {
    return available ? core::FloatToStrF(1000 * value, core::FloatFormat::Fixed, 9, 6)
                     : NotAvailableText;
}

} // namespace

std::optional<ReflectionCell> ParseReflectionCell(std::string_view text, Integer selectedCode) {
    ReflectionCell cell;
    for (int i = 0; i < 3; ++i)
        if (core::ParseWordNumber(text, i + 1, cell.hkl[i]) != 0) return std::nullopt;
    cell.code = selectedCode;
    if (Integer word = 0; core::ParseWordInteger(text, 4, word) == 0) cell.code = word;
    for (int i = 0; i < 3; ++i)
        if (Extended value = 0; core::ParseWordNumber(text, 5 + i, value) == 0)
            cell.axes[i] = value;
    return cell;
}

EllipsoidAxisLength ReflectionCell::Shape(const EllipsoidAxisLength& window) const {
    if (!ShapeGiven()) return window;
    return {axes[0].value_or(window.a), axes[1].value_or(window.b), axes[2].value_or(window.c)};
}

RowResult CalcRowFactors(const OrientationsRec& setUp, const ReflectionCell& cell,
                         const core::Direction& direction, const RowSettings& settings) {
    RowResult row;
    OrientationsRec o = setUp;
    // The fibre listing the textured mean stores belongs to this copy alone.
    o.HKLODF = {};
    o.SamplePolAngles = {direction.phi.Value(), direction.psi.Value()};
    if (cell.ShapeGiven()) {
        o.AxisLength = cell.Shape(setUp.AxisLength);
        if (auto message = elasticity::GrainShapeMessage(o.AxisLength)) {
            row.status = RowStatus::BadGrainShape;
            row.message = std::move(*message);
            return row;
        }
        elasticity::SetEshelbyTensors(o, elasticity::EshelbyFor(o.L, o.SYMMETRY, o.AxisLength));
    }
    const auto& [h, k, l] = cell.hkl;
    o.hkl = {{h, k, l}};
    Extended phiC = 0, psiC = 0;
    if (!crystallography::PlaneNormalAngles(o.Cryst, h, k, l, phiC, psiC)) {
        row.status = RowStatus::NoLatticePlanes;
        return row;
    }
    o.CrystPolAngles = {phiC, psiC};
    const core::Direction normal{.phi = core::Radians(phiC), .psi = core::Radians(psiC)};

    // The fibre's mean in m.r.d.: 1 without texture and for a uniform ODF. The same
    // fibre weights the grain compliance.
    std::optional<texture::FibreODF> fibre;
    if (o.UseODF && o.ODFNUMP >= 1) fibre.emplace(o, direction, normal);
    if (fibre) row.intensity = fibre->Integral() / (2 * core::Pi * settings.odfMean);
    Tensor4 B;
    const texture::ComplianceResult result = texture::InitElastConst(
        o, B, cell.code, direction, settings.intervals, settings.useODF, fibre ? &*fibre : nullptr);
    if (result.status == texture::ComplianceStatus::NoIntervals) {
        row.status = RowStatus::NoIntervals;
        row.message = result.message;
        return row;
    }
    row.available = result.ok();
    if (!row.available) row.message = result.message;
    row.s1 = o.s1;
    row.s2 = o.s2;
    // With texture the stress factors of the weighted mean; without, those of the
    // untextured DECs along the measurement direction (the crystal-frame compliance
    // belongs to the plane normal, not to this direction).
    if (settings.useFij)
        row.F = core::ToColumns(settings.useODF
                                    ? core::StressFactors(B, direction)
                                    : elasticity::UntexturedStressFactors(o.s1, o.s2, direction));
    return row;
}

RowTexts FormatRowResult(const RowResult& row) {
    RowTexts texts;
    for (int k = 0; k < 6; ++k)
        texts.F[k] = FactorText(row.F[k], row.available);
    texts.s1 = FactorText(row.s1, row.available);
    texts.s2 = FactorText(row.s2, row.available);
    texts.intensity = core::FloatToStrF(row.intensity, core::FloatFormat::Fixed, 6, 2);
    return texts;
}

} // namespace kelvara::mainform
