#pragma once
// The order in which the program's exchange sort leaves the table: for i = 1 .. n - 1 and
// j = i + 1 .. n, entries i and j change places when the key of j is less than the key of i.
// That procedure is quadratic and does not keep equal keys in table order; this finds the very
// same permutation in O(n log n).
//
// Why it can: one pass i rotates the chain of strict prefix minima of the remaining suffix, so
// the result is sorted by key and only the order inside each class of equal keys is open. The
// entries with keys up to x evolve as if the procedure ran on them alone, and for a class whose
// entries are x1 .. xc in table order, with g_j the number of smaller keys lying between x_j and
// x_(j+1) (after x_c for j = c), the class comes out as: Q empty; for j = 1 .. c append x_j to Q
// and rotate Q left by g_j mod j.

#include "sortsearch/KeyClasses.h"
#include "store/FrequencyEntry.h"

#include <span>
#include <vector>

namespace talvinor {

enum class SortKey { Frequency, Description };

// `rank` holds each entry's key as a number in [0, rank.size()) that orders as the keys do,
// equal keys equal numbers, or Unordered. Gives, for each place of the sorted table, the
// 0-based index of the entry that ends there.
std::vector<int> ExchangeOrderOfRanks(std::span<const int> rank);

// The same for the entries of a table by one of their keys: the single-precision frequency
// (-0 equals 0; a NaN compares false with everything and never moves), or all 42 bytes of
// the description with a-z taken as A-Z, compared as unsigned bytes.
std::vector<int> ExchangeOrder(std::span<const FrequencyEntry> table, SortKey key);

// Puts the table into the order of the exchange sort.
void ExchangeSort(std::vector<FrequencyEntry>& table, SortKey key);

} // namespace talvinor
