#include "core/crc32.hpp"

#include <gtest/gtest.h>

using namespace kelvara::core;

// Published check values of CRC-32 (zlib, PNG): "123456789" gives CBF43926, the empty
// string 0, and the pangram 414FA339; one changed byte changes the sum.
TEST(Crc32, PublishedCheckValues) {
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    EXPECT_NE(Crc32("The quick brown fox jumps over the lazy cog"), 0x414FA339u);
    EXPECT_EQ(Crc32Text("123456789"), "CRC-32 cbf43926");
}
