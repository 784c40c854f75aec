/*
 * Checks the two copy functions on OrientationsRec. CopyOrientations makes the destination share
 * the source's ODF storage and copies the scalars. CopyOrientationsScalars copies Lr but leaves
 * the destination's own ODF array and its ODFn_phi1 as they were.
 */
#include <gtest/gtest.h>

#include "core/declare.hpp"

using namespace kelvara;

TEST(CopyOrientations, SharesOdfArraysWithTheSource) {
    OrientationsRec source, destination;
    source.ODF.SetLength(3);
    source.ODF[1] = 2.5L;
    source.s1 = -1.0L;
    CopyOrientations(source, destination);
    // A write through the destination shows up in the source, which proves shared storage rather
    // than a copy.
    destination.ODF[1] = 7.0L;
    EXPECT_EQ(source.ODF[1], 7.0L);
    EXPECT_EQ(destination.s1, -1.0L);
}

TEST(CopyOrientationsScalars, LeavesTheDestinationsOdfAlone) {
    OrientationsRec source, destination;
    source.ODF.SetLength(3);
    source.ODFn_phi1 = 72;
    source.Lr(1, 1, 1, 1) = 237;
    destination.ODF.SetLength(5);
    destination.ODFn_phi1 = 19;
    CopyOrientationsScalars(source, destination);
    EXPECT_EQ(destination.ODF.size(), 5u);
    EXPECT_FALSE(destination.ODF.SharesWith(source.ODF));
    // ODFn_phi1 keeps the destination's 19, not the source's 72, while Lr below does take the
    // source value.
    EXPECT_EQ(destination.ODFn_phi1, 19);
    EXPECT_EQ(destination.Lr(1, 1, 1, 1), 237);
}
