#include "texture/odf_expansion.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "crystallography/equivalent_positions.hpp"
#include "texture/cubic_zone.hpp"
#include "texture/odf_read_result.hpp"
#include "texture/odf_store.hpp"
#include "texture/region_search.hpp"

namespace kelvara::texture {

namespace {

// ---- by operators -------------------------------------------------------------

using crystallography::EquivalentAngles;
using Equivalent = std::optional<EquivalentAngles>;

struct RoundedPoint {
    int i1, iP, i2;
};

RoundedPoint Rounded(const EquivalentAngles& e) {
    return {static_cast<int>(RoundHalfEven(e.phi1 / ODFGridStep)),
            static_cast<int>(RoundHalfEven(e.PHI / ODFGridStep)),
            static_cast<int>(RoundHalfEven(e.phi2 / ODFGridStep))};
}

// Distance of an angle from the grid angle it rounds to (degrees).
Extended RoundingOffset(Extended angle) {
    return std::fabs(ODFGridStep * RoundHalfEven(angle / ODFGridStep) - angle);
}

bool OnGrid(const RoundedPoint& p) {
    return p.i1 >= 0 && p.i1 < ODFn_phi1Full && p.iP >= 0 && p.iP < ODFn_phiFull && p.i2 >= 0 &&
           p.i2 < ODFn_phi2Full;
}

class OperatorExpansion {
public:
    OperatorExpansion(OrientationsRec& record, Extended M1, Extended MP, Extended M2)
        : r_(record), f_(record.ODF.begin()),
          search_(record.Cryst.SYS, record.SYMMETRY, M1, MP, M2), last1_(LastStep(M1)),
          lastP_(LastStep(MP)), last2_(LastStep(M2)) {}

    void Run() {
        // The equivalent of the previous point, when it was found in this scan from
        // that point's grid angles; saves the second search of the tie-break.
        Equivalent previous;
        bool havePrevious = false;
        for (int i1 = 0; i1 < ODFn_phi1Full; ++i1)
            for (int iP = 0; iP < ODFn_phiFull; ++iP)
                for (int i2 = 0; i2 < ODFn_phi2Full; ++i2) {
                    const int idx = GridIndex(i1, iP, i2);
                    if (f_[idx] != 0) {
                        havePrevious = false;
                        continue;
                    }
                    SetGridAngles(r_, i1, iP, i2);
                    const Equivalent e = Find(r_.phi1[idx], r_.phi[idx], r_.phi2[idx]);
                    if (!e) {
                        f_[idx] = -1;
                    } else {
                        const long k = RoundedPointIndex(e->phi1, e->PHI, e->phi2);
                        if (k >= 0 && k < ODFGridPoints) f_[idx] = f_[k];
                        if (idx >= 1 && f_[idx] == f_[idx - 1]) {
                            const Equivalent p =
                                havePrevious
                                    ? previous
                                    : Find(r_.phi1[idx - 1], r_.phi[idx - 1], r_.phi2[idx - 1]);
                            if (p) BreakTie(idx, *e, *p);
                        }
                    }
                    previous = e;
                    havePrevious = true;
                }
    }

private:
    Equivalent Find(Extended phi1, Extended PHI, Extended phi2) const {
        return search_.Find(phi1, PHI, phi2);
    }

    // The one-step neighbour is used only where it holds a value of the file: outside
    // the box it may not be filled yet (0) or have no equivalent (-1).
    void Copy(int to, const RoundedPoint& from) {
        if (OnGrid(from) && InBox(from)) f_[to] = f_[GridIndex(from.i1, from.iP, from.i2)];
    }

    bool InBox(const RoundedPoint& p) const {
        return p.i1 <= last1_ && p.iP <= lastP_ && p.i2 <= last2_;
    }

    // Points idx - 1 and idx rounded onto values that are equal: the one whose
    // equivalent lies farther from its grid point takes the value one step on, along
    // phi1 when the equivalents differ more in phi1 than in PHI, else along PHI.
    void BreakTie(int idx, const EquivalentAngles& e, const EquivalentAngles& p) {
        RoundedPoint re = Rounded(e);
        RoundedPoint rp = Rounded(p);
        if (std::fabs(e.phi1 - p.phi1) > std::fabs(e.PHI - p.PHI)) {
            if (RoundingOffset(e.phi1) > RoundingOffset(p.phi1)) {
                ++re.i1;
                Copy(idx, re);
            } else {
                ++rp.i1;
                Copy(idx - 1, rp);
            }
        } else {
            if (RoundingOffset(e.PHI) > RoundingOffset(p.PHI)) {
                --re.iP;
                Copy(idx, re);
            } else {
                ++rp.iP;
                Copy(idx - 1, rp);
            }
        }
    }

    // Last grid step inside the box along an angle.
    static int LastStep(Extended M) {
        return static_cast<int>(std::floor(M / ODFGridStep + Extended(1e-9)));
    }

    OrientationsRec& r_;
    Extended* f_;
    RegionSearch search_;
    int last1_, lastP_, last2_;
};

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
    OperatorExpansion(record, M1, MP, M2).Run();
    record.maxphi1 = 360;
    record.maxphi = 180;
    record.maxphi2 = 360;
}

void ExpandByRules(OrientationsRec& record, Extended M1, Extended MP, Extended M2) {
    if (!HasODFArrays(record)) return;
    PreComplete(record, M1, M2);
    record.ODFNUMP =
        static_cast<Integer>(RoundHalfEven((M1 / 5 + 1) * (MP / 5 + 1) * (M2 / 5 + 1)));
    if (MP == 90 && M2 == 90) {
        if (M1 == 90) {
            record.SYMMETRY = 7;
            CompleteCubicZone(record);
            RunRuleBlocks(record, {0, 90, 180, 270}, Steps(M1));
        } else if (M1 == 180) {
            record.SYMMETRY = 9;
            RunRuleBlocks(record, {0, 180}, Steps(M1));
        } else if (M1 == 360) {
            record.SYMMETRY = 10;
            RunRuleBlocks(record, {0}, Steps(M1));
        }
    }
    record.ODFNUMP = ODFGridPoints;
}

} // namespace kelvara::texture
