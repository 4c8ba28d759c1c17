/*
 * Adds the rows of a list file to a folder's entries in one pass. The input is read and parsed
 * before the folder is locked, then the stored list is loaded, the additions are worked out
 * against it, and old and new entries are saved together. A failure at any step returns before the
 * success summary, and a dry run goes the same way without lock or save.
 */
#include "app/ImportCommand.h"

#include "app/FolderLock.h"
#include "app/ListFiles.h"
#include "core/ExitStatus.h"
#include "interchange/ImportList.h"
#include "interchange/ReadList.h"
#include "numbers/NumberForms.h"

#include <cstdio>

namespace talvinor {

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "talvinor: %s\n", message.c_str());
    return ExitFailure;
}

// CountFormat pads on the left, so the blanks are cut off to let the number stand inside a
// sentence.
std::string Count(size_t n) {
    std::string text = CountFormat(static_cast<int64_t>(n));
    return text.substr(text.find_first_not_of(' '));
}

} // namespace

int RunImport(const ImportOptions& options) {
    if (auto why = WhyNotFolder(options.folder)) return Fail(*why);
    std::string text;
    if (auto error = ReadInput(options.file, text)) return Fail(error->Message());

    ReadOptions reading;
    if (options.format) reading.format = FormatNamed(*options.format);
    reading.listName = options.list;
    ReadListResult read = ReadList(text, reading);
    const std::string name = options.file == StandardStream ? "standard input" : options.file;
    if (read.list.error) return Fail(name + ": " + *read.list.error + "; nothing was imported");

    // The lock is held from reading the list to replacing it, so that no running program's
    // save can come between them.
    std::string whyNot;
    // A dry run writes nothing and so asks for no lock; it also works while the program is running
    // there.
    std::optional<FolderLock> lock = options.dryRun ? std::nullopt : LockFolder(options.folder, whyNot);
    if (!options.dryRun && !lock) return Fail(whyNot + " Nothing was imported.");
    std::vector<FrequencyEntry> list;
    if (auto error = ReadListOf(options.folder, list)) return Fail(error->Message() + "; nothing was imported");

    ImportOutcome outcome = ImportRows(list, read.list.rows);
    if (!options.quiet)
        for (const ImportNotice& notice : outcome.notices) std::printf("%s\n", NoticeLine(notice).c_str());
    // Pushes the notices out before Fail can write to stderr, so they keep their order where both
    // streams share one place.
    std::fflush(stdout);

    // With 37,400 entries stored and 150 to add, the total of 37,550 is refused as 50 over the
    // limit of 37,500. An import that adds nothing passes, even on a list already too long.
    const size_t total = list.size() + outcome.added.size();
    if (!outcome.added.empty() && total > static_cast<size_t>(EntryLimit)) {
        std::printf("%s\n", ImportSummary(outcome).c_str());
        return Fail("the list would hold " + Count(total) + " entries, " + Count(total - EntryLimit) +
                    " over the limit of " + Count(EntryLimit) + "; nothing was imported");
    }
    if (!options.dryRun && !outcome.added.empty()) {
        list.insert(list.end(), outcome.added.begin(), outcome.added.end());
        if (auto error = SaveListOf(options.folder, list)) return Fail(error->Message() + "; nothing was imported");
    }
    std::printf("%s%s\n", ImportSummary(outcome).c_str(), options.dryRun ? " (a dry run: nothing written)" : "");
    return ExitSuccess;
}

} // namespace talvinor
