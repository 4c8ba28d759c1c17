// The back-up copy carried out by the real mtools on a floppy image, and by a stand-in that
// says what it is told to.

#include "app/BackupCopy.h"

#include "console/TerminalCharset.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace talvinor {
namespace {

// A floppy image as drive A:, the data folder as the current folder.
class BackUpCopy : public testing::Test {
protected:
    // Builds the image and its configuration first and changes the current folder last, so that
    // the tests can name the data files without a path.
    void SetUp() override {
        image_ = (floppy_ / "floppy.img").string();
        // This configuration defines drive a: alone; the test of drive B: rests on that.
        test::WriteBytes(floppy_ / "mtoolsrc", "drive a: file=\"" + image_ + "\"\n");
        Keep("MTOOLSRC", (floppy_ / "mtoolsrc").string());
        // The image is named by its path with -i, so formatting it does not depend on the drive
        // letter being set up.
        std::string format = "mformat -C -f 1440 -i '" + image_ + "' :: >/dev/null 2>&1";
        ASSERT_EQ(std::system(format.c_str()), 0) << "mtools is needed";
        oldFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(data_.path());
    }
    void TearDown() override {
        // The folder is left before data_ is destroyed, which happens only after TearDown.
        std::filesystem::current_path(oldFolder_);
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    // Notes the old value for TearDown before it sets the new one. An unset variable is kept as
    // nullopt, which tells it from one that is set but empty.
    void Keep(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied into a string at once, because setenv may invalidate the pointer
        // that getenv gave.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }
    // A file of the floppy, read back through mtools.
    std::string OnFloppy(const std::string& name) {
        // The copy goes into the floppy's folder, not the current one, so reading back cannot
        // overwrite the source file of the same name.
        auto copy = floppy_ / ("back-" + name);
        // With -n mcopy overwrites an earlier read-back without asking, which a test needs when it
        // reads the same file twice.
        std::string command =
            "mcopy -n -i '" + image_ + "' ::" + name + " '" + copy.string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) return "(missing)";
        return test::ReadBytes(copy);
    }

    test::TempFolder data_, floppy_;
    std::string image_;
    std::filesystem::path oldFolder_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(BackUpCopy, BothFilesArriveWholeAndACopyOverwrites) {
    std::string entries(46 * 3, '\0');
    // The pattern runs through control bytes, such as 0 at index 0, 10 at index 38 (266 - 256) and
    // 13 at index 75 (525 - 512), so a copy that translated line ends would show.
    for (size_t i = 0; i < entries.size(); ++i) entries[i] = static_cast<char>(i * 7);
    std::string settings(280, '\x1a');
    test::WriteBytes("TALVI.DAT", entries);
    test::WriteBytes("TALVINOR.DAT", settings);
    test::WriteBytes("OTHER.DAT", "not part of the back-up");
    // The star may stand for nothing, so the pattern takes in both TALVI.DAT and TALVINOR.DAT but
    // not OTHER.DAT.
    CommandOutcome outcome = CarryOutCommand("copy TALVI*.DAT A:");
    EXPECT_EQ(outcome.output, "");
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_EQ(OnFloppy("TALVI.DAT"), entries);
    EXPECT_EQ(OnFloppy("TALVINOR.DAT"), settings);
    EXPECT_EQ(OnFloppy("OTHER.DAT"), "(missing)");

    // The next back-up replaces the old one without asking (the copy reads no input).
    test::WriteBytes("TALVI.DAT", entries.substr(0, 46));
    outcome = CarryOutCommand("copy TALVI*.DAT A:");
    EXPECT_EQ(outcome.output, "");
    EXPECT_TRUE(outcome.succeeded);
    // The file shrinks from 138 bytes to 46, so a tail left from the first copy would fail the
    // comparison.
    EXPECT_EQ(OnFloppy("TALVI.DAT"), entries.substr(0, 46));
}

TEST_F(BackUpCopy, ADriveMtoolsDoesNotKnowGivesMtoolsOwnMessageAndFails) {
    test::WriteBytes("TALVI.DAT", std::string(46, 'x'));
    const CommandOutcome outcome = CarryOutCommand("copy TALVI*.DAT B:");
    EXPECT_FALSE(outcome.succeeded);
    const std::string& output = outcome.output;
    // Only the drive's name is looked for, as the wording belongs to mtools. The cast below lets
    // letters above 127 pass where char is signed.
    EXPECT_NE(output.find("B:"), std::string::npos) << output;
    for (char c : output) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 32) << int(c);
}

TEST_F(BackUpCopy, AnyOtherCommandIsRefusedAndRunsNothing) {
    test::WriteBytes("TALVI.DAT", std::string(46, 'x'));
    // The list holds another command, other files, another drive, commands joined on or nested in
    // the right one, and no command at all.
    for (const char* command : {"del TALVI*.DAT", "copy TALVI*.DAT A: & del TALVI.DAT",
                                "copy *.* A:", "copy TALVI*.DAT C:", "copy TALVI*.DAT A:;touch pwned",
                                "copy TALVI*.DAT $(touch pwned)", ""}) {
        const CommandOutcome outcome = CarryOutCommand(command);
        EXPECT_NE(outcome.output.find("only its back-up copy"), std::string::npos) << command << ": " << outcome.output;
        EXPECT_FALSE(outcome.succeeded) << command;
    }
    EXPECT_EQ(OnFloppy("TALVI.DAT"), "(missing)");
    // A command that ran in spite of the refusal would show here: del would take TALVI.DAT away
    // and touch would leave a file in the current folder.
    EXPECT_TRUE(std::filesystem::exists("TALVI.DAT"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(BackUpCopy, PlainMessagesAndAFailureWhenThereIsNothingToCopyOrNoMtools) {
    CommandOutcome outcome = CarryOutCommand("copy TALVI*.DAT A:");
    EXPECT_EQ(outcome.output, "No file matches TALVI*.DAT.\n");
    EXPECT_FALSE(outcome.succeeded);
    // With a file to copy in place, the next call gets as far as needing mcopy.
    test::WriteBytes("TALVI.DAT", std::string(46, 'x'));
    Keep("PATH", data_.path().string()); // a PATH without mcopy on it
    outcome = CarryOutCommand("copy TALVI*.DAT A:");
    EXPECT_EQ(outcome.output, "The back-up copy needs mcopy (from mtools), which is not installed.\n");
    EXPECT_FALSE(outcome.succeeded);
}

// mcopy speaks the locale's code set, as the terminal does: its words reach the screen as the
// code page's letters either way.
TEST_F(BackUpCopy, TheCopysMessagesAreReadInTheLocalesCodeSet) {
    test::WriteBytes("TALVI.DAT", std::string(46, 'x'));
    test::TempFolder tools;
    test::WriteBytes(tools / "mcopy", "#!/bin/sh\nprintf '%b' \"$TALKS\"\nexit 1\n");
    std::filesystem::permissions(tools / "mcopy", std::filesystem::perms::owner_all);
    Keep("PATH", tools.path().string());

    // Octal 351 is byte 0xE9, the e acute of ISO-8859-1, which code page 437 has at 0x82.
    Keep("TALKS", "Caf\\0351 pleine\\n");
    UseTerminalCharset(BuildTerminalCharset("ISO-8859-1", {}));
    CommandOutcome outcome = CarryOutCommand("copy TALVI*.DAT A:");
    EXPECT_EQ(outcome.output, "Caf\x82 pleine\n");
    EXPECT_FALSE(outcome.succeeded);

    // The same letter in UTF-8 is the two bytes 0xC3 0xA9, and they must come out as the single
    // byte 0x82.
    Keep("TALKS", "Caf\\0303\\0251 pleine\\n");
    UseTerminalCharset(BuildTerminalCharset("UTF-8", {}));
    outcome = CarryOutCommand("copy TALVI*.DAT A:");
    EXPECT_EQ(outcome.output, "Caf\x82 pleine\n");
}

} // namespace
} // namespace talvinor
