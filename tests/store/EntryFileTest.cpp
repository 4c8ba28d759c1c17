#include "store/EntryFile.h"

#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace talvinor {
namespace {

using test::FakeProgram;
using test::ReadBytes;
using test::WriteBytes;
namespace fs = std::filesystem;

const std::string FortyTwo = "Airport tower, runway 27 left, ground ctl.";

// Written by hand, byte by byte, to hold the program to the file format.
std::string RecordBytes(const std::string& frequencyBytes, const std::string& description) {
    return frequencyBytes + description + std::string(42 - description.size(), ' ');
}

TEST(EntryFile, RecordsAreWrittenByteForByteAndReadBack) {
    FakeProgram f;
    ASSERT_EQ(FortyTwo.size(), 42u);
    f.program.EntryTable = {MakeEntry(146.52f, FortyTwo), MakeEntry(0.5f, "Marine 16!")};
    ASSERT_FALSE(SaveEntries(f.program.EntriesPath(), f.program.EntryTable));

    // 146.52 is 0x4312851F and 0.5 is 0x3F000000, little-endian; the ten-character description
    // is followed by 32 blanks, the 42-character one by nothing.
    std::string expected = RecordBytes(std::string("\x1f\x85\x12\x43", 4), FortyTwo) +
                           RecordBytes(std::string("\x00\x00\x00\x3f", 4), "Marine 16!");
    ASSERT_EQ(expected.size(), 92u);
    EXPECT_EQ(ReadBytes(f.program.EntriesPath()), expected);

    FakeProgram g;
    WriteBytes(g.program.EntriesPath(), expected);
    ASSERT_FALSE(LoadEntries(g.program.EntriesPath(), g.program.EntryTable));
    ASSERT_EQ(g.program.EntryCount(), 2);
    EXPECT_EQ(float{g.program.EntryTable[0].Frequency}, 146.52f);
    EXPECT_EQ(DescriptionText(g.program.EntryTable[0]), FortyTwo);
    EXPECT_EQ(float{g.program.EntryTable[1].Frequency}, 0.5f);
    EXPECT_EQ(DescriptionText(g.program.EntryTable[1]), "Marine 16!" + std::string(32, ' '));
}

TEST(EntryFile, MissingFileIsCreatedEmpty) {
    FakeProgram f;
    f.program.EntryTable = {MakeEntry(1.0f, "left over")};
    ASSERT_FALSE(LoadEntries(f.program.EntriesPath(), f.program.EntryTable));
    EXPECT_EQ(f.program.EntryCount(), 0);
    ASSERT_TRUE(fs::is_regular_file(f.program.EntriesPath()));
    EXPECT_EQ(fs::file_size(f.program.EntriesPath()), 0u);
}

// An odd length counts as the nearest whole number of records, a half record to the even count;
// the bytes a counted last record lacks are zero.
TEST(EntryFile, OddLengthsRoundToTheNearestRecord) {
    const struct {
        size_t length;
        int count;
    } cases[] = {
        {1, 0},
        {22, 0},
        {23, 0},
        {24, 1},
        {45, 1},
        {46, 1},
        {68, 1},
        {69, 2},
        {70, 2},
        {115, 2},
        {116, 3},
        {161, 4}, // 3.5 records: to the even 4
        {46 * 10 + 24, 11},
        {46 * 10 + 22, 10},
        {46 * 11 + 23, 12},
        {46 * 12 + 23, 12},
    };
    for (const auto& c : cases) {
        FakeProgram f;
        WriteBytes(f.program.EntriesPath(), std::string(c.length, '\xab'));
        ASSERT_FALSE(LoadEntries(f.program.EntriesPath(), f.program.EntryTable));
        ASSERT_EQ(f.program.EntryCount(), c.count) << "length " << c.length;

        // Every byte in the file is 0xAB; every byte the table has beyond it is zero.
        const std::string bytes = test::RecordBytes(f.program.EntryTable);
        for (size_t i = 0; i < bytes.size(); ++i)
            ASSERT_EQ(bytes[i], i < c.length ? '\xab' : '\0') << "length " << c.length << ", byte " << i;
    }
}

TEST(EntryFile, SaveWritesExactlyTheTable) {
    FakeProgram f;
    WriteBytes(f.program.EntriesPath(), std::string(46 * 5 + 7, 'x'));
    f.program.EntryTable = {MakeEntry(3.5f, "one"), MakeEntry(7.25f, "two")};
    ASSERT_FALSE(SaveEntries(f.program.EntriesPath(), f.program.EntryTable));
    std::string bytes = ReadBytes(f.program.EntriesPath());
    ASSERT_EQ(bytes.size(), 92u);
    EXPECT_EQ(bytes.substr(50, 3), "two");

    // The entry added after the last one was deleted makes the file again, with one record.
    f.program.EntryTable.clear();
    ASSERT_FALSE(SaveEntries(f.program.EntriesPath(), f.program.EntryTable));
    EXPECT_FALSE(fs::exists(f.program.EntriesPath()));
    ASSERT_FALSE(SaveEntries(f.program.EntriesPath(), f.program.EntryTable)) << "a missing file is already removed";
    f.program.EntryTable = {MakeEntry(1.0f, "again")};
    ASSERT_FALSE(SaveEntries(f.program.EntriesPath(), f.program.EntryTable));
    EXPECT_EQ(fs::file_size(f.program.EntriesPath()), 46u);
    EXPECT_EQ(fs::directory_iterator(f.folder.path())->path().filename(), "TALVI.DAT")
        << "nothing but the file is left in the folder";
}

TEST(EntryFile, FailuresNameTheFileAndKeepItWhole) {
    FakeProgram f;
    fs::create_directory(f.program.EntriesPath());
    auto error = LoadEntries(f.program.EntriesPath(), f.program.EntryTable);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->file, "TALVI.DAT");
    EXPECT_FALSE(error->reason.empty());
    fs::remove(f.program.EntriesPath());

    // A read-only file is neither replaced nor removed, and the table stays as it is.
    std::string old = RecordBytes(std::string(4, '\0'), "old");
    WriteBytes(f.program.EntriesPath(), old);
    fs::permissions(f.program.EntriesPath(), fs::perms::owner_read | fs::perms::group_read);
    f.program.EntryTable = {MakeEntry(2.0f, "new")};
    error = SaveEntries(f.program.EntriesPath(), f.program.EntryTable);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message(), "TALVI.DAT: The file is read-only");
    EXPECT_EQ(f.program.EntryCount(), 1);
    f.program.EntryTable.clear();
    EXPECT_TRUE(SaveEntries(f.program.EntriesPath(), f.program.EntryTable));
    EXPECT_EQ(ReadBytes(f.program.EntriesPath()), old);
}

} // namespace
} // namespace talvinor
