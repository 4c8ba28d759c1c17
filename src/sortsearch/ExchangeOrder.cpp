#include "sortsearch/ExchangeOrder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace talvinor {

namespace {

// Counts over 0 .. size - 1, with prefix sums and "the k-th one" in O(log size).
class Fenwick {
public:
    explicit Fenwick(int size) : tree_(static_cast<size_t>(size) + 1, 0) {}

    // Every position holding 1, built in linear time: node i covers i & -i positions.
    void FillOnes() {
        for (size_t i = 1; i < tree_.size(); ++i) tree_[i] = static_cast<int>(i & (~i + 1));
    }
    void Add(int position, int amount) {
        for (size_t i = static_cast<size_t>(position) + 1; i < tree_.size(); i += i & (~i + 1))
            tree_[i] += amount;
    }
    // The sum over positions 0 .. end - 1.
    int PrefixSum(int end) const {
        int sum = 0;
        for (size_t i = static_cast<size_t>(end); i > 0; i -= i & (~i + 1)) sum += tree_[i];
        return sum;
    }
    // The position of the (k + 1)-th one, counting from position 0.
    int FindOne(int k) const {
        size_t at = 0;
        for (size_t step = std::bit_floor(tree_.size() - 1); step > 0; step >>= 1) {
            if (at + step < tree_.size() && tree_[at + step] <= k) {
                at += step;
                k -= tree_[at];
            }
        }
        return static_cast<int>(at);
    }

private:
    std::vector<int> tree_;
};

// Lays out one class of equal keys, whose members are in table order, by the rotation rule.
// `rotation[j - 1]` is g_j mod j. Appending to Q and rotating it is inserting into a ring
// just before its starting point and moving that point on; the ring's final layout follows
// from the insertion points taken in reverse, each entry taking the free slot that the
// entries inserted after it left at its place.
void LayOutClass(std::span<const int> members, std::span<const int> rotation, std::span<int> out,
                 std::vector<int>& insertAt, std::vector<int>& ring) {
    const int c = static_cast<int>(members.size());
    insertAt.resize(members.size());
    ring.resize(members.size());
    int start = 0;
    for (int j = 1; j <= c; ++j) {
        insertAt[j - 1] = start;
        start = (start + 1 + rotation[j - 1]) % j;
    }
    Fenwick free(c);
    free.FillOnes();
    for (int j = c; j >= 1; --j) {
        const int slot = free.FindOne(insertAt[j - 1]);
        ring[slot] = members[j - 1];
        free.Add(slot, -1);
    }
    for (int t = 0; t < c; ++t) out[t] = ring[(start + t) % c];
}

} // namespace

std::vector<int> ExchangeOrderOfRanks(std::span<const int> rank) {
    const int n = static_cast<int>(rank.size());
    std::vector<int> order(rank.size());
    // Unordered entries never move; the procedure treats the rest as if they stood alone.
    std::vector<int> live;
    live.reserve(rank.size());
    for (int p = 0; p < n; ++p) {
        if (rank[p] == Unordered)
            order[p] = p;
        else
            live.push_back(p);
    }

    // classStart[r]: how many live entries have a key below r, which is also where class r
    // begins in the sorted table. smallerBefore[p]: smaller keys ahead of entry p.
    std::vector<int> classStart(rank.size() + 1, 0);
    std::vector<int> smallerBefore(rank.size(), 0);
    Fenwick seen(n);
    for (int p : live) {
        smallerBefore[p] = seen.PrefixSum(rank[p]);
        seen.Add(rank[p], 1);
        ++classStart[rank[p] + 1];
    }
    for (int r = 0; r < n; ++r) classStart[r + 1] += classStart[r];

    std::vector<int> byKey(live.size()); // grouped by key, table order inside each class
    {
        std::vector<int> next(classStart.begin(), classStart.end() - 1);
        for (int p : live) byKey[next[rank[p]]++] = p;
    }

    std::vector<int> sorted(live.size());
    std::vector<int> rotation, insertAt, ring;
    for (int r = 0; r < n; ++r) {
        const int first = classStart[r], end = classStart[r + 1];
        if (first == end) continue;
        const int c = end - first;
        rotation.resize(static_cast<size_t>(c));
        bool turns = false;
        for (int j = 1; j <= c; ++j) {
            const int here = byKey[first + j - 1];
            const int smallerUpToNext = j < c ? smallerBefore[byKey[first + j]] : first;
            rotation[j - 1] = (smallerUpToNext - smallerBefore[here]) % j;
            turns = turns || rotation[j - 1] != 0;
        }
        std::span<const int> members(byKey.data() + first, static_cast<size_t>(c));
        std::span<int> out(sorted.data() + first, static_cast<size_t>(c));
        if (turns)
            LayOutClass(members, rotation, out, insertAt, ring);
        else
            std::copy(members.begin(), members.end(), out.begin());
    }

    for (size_t k = 0; k < live.size(); ++k) order[live[k]] = sorted[k];
    return order;
}

