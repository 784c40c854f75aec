/*
 * Sets up the least-work slip problem as a dense linear programme and reads the slips, the work
 * and the yield-surface vertex back from its solution. Each system that can slip gives a + and a -
 * column with the same cost tau0, so the total cost prices |gamma|. The five equations are the
 * deviatoric components of Dc, and the five duals give the vertex stress.
 */
#include "plasticity/least_work_slip.hpp"

#include "plasticity/dense_simplex.hpp"

namespace kelvara::plasticity {

namespace {

template <class Real> LeastWorkSlip Solve(const SlipModel& model, const Tensor2& Dc) {
    // Columns 2k and 2k + 1 are gamma+ and gamma- of the k-th system that can slip.
    std::array<int, MaxSlipSystems> systems{};
    std::array<DeviatoricStress, MaxSlipSystems> rows{};
    int count = 0;
    for (int s = 1; s <= model.SystemCount; ++s) {
        const DeviatoricStress m = StressRow(model.Schmid[s]);
        bool zero = true;
        for (Extended v : m)
            zero = zero && v == 0;
        // Systems with an all-zero row are dropped, so systems[] maps each column pair back to its
        // 1-based system number.
        if (zero) continue;
        systems[count] = s;
        rows[count++] = m;
    }
    DenseProgramme<Real> p;
    p.rows = 5;
    p.columns = 2 * count;
    p.A.resize(static_cast<std::size_t>(p.rows) * p.columns);
    p.c.resize(p.columns);
    for (int k = 0; k < count; ++k) {
        for (int i = 0; i < 5; ++i) {
            const Real a = static_cast<Real>(rows[k][i]);
            p.A[static_cast<std::size_t>(i) * p.columns + 2 * k] = a;
            // The negated column lets gamma take either sign while every simplex unknown stays >=
            // 0.
            p.A[static_cast<std::size_t>(i) * p.columns + 2 * k + 1] = -a;
        }
        p.c[2 * k] = p.c[2 * k + 1] = static_cast<Real>(model.CriticalShear[systems[k]]);
    }
    for (Extended v : RateVector(Dc))
        p.b.push_back(static_cast<Real>(v));

    const SimplexSolution<Real> solution = SolveDenseSimplex(p);
    LeastWorkSlip result;
    switch (solution.status) {
    case SimplexStatus::Optimal:
        result.status = TaylorStatus::Solved;
        break;
    case SimplexStatus::StepLimit:
        result.status = TaylorStatus::NotConverged;
        return result;
    default: // with tau0 > 0 the work is bounded below, so the rate is out of reach
        result.status = TaylorStatus::NotAccommodated;
        return result;
    }
    result.work = solution.objective;
    for (int k = 0; k < count; ++k)
        result.slip[systems[k]] = solution.x[2 * k] - solution.x[2 * k + 1];
    for (int i = 0; i < 5; ++i)
        result.vertex[i] = solution.dual[i];
    return result;
}

} // namespace

LeastWorkSlip FindLeastWorkSlip(const SlipModel& model, const Tensor2& Dc,
                                SolvePrecision precision) {
    // Double solves the same programme in double precision, and its values are stored into the
    // Extended fields of the result.
    return precision == SolvePrecision::Double ? Solve<double>(model, Dc)
                                               : Solve<Extended>(model, Dc);
}

} // namespace kelvara::plasticity
