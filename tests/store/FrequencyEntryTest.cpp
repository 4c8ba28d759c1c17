#include "store/FrequencyEntry.h"

#include <gtest/gtest.h>
#include <string>

namespace talvinor {
namespace {

TEST(FrequencyEntry, DescriptionBeginsTakesLettersAsCapitalsOnBothSides) {
    FrequencyEntry e = MakeEntry(1, "Air Base North");
    EXPECT_TRUE(DescriptionBegins(e, ""));
    EXPECT_TRUE(DescriptionBegins(e, "air"));
    EXPECT_TRUE(DescriptionBegins(e, "AIR bASE"));
    EXPECT_FALSE(DescriptionBegins(e, "Base"));
    // the blanks that fill the field are part of it
    EXPECT_TRUE(DescriptionBegins(e, "Air Base North   "));
    EXPECT_TRUE(DescriptionBegins(e, "Air Base North" + std::string(28, ' ')));
    EXPECT_FALSE(DescriptionBegins(e, "Air Base North" + std::string(29, ' ')));
    // only a-z change case: code page 437's own letters must match as they are
    EXPECT_FALSE(DescriptionBegins(MakeEntry(1, "\x82t\x82"), "\x90T\x90"));
}

} // namespace
} // namespace talvinor
