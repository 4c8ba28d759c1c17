#pragma once
// The entries the random-keys run has seen stored, and the answers it gave that may have
// deleted or rewritten one of them. After each run of the program it reads TALVI.DAT back:
// every entry seen before is still there, or one of those answers accounts for it.

#include <map>
#include <string>
#include <vector>

namespace talvinor::soak {

// An entry as a screen shows it: the frequency in its nine-character form and the 42
// characters of the description. Empty stands for an entry that could not be told.
struct ShownEntry {
    std::string frequency;
    std::string description;
};

class EntryLedger {
public:
    // The records of TALVI.DAT (its bytes) are what is stored now.
    void Seen(const std::string& file);
    // A "y" went to a question that deletes or rewrites this entry. The answer may not have
    // taken effect (a later step refused the new value), so each one allows at most one loss.
    void MayChange(ShownEntry entry) { changes_.push_back(std::move(entry)); }
    int Changes() const { return static_cast<int>(changes_.size()); }
    int Stored() const { return stored_; }

    // What is wrong with TALVI.DAT after a run (empty: nothing), and then what it holds is
    // what is stored. A missing file holds no record.
    std::vector<std::string> Check(const std::string& file);

private:
    std::map<std::string, int> records_; // 46-byte record -> how many times it is stored
    std::vector<ShownEntry> changes_;
    int stored_ = 0;
};

} // namespace talvinor::soak
