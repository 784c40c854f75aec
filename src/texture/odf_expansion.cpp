#include "texture/odf_expansion.hpp"

#include <algorithm>

#include "core/symmetry_class.hpp"
#include "texture/cubic_zone.hpp"
#include "texture/grid_symmetry.hpp"
#include "texture/odf_read_result.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

namespace {

// Hexagonal and trigonal crystals: their boxes end at phi2 = 60 or 120 and the
// 90-degree copy rules would give them a symmetry they do not have.
bool HasSixOrThreeFoldAxis(Integer crystalClass) {
    using namespace core::symmetry;
    return crystalClass == Hexagonal || crystalClass == Trigonal1 || crystalClass == Trigonal2;
}

// ---- by rules -----------------------------------------------------------------

void SetValue(OrientationsRec& r, int i1, int iP, int i2, Extended value) {
    r.ODF[GridIndex(i1, iP, i2)] = value;
    SetGridAngles(r, i1, iP, i2);
}

int Steps(Extended angle) {
    return static_cast<int>(RoundHalfEven(angle / ODFGridStep));
}

// Section phi1 = toPhi1 from the section phi1 = 0, mirrored in phi2 about 45 degrees
// where asked; over the grid counts the reader left.
void FillPhi1Section(OrientationsRec& r, int toPhi1, bool mirrorPhi2) {
    const int nP = std::min<int>(r.ODFn_phi, ODFn_phiFull);
    const int n2 = std::min<int>(r.ODFn_phi2, ODFn_phi2Full);
    for (int a = 0; a < nP; ++a)
        for (int c = 0; c < n2; ++c) {
            const Extended phi2 = ODFGridStep * c;
            SetValue(r, toPhi1 / ODFGridStep, a, c,
                     ODFGridValue(r, 0, ODFGridStep * a, mirrorPhi2 ? 90 - phi2 : phi2));
        }
}

// Section phi2 = toPhi2 from the section phi2 = 0.
void FillPhi2Section(OrientationsRec& r, int toPhi2) {
    const int nP = std::min<int>(r.ODFn_phi, ODFn_phiFull);
    const int n1 = std::min<int>(r.ODFn_phi1, ODFn_phi1Full);
    for (int a = 0; a < nP; ++a)
        for (int b = 0; b < n1; ++b)
            SetValue(r, b, a, toPhi2 / ODFGridStep,
                     ODFGridValue(r, ODFGridStep * b, ODFGridStep * a, 0));
}

// Boxes that stop one step short of 90, 180 or 360 degrees.
void PreComplete(OrientationsRec& r, Extended& M1, Extended& M2) {
    if (M1 == 85) {
        FillPhi1Section(r, 90, true);
        M1 = 90;
    }
    if (M1 == 175) {
        FillPhi1Section(r, 180, true);
        M1 = 180;
    }
    if (M1 == 355) {
        FillPhi1Section(r, 360, false);
        M1 = 360;
    }
    if (M2 == 85) {
        FillPhi2Section(r, 90);
        M2 = 90;
    }
    if (M2 == 355) {
        FillPhi2Section(r, 360);
        M2 = 360;
    }
}

// One rule block: the points (5 i + a1, 5 j + aP, 5 k + a2) outside the box from the
// cubic-orthorhombic equivalents inside it. A 90-degree turn in phi1 (a1 = 90, 270)
// goes with the mirror phi1 -> 90 - phi1 and phi2 -> 90 - phi2; crossing PHI = 90
// (aP = 90) with PHI -> 90 - PHI and a mirror of the other angle.
void RuleBlock(OrientationsRec& r, int a1, int aP, int a2, int lastI) {
    const bool turnPhi1 = a1 == 90 || a1 == 270;
    const bool crossPHI = aP == 90;
    const int last = 90 / ODFGridStep;
    for (int i = a1 == 0 ? 0 : 1; i <= lastI; ++i)
        for (int j = aP == 0 ? 0 : 1; j <= last; ++j)
            for (int k = a2 == 0 ? 0 : 1; k <= last; ++k) {
                const int s1 = turnPhi1 ? last - i : i;
                const int sP = crossPHI ? last - j : j;
                const int s2 = turnPhi1 != crossPHI ? last - k : k;
                SetValue(r, i + a1 / ODFGridStep, j + aP / ODFGridStep, k + a2 / ODFGridStep,
                         r.ODF[GridIndex(s1, sP, s2)]);
            }
}

void RunRuleBlocks(OrientationsRec& r, std::initializer_list<int> a1Values, int lastI) {
    for (int a1 : a1Values)
        for (int aP : {0, 90})
            for (int a2 : {0, 90, 180, 270})
                if (a1 != 0 || aP != 0 || a2 != 0) RuleBlock(r, a1, aP, a2, lastI);
}

} // namespace

void ExpandODF(OrientationsRec& record, int mode, Extended M1, Extended MP, Extended M2) {
    if (mode == ExpandModeRules)
        ExpandByRules(record, M1, MP, M2);
    else
        ExpandByOperators(record, M1, MP, M2);
}

void ExpandByOperators(OrientationsRec& record, Extended M1, Extended MP, Extended M2) {
    record.ODFNUMP = ODFGridPoints;
    if (!HasODFArrays(record)) return;
    const auto sources = CachedExpansionSources(record.Cryst.SYS, record.SYMMETRY, M1, MP, M2);
    Extended* f = record.ODF.begin();
    // Sources lie in the box, whose values the loop never changes: a zero of the box
    // is its own source.
    int idx = 0;
    for (int i1 = 0; i1 < ODFn_phi1Full; ++i1)
        for (int iP = 0; iP < ODFn_phiFull; ++iP)
            for (int i2 = 0; i2 < ODFn_phi2Full; ++i2, ++idx) {
                if (f[idx] != 0) continue;
                SetGridAngles(record, i1, iP, i2);
                const int code = sources->code[static_cast<std::size_t>(idx)];
                if (code >= 0)
                    f[idx] = f[code];
                else if (code == -1)
                    f[idx] = -1;
                else
                    f[idx] = sources->box.Interpolate(
                        record, sources->interpolated[static_cast<std::size_t>(-2 - code)]);
            }
    record.maxphi1 = 360;
    record.maxphi = 180;
    record.maxphi2 = 360;
}

void ExpandByRules(OrientationsRec& record, Extended M1, Extended MP, Extended M2) {
    if (!HasODFArrays(record)) return;
    if (HasSixOrThreeFoldAxis(record.Cryst.SYS)) return ExpandByOperators(record, M1, MP, M2);
    PreComplete(record, M1, M2);
    record.ODFNUMP =
        static_cast<Integer>(RoundHalfEven((M1 / 5 + 1) * (MP / 5 + 1) * (M2 / 5 + 1)));
    if (MP == 90 && M2 == 90) {
        if (M1 == 90) {
            record.SYMMETRY = core::symmetry::Orthorhombic;
            CompleteCubicZone(record);
            RunRuleBlocks(record, {0, 90, 180, 270}, Steps(M1));
        } else if (M1 == 180) {
            record.SYMMETRY = core::symmetry::MonoclinicDiadZ;
            RunRuleBlocks(record, {0, 180}, Steps(M1));
        } else if (M1 == 360) {
            record.SYMMETRY = core::symmetry::Triclinic;
            RunRuleBlocks(record, {0}, Steps(M1));
        }
    }
    record.ODFNUMP = ODFGridPoints;
}

} // namespace kelvara::texture
