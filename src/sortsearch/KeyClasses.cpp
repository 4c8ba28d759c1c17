#include "sortsearch/KeyClasses.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace talvinor {

namespace {

// Sorts the entries named in `index` by key[entry], one byte at a time from the lowest, so
// that equal keys keep the order they come in. Only the bytes in which the keys differ (the
// bits set in `differ`) are sorted on: not the unused high half of a frequency, nor the
// blanks that end most descriptions.
void RadixSort(std::span<int> index, const uint64_t* key, uint64_t differ, std::vector<int>& scratch) {
    const size_t n = index.size();
    if (n < 48) {
        for (size_t i = 1; i < n; ++i) {
            const int moving = index[i];
            size_t j = i;
            for (; j > 0 && key[index[j - 1]] > key[moving]; --j) index[j] = index[j - 1];
            index[j] = moving;
        }
        return;
    }
    std::array<size_t, 8> shifts;
    size_t passes = 0;
    for (size_t b = 0; b < 8; ++b)
        if ((differ >> (8 * b)) & 0xFF) shifts[passes++] = 8 * b;
    std::array<std::array<int, 256>, 8> count;
    for (size_t p = 0; p < passes; ++p) count[p].fill(0);
    for (int entry : index)
        for (size_t p = 0; p < passes; ++p) ++count[p][(key[entry] >> shifts[p]) & 0xFF];
    scratch.resize(n);
    int* from = index.data();
    int* to = scratch.data();
    for (size_t p = 0; p < passes; ++p) {
        auto& slots = count[p];
        int sum = 0;
        for (int& slot : slots) sum += std::exchange(slot, sum);
        for (size_t i = 0; i < n; ++i) to[slots[(key[from[i]] >> shifts[p]) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != index.data()) std::copy(from, from + n, index.data());
}

// Gives each entry of the run its word w; the bits in which the words differ.
template <typename WordOf>
uint64_t LoadWords(std::span<const int> run, size_t w, std::vector<uint64_t>& key, const WordOf& wordOf) {
    const uint64_t first = wordOf(run[0], w);
    uint64_t differ = 0;
    for (int entry : run) {
        key[entry] = wordOf(entry, w);
        differ |= key[entry] ^ first;
    }
    return differ;
}

// Sorts a run of entries that agree on the words before w by word w, then each run that
// agrees on that word by the next, and so on; a run that agrees on every word is one class.
template <typename WordOf>
void ClassifyRun(std::span<int> run, size_t w, size_t words, std::vector<uint64_t>& key, const WordOf& wordOf,
                 KeyClasses& classes, std::vector<int>& scratch) {
    const int offset = static_cast<int>(run.data() - classes.sorted.data());
    uint64_t differ = LoadWords(run, w, key, wordOf);
    while (differ == 0) { // a whole run of blanks, or of one key, costs one look a word
        if (w + 1 == words) {
            classes.classEnd.push_back(offset + static_cast<int>(run.size()));
            return;
        }
        differ = LoadWords(run, ++w, key, wordOf);
    }
    RadixSort(run, key.data(), differ, scratch);
    for (size_t first = 0; first < run.size();) {
        size_t end = first + 1;
        while (end < run.size() && key[run[end]] == key[run[first]]) ++end;
        if (end - first == 1 || w + 1 == words)
            classes.classEnd.push_back(offset + static_cast<int>(end));
        else
            ClassifyRun(run.subspan(first, end - first), w + 1, words, key, wordOf, classes, scratch);
        first = end;
    }
}

template <typename WordOf>
KeyClasses Classify(std::vector<int> entries, size_t tableSize, size_t words, const WordOf& wordOf) {
    KeyClasses classes{std::move(entries), {}};
    if (classes.sorted.empty()) return classes;
    std::vector<uint64_t> key(tableSize);
    std::vector<int> scratch;
    ClassifyRun(std::span<int>(classes.sorted), 0, words, key, wordOf, classes, scratch);
    return classes;
}

// The frequency as an unsigned number that orders as the single does.
uint64_t FrequencyOrderBits(float value) {
    if (value == 0.0f) value = 0.0f; // -0 and 0 are one key
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

// Eight bytes with a-z turned into A-Z and every other byte, those above 127 included, left
// alone: 0x20 off each byte whose top bit is clear and whose low seven bits lie in 'a' .. 'z'.
uint64_t FoldCase(uint64_t bytes) {
    constexpr uint64_t EveryByte = 0x0101010101010101u;
    const uint64_t low7 = bytes & (0x7F * EveryByte);
    const uint64_t fromA = low7 + (0x80 - 'a') * EveryByte;     // top bit set: at least 'a'
    const uint64_t pastZ = low7 + (0x80 - 'z' - 1) * EveryByte; // top bit set: beyond 'z'
    const uint64_t lower = fromA & ~pastZ & ~bytes & (0x80 * EveryByte);
    return bytes - (lower >> 2);
}

// Bytes 8w .. 8w + 7 of the description, folded, big-endian so that comparing words compares
// the bytes as unsigned; the last word is bytes 40 and 41 followed by zeros.
inline uint64_t DescriptionWord(const FrequencyEntry& entry, size_t w) {
    constexpr size_t LastWord = DescriptionLength / 8;
    const char* bytes = entry.Description.data() + 8 * w;
    uint64_t word = 0;
    // Copies of a fixed length, which the compiler turns into single loads.
    if (w < LastWord)
        std::memcpy(&word, bytes, 8);
    else
        std::memcpy(&word, bytes, DescriptionLength % 8);
    return __builtin_bswap64(FoldCase(word));
}

} // namespace

KeyClasses FrequencyClasses(std::span<const FrequencyEntry> table) {
    std::vector<int> entries;
    entries.reserve(table.size());
    for (size_t i = 0; i < table.size(); ++i)
        if (!std::isnan(table[i].Frequency)) entries.push_back(static_cast<int>(i));
    return Classify(std::move(entries), table.size(), 1, [&](int entry, size_t) {
        return FrequencyOrderBits(table[static_cast<size_t>(entry)].Frequency);
    });
}

KeyClasses DescriptionClasses(std::span<const FrequencyEntry> table) {
    std::vector<int> entries(table.size());
    for (size_t i = 0; i < table.size(); ++i) entries[i] = static_cast<int>(i);
    return Classify(std::move(entries), table.size(), (DescriptionLength + 7) / 8, [&](int entry, size_t w) {
        return DescriptionWord(table[static_cast<size_t>(entry)], w);
    });
}

KeyClasses ClassesOfRanks(std::span<const int> rank) {
    const int n = static_cast<int>(rank.size());
    int ranks = 0;
    for (int r : rank) ranks = std::max(ranks, r + 1);
    // A counting sort by rank keeps table order inside each class.
    KeyClasses classes;
    classes.classEnd.assign(static_cast<size_t>(ranks), 0);
    for (int r : rank)
        if (r != Unordered) ++classes.classEnd[r];
    for (int r = 0, sum = 0; r < ranks; ++r) sum += std::exchange(classes.classEnd[r], sum);
    int live = 0;
    for (int r : rank) live += r != Unordered;
    classes.sorted.resize(static_cast<size_t>(live));
    for (int p = 0; p < n; ++p)
        if (rank[p] != Unordered) classes.sorted[classes.classEnd[rank[p]]++] = p;
    // A rank that no entry holds is an empty class, which changes nothing.
    return classes;
}

} // namespace talvinor
