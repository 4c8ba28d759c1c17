// talvinor import and export run as a user runs them, without a terminal: the exit statuses,
// the report, and TALVI.DAT untouched by every failure.

#include "InterchangeFixtures.h"
#include "app/FolderLock.h"
#include "support/CommandRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace talvinor::test {
namespace {

// The commands run inside temporary folders, where a bare fixture name would not be found, so the
// path is built from the source folder.
std::string FixturePath(const std::string& name) {
    return (std::filesystem::path(TALVINOR_SOURCE_DIR) / "tests/interchange/fixtures" / name).string();
}

// A folder with a list of two entries, whose bytes every failure must leave as they are.
struct ListFolder {
    TempFolder folder;
    std::string before;
    ListFolder() {
        // The two frequencies are chosen to collide with rows of the imported files: 146.52 is
        // entry 1 and 162.55 entry 2, the numbers the reports must name.
        before = RecordBytes({Typed("146.52", "Calling"), Typed("162.55", "NOAA")});
        WriteBytes(folder / "TALVI.DAT", before);
    }
    // Reads the file again at each call, so a comparison with the bytes kept at the start sees
    // whatever a run has done in between.
    std::string Now() const { return ReadBytes(folder / "TALVI.DAT"); }
};

TEST(Commands, HelpVersionAndUsageErrors) {
    TempFolder here;
    for (const char* command : {"import", "export"}) {
        Outcome help = Talvinor({command, "--help"}, here.path());
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find(std::string("Usage: talvinor ") + command), std::string::npos) << help.out;
        Outcome version = Talvinor({command, "--version"}, here.path());
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, "talvinor 1.0.0\n");
    }
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // Each message is the start of the error output and runs on into the usage line, which also
    // shows that the usage printed is that of the right command.
    const Case cases[] = {
        {{"import"}, "talvinor: FILE is required\nUsage: talvinor import"},
        {{"import", "x", "--format", "xml"}, "talvinor: --format: xml not in {gqrx,chirp,sdrpp,csv}\nUsage: talvinor import"},
        {{"export", "gqrx"}, "talvinor: FILE is required\nUsage: talvinor export"},
        {{"export", "xml", "out"}, "talvinor: FORMAT: xml not in {gqrx,chirp,sdrpp,csv}\nUsage: talvinor export"},
        {{"export", "gqrx", "out", "--mode", "fm"}, "talvinor: --mode: fm not in {am,nfm,wfm,usb,lsb,cw}\nUsage:"},
        {{"export", "csv", "out", "--mode", "am"}, "talvinor: --mode: plain CSV holds no mode\nUsage: talvinor export"},
        {{"import", "a", "b"}, "talvinor: The following argument was not expected: b\nUsage: talvinor import"},
    };
    for (const Case& c : cases) {
        Outcome run = Talvinor(c.arguments, here.path());
        // A wrong command line gives status 2; a correct one that fails at its work gives 1, as
        // the tests further down expect.
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_TRUE(run.err.starts_with(c.message)) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err; // the message and the usage
    }
    // Neither the help nor a refused command may create a file, not even the "out" named in some
    // of the cases.
    EXPECT_TRUE(std::filesystem::is_empty(here.path()));
}

TEST(Commands, ImportAddsAfterTheListAndReports) {
    ListFolder list;
    Outcome run = Talvinor({"import", FixturePath("gqrx-bookmarks.csv")}, list.folder.path());
    EXPECT_EQ(run.status, 0) << run.err;
    // 162550000 is 162.55 MHz written in hertz, so it matches entry 2 although the text differs.
    // The report quotes the text as it stands in the file.
    EXPECT_EQ(run.out, "line 9: \"162550000\": skipped, already in the list as entry 2\n"
                       "4 entries added, 1 duplicate skipped, 0 refused, 0 descriptions cut\n");
    ReadListResult read = ReadList(Fixture("gqrx-bookmarks.csv"), {});
    // The expected records come from the same reading and merging functions that the command is
    // built on. What is tested here is that the old bytes stay in front, unchanged, with the new
    // records appended.
    std::string expected = list.before + RecordBytes(ImportRows(ListOf(list.before), read.list.rows).added);
    EXPECT_EQ(list.Now(), expected);

    // Again: every one is in the list now, so nothing is written.
    Outcome again = Talvinor({"import", "--quiet", FixturePath("gqrx-bookmarks.csv")}, list.folder.path());
    EXPECT_EQ(again.status, 0);
    // The four entries added before and the one duplicate make five. With --quiet the line for
    // each skipped row is gone and only the totals remain, and a run that adds nothing still
    // succeeds.
    EXPECT_EQ(again.out, "0 entries added, 5 duplicates skipped, 0 refused, 0 descriptions cut\n");
    EXPECT_EQ(list.Now(), expected);
}

