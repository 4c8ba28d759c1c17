#include "sortsearch/ExchangeOrder.h"

#include "sortsearch/LiteralExchangeSort.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace talvinor {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Every table of up to eight entries drawn from the four given entries, the fast order
// against the literal procedure. Entries are told apart by index, not by content, so the
// order inside a class of equal keys is checked exactly.
void ExpectEveryTableAgrees(const std::vector<FrequencyEntry>& alphabet, SortKey key) {
    for (int length = 0; length <= 8; ++length) {
        std::vector<int> digits(static_cast<size_t>(length), 0);
        for (;;) {
            std::vector<FrequencyEntry> table;
            for (int d : digits) table.push_back(alphabet[static_cast<size_t>(d)]);
            ASSERT_EQ(ExchangeOrder(table, key), test::LiteralExchangeOrder(table, key))
                << "table of " << length << " over " << test::Describe(table, key);
            size_t at = 0;
            while (at < digits.size() && ++digits[at] == 4) digits[at++] = 0;
            if (at == digits.size()) break;
        }
    }
}

TEST(ExchangeOrder, EveryShortTableOfFourFrequenciesMatchesTheProcedure) {
    ExpectEveryTableAgrees(
        {MakeEntry(0.53f, "a"), MakeEntry(27.185f, "b"), MakeEntry(146.52f, "c"), MakeEntry(1300.0f, "d")},
        SortKey::Frequency);
}

TEST(ExchangeOrder, EveryShortTableWithNaNAndBothZerosMatchesTheProcedure) {
    ExpectEveryTableAgrees(
        {MakeEntry(NaN, "n"), MakeEntry(-0.0f, "m"), MakeEntry(0.0f, "z"), MakeEntry(27.185f, "x")},
        SortKey::Frequency);
}

TEST(ExchangeOrder, EveryShortTableOfFourDescriptionsMatchesTheProcedure) {
    ExpectEveryTableAgrees(
        {MakeEntry(1, "1 CHANNEL"), MakeEntry(2, "ABC"), MakeEntry(3, "abcd"), MakeEntry(4, "APPLE")},
        SortKey::Description);
}

TEST(ExchangeOrder, EveryShortTableWithCasePairsMatchesTheProcedure) {
    ExpectEveryTableAgrees(
        {MakeEntry(1, "apple"), MakeEntry(2, "APPLE"), MakeEntry(3, "Abc"), MakeEntry(4, "aBC")},
        SortKey::Description);
}

// Larger tables, where classes are long and the rotations wrap many times.
TEST(ExchangeOrder, RandomTablesMatchTheProcedure) {
    std::mt19937 random(20240611);
    struct Shape {
        int length;
        int distinct; // distinct keys drawn from
        bool withNaN;
    };
    const Shape shapes[] = {{50, 3, false},   {300, 2, true},    {1000, 7, false},   {1000, 40, true},
                            {2500, 5, false}, {3000, 300, true}, {3000, 3000, false}};
    for (const Shape& shape : shapes) {
        std::uniform_int_distribution<int> pick(0, shape.distinct - 1);
        std::vector<FrequencyEntry> table;
        for (int i = 0; i < shape.length; ++i) {
            const int k = pick(random);
            float frequency = 0.5f + static_cast<float>(k);
            if (shape.withNaN && i % 17 == 3) frequency = NaN;
            // Descriptions differ in case only between some entries of the same key.
            std::string description = "KEY " + std::to_string(k);
            if (i % 2 == 1) description = "key " + std::to_string(k);
            table.push_back(MakeEntry(frequency, description));
        }
        for (SortKey key : {SortKey::Frequency, SortKey::Description}) {
            EXPECT_EQ(ExchangeOrder(table, key), test::LiteralExchangeOrder(table, key))
                << shape.length << " entries over " << shape.distinct << " keys, "
                << (key == SortKey::Frequency ? "frequency" : "description");
        }
    }
}

