/*
 * Checks that RegionSearch::Find returns exactly the angles that
 * crystallography::EquivalentInRegion returns, and finds nothing wherever that finds nothing, for
 * each crystal and sample class pair and box in the table. Each case builds one search and walks a
 * 25 x 19 x 25 grid of 15, 10 and 15 degree steps twice, once on the grid and once shifted off it.
 */
#include <gtest/gtest.h>

#include "crystallography/equivalent_positions.hpp"
#include "texture/region_search.hpp"

using namespace kelvara;
using namespace kelvara::texture;

namespace {

// The fast search must give exactly what EquivalentInRegion gives, for every class
// and box the readers use, at grid points and at points between them.
TEST(RegionSearch, GivesTheEquivalentInRegionResultEverywhere) {
    struct Case {
        Integer crystal, sample;
        Extended M1, MP, M2;
    } cases[] = {
        {1, 7, 90, 90, 90},  {1, 10, 360, 90, 90}, {1, 9, 180, 90, 90}, {2, 10, 360, 90, 60},
        {2, 9, 180, 90, 60}, {1, 10, 355, 90, 85}, {3, 7, 90, 90, 90},  {10, 10, 90, 90, 90},
        {1, 7, 85, 90, 90},  {6, 8, 180, 90, 120}, {1, 7, 5, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.crystal << " " << c.sample << " " << double(c.M1)
                                          << " " << double(c.MP) << " " << double(c.M2));
        const RegionSearch search(c.crystal, c.sample, c.M1, c.MP, c.M2);
        // differences counts points where presence or any angle differs; found counts the
        // reference hits and is printed on failure to show how many points the case really tested.
        long differences = 0, found = 0;
        for (int i1 = 0; i1 <= 72; i1 += 3)
            for (int iP = 0; iP <= 36; iP += 2)
                for (int i2 = 0; i2 <= 72; i2 += 3)
                    for (Extended shift : {0.0L, 1.7L}) {
                        // The shift of 1.7 degrees (0.85 for PHI) puts the second pass between
                        // grid points, e.g. i1 = 3 gives 16.7 instead of 15.
                        const Extended a = 5 * i1 + shift, b = 5 * iP + shift / 2,
                                       d = 5 * i2 + shift;
                        const auto fast = search.Find(a, b, d);
                        const auto reference = crystallography::EquivalentInRegion(
                            c.crystal, c.sample, a, b, d, c.M1, c.MP, c.M2);
                        found += bool(reference);
                        differences += bool(fast) != bool(reference) ||
                                       (fast && (fast->phi1 != reference->phi1 ||
                                                 fast->PHI != reference->PHI ||
                                                 fast->phi2 != reference->phi2));
                    }
        EXPECT_EQ(differences, 0) << "of which found " << found;
    }
}

} // namespace