TEST(Commands, DryRunAndStandardInput) {
    ListFolder list;
    const std::string csv = (list.folder / "in.csv").string();
    WriteBytes(csv, "Frequency,Description\n146.52,Again\n440,New\n");
    // The name "-" stands for standard input, which the third argument connects to the CSV file.
    Outcome dry = Talvinor({"import", "--dry-run", "-"}, list.folder.path(), csv);
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, "line 2: \"146.52\": skipped, already in the list as entry 1\n"
                       "1 entry added, 1 duplicate skipped, 0 refused, 0 descriptions cut (a dry run: nothing written)\n");
    EXPECT_EQ(list.Now(), list.before);
    // The same input without --dry-run adds the one entry that the dry run had counted, which
    // shows that the dry run did the full work except for the writing.
    Outcome real = Talvinor({"import", "-"}, list.folder.path(), csv);
    EXPECT_EQ(real.status, 0);
    EXPECT_EQ(list.Now(), list.before + RecordBytes({Typed("440", "New")}));
}

TEST(Commands, ExportToAFileAndToStandardOutput) {
    ListFolder list;
    TempFolder elsewhere;
    // The list is found through --folder, while the relative name radio.csv belongs to the folder
    // the command runs in. Two separate folders keep the two from being mixed up.
    Outcome run = Talvinor({"export", "--folder", list.folder.path().string(), "chirp", "radio.csv"}, elsewhere.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "2 entries written\n");
    EXPECT_EQ(ReadBytes(elsewhere / "radio.csv"), ExportList(ListOf(list.before), ListFormat::Chirp, {}).text);
    Outcome out = Talvinor({"export", "csv", "-"}, list.folder.path());
    EXPECT_EQ(out.status, 0);
    // The text starts with the three bytes of the UTF-8 byte order mark. The literal is split
    // after them because F is a hexadecimal digit and would otherwise be taken into the last
    // escape.
    EXPECT_EQ(out.out, "\xef\xbb\xbf" "Frequency,Description\r\n146.52,Calling\r\n162.55,NOAA\r\n");
    // When the list itself goes to standard output, the report moves to standard error, so a pipe
    // or redirection receives nothing but the list.
    EXPECT_EQ(out.err, "2 entries written\n");
    // Only the output file is new: no temporary file is left, and the list is as it was.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere.path()), {}), 1);
    EXPECT_EQ(list.Now(), list.before);
}

TEST(Commands, ExportOfAFolderWithoutAListMakesNoList) {
    TempFolder empty;
    Outcome run = Talvinor({"export", "sdrpp", "-"}, empty.path());
    EXPECT_EQ(run.status, 0);
    // No list is treated as an empty one: the output is a complete JSON document without
    // bookmarks, and the status is 0.
    EXPECT_EQ(run.out, "{\n    \"bookmarks\": {}\n}\n");
    EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
}

TEST(Commands, ExportNeverWritesOverTheListItself) {
    ListFolder list;
    // The second spelling shows that comparing the name as typed would not be enough. The third
    // file does not exist yet and is refused all the same.
    for (const char* own : {"TALVI.DAT", "./TALVI.DAT", "TALVINOR.DAT"}) {
        Outcome run = Talvinor({"export", "gqrx", own}, list.folder.path());
        EXPECT_EQ(run.status, 1) << own;
        EXPECT_NE(run.err.find("that is the list's own"), std::string::npos) << run.err;
    }
    EXPECT_EQ(list.Now(), list.before);
    EXPECT_FALSE(std::filesystem::exists(list.folder / "TALVINOR.DAT"));
}

