#include "sortsearch/ExchangeOrder.h"

#include "sortsearch/KeyClasses.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

namespace talvinor {

namespace {

constexpr uint64_t EveryByte = 0x0101010101010101u;

// The bits set in each byte of x, byte by byte (a plain popcount is a library call on the
// processors this is built for).
uint64_t ByteCounts(uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    return (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
}

int BitCount(uint64_t x) { return static_cast<int>((ByteCounts(x) * EveryByte) >> 56); }

// The position of the (k + 1)-th set bit of x, k below BitCount(x), without a loop: the byte
// that holds it from the running byte counts, then the bit from a table of bytes.
int SelectBit(uint64_t x, int k) {
    static constexpr auto InByte = [] {
        std::array<std::array<uint8_t, 8>, 256> table{};
        for (int byte = 0; byte < 256; ++byte)
            for (int bit = 0, seen = 0; bit < 8; ++bit)
                if (byte >> bit & 1) table[byte][seen++] = static_cast<uint8_t>(bit);
        return table;
    }();
    constexpr uint64_t High = 0x8080808080808080u;
    const uint64_t running = ByteCounts(x) * EveryByte; // byte i: the bits in bytes 0 .. i
    const uint64_t notPast = ((static_cast<uint64_t>(k) * EveryByte | High) - running) & High;
    const int byte = static_cast<int>(((notPast >> 7) * EveryByte) >> 56);
    const int before = byte == 0 ? 0 : static_cast<int>((running >> (8 * byte - 8)) & 0xFF);
    return 8 * byte + InByte[(x >> (8 * byte)) & 0xFF][k - before];
}

// The step from node i of a Fenwick tree to the next node that covers it: i's lowest set bit.
size_t LowestBit(size_t i) { return i & (~i + 1); }

// Node w + 1 of `tree` counts the bits set in word w, and every node passes its sum on to the
// node above it, so that each node holds the counts of the words it covers.
void BuildCounts(const std::vector<uint64_t>& bits, std::vector<int>& tree) {
    std::fill(tree.begin(), tree.end(), 0);
    for (size_t w = 0; w < bits.size(); ++w) tree[w + 1] = BitCount(bits[w]);
    for (size_t i = 1; i < tree.size(); ++i)
        if (const size_t parent = i + LowestBit(i); parent < tree.size()) tree[parent] += tree[i];
}

// Slots 0 .. count - 1, all free at first; Take(k) occupies the (k + 1)-th free one and says
// which it was. One bit a slot, and the free bits of each word in a Fenwick tree over a
// power-of-two span of words, so that finding the word takes the same steps every time and
// needs no branch on the data.
class FreeSlots {
public:
    void Reset(int count) {
        const auto c = static_cast<size_t>(count);
        bits_.assign(c / 64 + 1, ~uint64_t{0});
        bits_.back() = (uint64_t{1} << (c % 64)) - 1;
        span_ = std::bit_ceil(bits_.size());
        tree_.resize(span_ + 1);
        BuildCounts(bits_, tree_);
    }
    int Take(int k) {
        size_t word = 0;
        for (size_t step = span_ / 2; step > 0; step >>= 1) {
            const int count = tree_[word + step];
            const bool past = count <= k;
            word = past ? word + step : word;
            k = past ? k - count : k;
        }
        for (size_t i = word + 1; i <= span_; i += LowestBit(i)) --tree_[i];
        const int bit = SelectBit(bits_[word], k);
        bits_[word] &= ~(uint64_t{1} << bit);
        return static_cast<int>(64 * word) + bit;
    }

private:
    std::vector<uint64_t> bits_;
    size_t span_ = 1;
    std::vector<int> tree_;
};

// Lays out one class of equal keys, whose members are in table order, by the rotation rule.
// `rotation[j - 1]` is g_j mod j. Appending to Q and rotating it is inserting into a ring
// just before its starting point and moving that point on; the ring's final layout follows
// from the insertion points taken in reverse, each entry taking the free slot that the
// entries inserted after it left at its place.
void LayOutClass(std::span<const int> members, std::span<const int> rotation, std::span<int> out,
                 std::vector<int>& insertAt, std::vector<int>& ring, FreeSlots& free) {
    const int c = static_cast<int>(members.size());
    if (c <= 32) { // a few moves cost less than setting up the slots
        for (int j = 1; j <= c; ++j) {
            out[j - 1] = members[j - 1];
            std::rotate(out.begin(), out.begin() + rotation[j - 1], out.begin() + j);
        }
        return;
    }
    insertAt.resize(members.size());
    ring.resize(members.size());
    int start = 0;
    for (int j = 1; j <= c; ++j) {
        insertAt[j - 1] = start;
        start += 1 + rotation[j - 1];
        if (start >= j) start -= j; // rotation[j - 1] < j
    }
    free.Reset(c);
    for (int j = c; j >= 1; --j) ring[free.Take(insertAt[j - 1])] = members[j - 1];
    std::copy(ring.begin() + start, ring.end(), out.begin());
    std::copy(ring.begin(), ring.begin() + start, out.begin() + (c - start));
}

// Which table positions have been counted, and how many of them lie before a position: one
// bit a position, and the counts of the 64-bit words in a Fenwick tree small enough to stay in
// the nearest cache. Counted positions reach the tree only when a count is asked for: one by
// one when they are few, by rebuilding the tree from the bits when they are many.
class PositionCounter {
public:
    explicit PositionCounter(int positions)
        : bits_(static_cast<size_t>(positions) / 64 + 1, 0), tree_(bits_.size() + 1, 0) {}
    void Insert(int p) {
        bits_[static_cast<size_t>(p) / 64] |= uint64_t{1} << (p % 64);
        pending_.push_back(p / 64);
    }
    int CountBefore(int p) {
        if (!pending_.empty()) Flush();
        const auto word = static_cast<size_t>(p) / 64;
        int sum = BitCount(bits_[word] & ((uint64_t{1} << (p % 64)) - 1));
        for (size_t i = word; i > 0; i -= LowestBit(i)) sum += tree_[i];
        return sum;
    }

private:
    void Flush() {
        if (pending_.size() * static_cast<size_t>(std::bit_width(bits_.size())) < bits_.size()) {
            for (int word : pending_)
                for (size_t i = static_cast<size_t>(word) + 1; i < tree_.size(); i += LowestBit(i))
                    ++tree_[i];
        } else {
            BuildCounts(bits_, tree_);
        }
        pending_.clear();
    }

    std::vector<uint64_t> bits_;
    std::vector<int> tree_; // node i + 1 for word i
    std::vector<int> pending_;
};

// Reorders each class of `classes.sorted` as the exchange procedure leaves it, and gives the
// whole order of a table of `n` entries.
std::vector<int> OrderOfClasses(KeyClasses classes, int n) {
    std::vector<int>& sorted = classes.sorted;
    const std::vector<int>& classEnd = classes.classEnd;
    bool repeats = false;
    for (size_t r = 0; r < classEnd.size() && !repeats; ++r)
        repeats = classEnd[r] - (r == 0 ? 0 : classEnd[r - 1]) > 1;

    if (repeats) {
        // Classes in ascending order: when a class is reached, exactly the smaller keys have
        // been counted.
        PositionCounter smaller(n);
        std::vector<int> before, rotation, members, insertAt, ring;
        FreeSlots free;
        for (size_t r = 0; r < classEnd.size(); ++r) {
            const int first = r == 0 ? 0 : classEnd[r - 1], c = classEnd[r] - first;
            std::span<int> out(sorted.data() + first, static_cast<size_t>(c));
            if (c > 1) {
                before.resize(out.size());
                for (size_t j = 0; j < out.size(); ++j) before[j] = smaller.CountBefore(out[j]);
                // g_j: the smaller keys between member j and the next, or the end of the table.
                rotation.resize(out.size());
                bool turns = false;
                for (int j = 1; j <= c; ++j) {
                    const int upToNext = j < c ? before[j] : first;
                    const int g = upToNext - before[j - 1];
                    rotation[j - 1] = g < j ? g : g % j;
                    turns = turns || rotation[j - 1] != 0;
                }
                if (turns) { // otherwise the class keeps its table order
                    members.assign(out.begin(), out.end());
                    LayOutClass(members, rotation, out, insertAt, ring, free);
                }
            }
            for (int p : out) smaller.Insert(p);
        }
    }

    if (static_cast<int>(sorted.size()) == n) return std::move(sorted);
    // Unordered entries keep their places; the others fill the remaining ones in order.
    std::vector<bool> placed(static_cast<size_t>(n), false);
    for (int p : sorted) placed[p] = true;
    std::vector<int> order(static_cast<size_t>(n));
    for (int p = 0, k = 0; p < n; ++p) order[p] = placed[p] ? sorted[k++] : p;
    return order;
}

} // namespace

std::vector<int> ExchangeOrderOfRanks(std::span<const int> rank) {
    return OrderOfClasses(ClassesOfRanks(rank), static_cast<int>(rank.size()));
}

std::vector<int> ExchangeOrder(std::span<const FrequencyEntry> table, SortKey key) {
    KeyClasses classes = key == SortKey::Frequency ? FrequencyClasses(table) : DescriptionClasses(table);
    return OrderOfClasses(std::move(classes), static_cast<int>(table.size()));
}

void ExchangeSort(std::vector<FrequencyEntry>& table, SortKey key) {
    std::vector<int> order = ExchangeOrder(table, key);
    // In place, one cycle of the permutation at a time; a place done is marked by -1.
    for (size_t start = 0; start < order.size(); ++start) {
        if (order[start] < 0) continue;
        const FrequencyEntry first = table[start];
        size_t place = start;
        while (static_cast<size_t>(order[place]) != start) {
            const auto from = static_cast<size_t>(order[place]);
            table[place] = table[from];
            order[place] = -1;
            place = from;
        }
        table[place] = first;
        order[place] = -1;
    }
}

} // namespace talvinor