namespace {

// The frequency as an unsigned number that orders as the single does.
uint32_t FrequencyOrderBits(float value) {
    if (value == 0.0f) value = 0.0f; // -0 and 0 are one key
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

std::vector<int> FrequencyRanks(std::span<const FrequencyEntry> table) {
    std::vector<uint64_t> keyed; // order bits above, index below
    keyed.reserve(table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        if (std::isnan(table[i].Frequency)) continue;
        keyed.push_back(uint64_t{FrequencyOrderBits(table[i].Frequency)} << 32 | i);
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<int> rank(table.size(), Unordered);
    int r = -1;
    for (size_t k = 0; k < keyed.size(); ++k) {
        if (k == 0 || keyed[k] >> 32 != keyed[k - 1] >> 32) ++r;
        rank[static_cast<uint32_t>(keyed[k])] = r;
    }
    return rank;
}

// The 42 bytes of a description, a-z as A-Z, packed big-endian so that comparing the words in
// turn compares the bytes as unsigned characters.
using FoldedDescription = std::array<uint64_t, 6>;

FoldedDescription FoldDescription(const FrequencyEntry& entry) {
    std::array<unsigned char, 48> bytes{};
    for (int i = 0; i < DescriptionLength; ++i) {
        auto ch = static_cast<unsigned char>(entry.Description[static_cast<size_t>(i)]);
        bytes[static_cast<size_t>(i)] = ch >= 'a' && ch <= 'z' ? static_cast<unsigned char>(ch - 32) : ch;
    }
    FoldedDescription words{};
    for (size_t w = 0; w < words.size(); ++w) {
        uint64_t word = 0;
        for (size_t b = 0; b < 8; ++b) word = word << 8 | bytes[w * 8 + b];
        words[w] = word;
    }
    return words;
}

std::vector<int> DescriptionRanks(std::span<const FrequencyEntry> table) {
    std::vector<FoldedDescription> folded(table.size());
    for (size_t i = 0; i < table.size(); ++i) folded[i] = FoldDescription(table[i]);
    std::vector<int> index(table.size());
    for (size_t i = 0; i < table.size(); ++i) index[i] = static_cast<int>(i);
    std::sort(index.begin(), index.end(), [&](int a, int b) { return folded[a] < folded[b]; });
    std::vector<int> rank(table.size());
    int r = -1;
    for (size_t k = 0; k < index.size(); ++k) {
        if (k == 0 || folded[index[k]] != folded[index[k - 1]]) ++r;
        rank[index[k]] = r;
    }
    return rank;
}

} // namespace

std::vector<int> KeyRanks(std::span<const FrequencyEntry> table, SortKey key) {
    return key == SortKey::Frequency ? FrequencyRanks(table) : DescriptionRanks(table);
}

std::vector<int> ExchangeOrder(std::span<const FrequencyEntry> table, SortKey key) {
    return ExchangeOrderOfRanks(KeyRanks(table, key));
}

void ExchangeSort(std::vector<FrequencyEntry>& table, SortKey key) {
    const std::vector<int> order = ExchangeOrder(table, key);
    std::vector<FrequencyEntry> sorted;
    sorted.reserve(table.size());
    for (int from : order) sorted.push_back(table[static_cast<size_t>(from)]);
    table = std::move(sorted);
}

} // namespace talvinor
