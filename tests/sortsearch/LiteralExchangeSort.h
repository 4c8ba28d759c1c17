#pragma once
// The exchange sort exactly as the program's sort command describes it, quadratic and all: the
// oracle that the fast order is checked and measured against. It never goes into the program.

#include "sortsearch/ExchangeOrder.h"
#include "store/FrequencyEntry.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace talvinor::test {

inline unsigned char FoldedByte(char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// The key of a against the key of b, as the sort compares them.
inline bool KeyLess(const FrequencyEntry& a, const FrequencyEntry& b, SortKey key) {
    if (key == SortKey::Frequency) return a.Frequency < b.Frequency;
    for (size_t i = 0; i < a.Description.size(); ++i) {
        const unsigned char x = FoldedByte(a.Description[i]), y = FoldedByte(b.Description[i]);
        if (x != y) return x < y;
    }
    return false;
}

// For i = 1 .. n - 1, j = i + 1 .. n: exchange entries i and j when j's key is less than i's.
// Sorts the indices of the entries rather than the entries so that equal entries stay apart.
inline std::vector<int> LiteralExchangeOrder(const std::vector<FrequencyEntry>& table, SortKey key) {
    std::vector<int> order(table.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    for (size_t i = 0; i + 1 < order.size(); ++i)
        for (size_t j = i + 1; j < order.size(); ++j)
            if (KeyLess(table[order[j]], table[order[i]], key)) std::swap(order[i], order[j]);
    return order;
}

inline void LiteralExchangeSort(std::vector<FrequencyEntry>& table, SortKey key) {
    for (size_t i = 0; i + 1 < table.size(); ++i)
        for (size_t j = i + 1; j < table.size(); ++j)
            if (KeyLess(table[j], table[i], key)) std::swap(table[i], table[j]);
}

// The keys of a table, for failure messages.
inline std::string Describe(const std::vector<FrequencyEntry>& table, SortKey key) {
    std::ostringstream out;
    for (const auto& entry : table) {
        if (key == SortKey::Frequency)
            out << entry.Frequency << ' ';
        else
            out << '"' << std::string(entry.Description.begin(), entry.Description.end()).substr(0, 12)
                << "\" ";
    }
    return out.str();
}

} // namespace talvinor::test