TEST(ExchangeOrder, RanksRotateLikeTheProcedureInBothDirectionsOfTheTable) {
    // Ranks only: descending runs and a lone small key at the end make every g_j non-zero.
    const std::vector<std::vector<int>> cases = {{2, 1, 1, 0, 1, 1, 0, 1, 2, 0},
                                                 {1, 1, 1, 1, 0},
                                                 {0, 1, 1, 0, 1, 1, 0},
                                                 {3, 2, 1, 0, 3, 2, 1, 0},
                                                 {1, Unordered, 0, 1, Unordered, 0, 1}};
    for (const auto& ranks : cases) {
        std::vector<int> literal(ranks.size());
        for (size_t i = 0; i < literal.size(); ++i) literal[i] = static_cast<int>(i);
        for (size_t i = 0; i + 1 < literal.size(); ++i)
            for (size_t j = i + 1; j < literal.size(); ++j)
                if (ranks[literal[i]] != Unordered && ranks[literal[j]] != Unordered &&
                    ranks[literal[j]] < ranks[literal[i]])
                    std::swap(literal[i], literal[j]);
        EXPECT_EQ(ExchangeOrderOfRanks(ranks), literal) << ::testing::PrintToString(ranks);
    }
}

std::vector<std::string> SortedDescriptions(std::vector<FrequencyEntry> table, SortKey key) {
    ExchangeSort(table, key);
    std::vector<std::string> texts;
    for (const auto& entry : table) {
        std::string text = DescriptionText(entry);
        texts.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    return texts;
}

TEST(ExchangeSort, DescriptionsFoldCaseAndPutBlanksAndDigitsFirst) {
    // Worked by hand through the five passes: apple leaves its place in the first pass and
    // APPLE overtakes it in the third, but the fourth puts apple back in front.
    const std::vector<FrequencyEntry> table = {MakeEntry(1, "apple"), MakeEntry(2, "ABCD"),
                                               MakeEntry(3, "b"),     MakeEntry(4, "APPLE"),
                                               MakeEntry(5, "ABC"),   MakeEntry(6, "9 METRE")};
    EXPECT_EQ(SortedDescriptions(table, SortKey::Description),
              (std::vector<std::string>{"9 METRE", "ABC", "ABCD", "apple", "APPLE", "b"}));
}

TEST(ExchangeSort, DescriptionBytesAboveSevenBitSortAfterLetters) {
    // 0x82 is a lower-case e with acute: not folded, and above every ASCII letter.
    const std::vector<FrequencyEntry> table = {MakeEntry(1, "\x82t\x82"), MakeEntry(2, "zulu"),
                                               MakeEntry(3, "ETE")};
    EXPECT_EQ(SortedDescriptions(table, SortKey::Description),
              (std::vector<std::string>{"ETE", "zulu", "\x82t\x82"}));
}

TEST(ExchangeSort, FrequenciesAscendNumerically) {
    std::vector<FrequencyEntry> table = {MakeEntry(146.52f, "a"), MakeEntry(1300.0f, "b"),
                                         MakeEntry(0.53f, "c"), MakeEntry(27.185f, "d")};
    ExchangeSort(table, SortKey::Frequency);
    std::vector<float> frequencies;
    for (const auto& entry : table) frequencies.push_back(float{entry.Frequency});
    EXPECT_EQ(frequencies, (std::vector<float>{0.53f, 27.185f, 146.52f, 1300.0f}));
}

TEST(ExchangeSort, NaNFrequenciesStayInTheirPlaces) {
    std::vector<FrequencyEntry> table = {MakeEntry(3, "a"), MakeEntry(NaN, "n1"), MakeEntry(1, "b"),
                                         MakeEntry(2, "c"), MakeEntry(NaN, "n2")};
    ExchangeSort(table, SortKey::Frequency);
    EXPECT_TRUE(std::isnan(table[1].Frequency));
    EXPECT_TRUE(std::isnan(table[4].Frequency));
    EXPECT_EQ(float{table[0].Frequency}, 1.0f);
    EXPECT_EQ(float{table[2].Frequency}, 2.0f);
    EXPECT_EQ(float{table[3].Frequency}, 3.0f);
}

} // namespace
} // namespace talvinor