TEST(Commands, BadInputFailsAndLeavesTheListAsItWas) {
    ListFolder list;
    std::string forty;
    forty = "Frequency,Description\n";
    // The frequencies run from 100.0001 to 104.0000 in steps of 0.0001, wide enough to stay
    // distinct as singles, so no row is dropped as a duplicate. The 40,000 rows and the 2 entries
    // in the list make 40,002, which is 2,502 over 37,500.
    for (int k = 1; k <= 40000; ++k) forty += std::to_string(100 + k / 10000.0).substr(0, 9) + ",x\n";
    struct Case {
        std::string name;
        std::string bytes;
        const char* error;
    };
    // The two binary samples give their length because they contain NUL bytes, at which a plain
    // literal would end. The image fails at its first byte, 0x89, which cannot begin a UTF-8
    // character; the program sample is plain ASCII up to its first NUL.
    const Case cases[] = {
        {"empty.csv", "", "the file is empty"},
        {"image.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "line 1: not UTF-8 text"},
        {"program.bin", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), "line 1: a NUL byte: not a text file"},
        {"truncated.json", Fixture("sdrpp-export.json").substr(0, 150), "not valid JSON: parse error at line 7"},
        {"open-quote.csv", "Frequency,Description\n146.52,\"never closed\n162.55,x\n", "a quote opened on line 2 is never closed"},
        {"forty-thousand.csv", forty, "the list would hold 40,002 entries, 2,502 over the limit of 37,500; nothing was imported"},
    };
    // All cases share one list, and it is compared after each run, so a failure that changed it is
    // reported under the right name.
    for (const Case& c : cases) {
        WriteBytes(list.folder / c.name, c.bytes);
        Outcome run = Talvinor({"import", c.name}, list.folder.path());
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(list.Now(), list.before) << c.name;
    }
    // This device never ends, so the limit has to take effect while reading; waiting for the end
    // of the input would hang the test.
    Outcome zero = Talvinor({"import", "/dev/zero"}, list.folder.path());
    EXPECT_EQ(zero.status, 1);
    EXPECT_EQ(zero.err, "talvinor: /dev/zero: larger than 64 MB, which no list is: not read\n");
    Outcome missing = Talvinor({"import", "nowhere.csv"}, list.folder.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "talvinor: nowhere.csv: No such file or directory\n");
    EXPECT_EQ(list.Now(), list.before);
}

TEST(Commands, ImportRefusesAFolderInUse) {
    ListFolder list;
    std::string whyNot;
    // The lock must stay in scope until the end of the test, since both runs below have to meet a
    // folder that is in use.
    auto lock = LockFolder(list.folder.path(), whyNot);
    ASSERT_TRUE(lock) << whyNot;
    Outcome run = Talvinor({"import", FixturePath("sdrpp-export.json")}, list.folder.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "talvinor: TALVINOR is already running in this folder. Nothing was imported.\n");
    EXPECT_EQ(list.Now(), list.before);
    // Export only reads, which a running program's whole-file saves allow.
    EXPECT_EQ(Talvinor({"export", "csv", "-"}, list.folder.path()).status, 0);
}

TEST(Commands, ImportIntoAReadOnlyFolderFails) {
    ListFolder list;
    // Without write permission on the folder no file can be created or renamed in it, even though
    // TALVI.DAT itself keeps its own permissions.
    std::filesystem::permissions(list.folder.path(), std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                                        std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    Outcome run = Talvinor({"import", FixturePath("chirp-minimal.csv")}, list.folder.path());
    // The permission is given back before the checks, so that the temporary folder can be emptied
    // and removed even when one of them fails.
    std::filesystem::permissions(list.folder.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "talvinor: TALVI.DAT: The folder is read-only; nothing was imported\n");
    EXPECT_EQ(list.Now(), list.before);
    // The list is the only file in the folder, so the failed import has left no temporary or lock
    // file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(list.folder.path()), {}), 1);
}

} // namespace
} // namespace talvinor::test
