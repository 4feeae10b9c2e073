// INI files on disk: missing files, unreadable paths, read-only files and failed saves that
// must leave the old file as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "tests/support/temp_folder.h"

namespace zelko::platform {
namespace {

using testing::TempFolder;

// The comment line and CRLF endings make any rewrite of the file visible when the bytes are
// compared after a failed write.
constexpr std::string_view kSaved = "; keep me\r\n[profile]\r\nname=Ann\r\n";

// The one-call functions on a missing file return their defaults, and an erase on it succeeds
// without creating the file.
TEST(IniFiles, OneCallFunctionsReadAndWriteFiles) {
    TempFolder dir;
    const std::string path = dir.file("user001._zk");
    EXPECT_EQ(ReadIniString(path, "profile", "name", "none"), "none");  // no file: default
    EXPECT_EQ(ReadIniInt(path, "profile", "age", -1), -1);
    EXPECT_TRUE(EraseIniKey(path, "profile", "name").ok());             // nothing to erase
    EXPECT_FALSE(dir.exists("user001._zk"));

    ASSERT_TRUE(WriteIniString(path, "profile", "name", "Ann").ok());
    ASSERT_TRUE(WriteIniString(path, "Profile", "AGE", "44").ok());
    ASSERT_TRUE(WriteIniString(path, "goal", "target", "150").ok());
    // Names are matched without regard to case: "Profile" writes into the existing "profile", and
    // a new key keeps the spelling it was written with ("AGE"). A new section is preceded by a
    // blank line, and every line ends in CRLF.
    EXPECT_EQ(dir.read("user001._zk"), "[profile]\r\nname=Ann\r\nAGE=44\r\n\r\n[goal]\r\ntarget=150\r\n");
    EXPECT_EQ(ReadIniInt(path, "PROFILE", "age", -1), 44);
    EXPECT_EQ(IniSectionNames(path), (std::vector<std::string>{"profile", "goal"}));
    EXPECT_EQ(IniKeyNames(path, "profile"), (std::vector<std::string>{"name", "AGE"}));

    // "age" erases the key stored as "AGE".
    ASSERT_TRUE(EraseIniKey(path, "profile", "age").ok());
    ASSERT_TRUE(EraseIniSection(path, "GOAL").ok());
    EXPECT_EQ(dir.read("user001._zk"), "[profile]\r\nname=Ann\r\n\r\n");
    EXPECT_EQ(dir.entryCount(), 1u);  // no temporary file left beside it
}

// The document is parsed once and then reused for every failing load. The empty sectionNames check
// after each load shows that a failed load also clears what the document held before.
TEST(IniFiles, LoadReportsWhyAFileCannotBeRead) {
    TempFolder dir;
    dir.write("plain", "x");
    IniFile doc = IniFile::Parse("[s]\nk=1\n");
    struct Case {
        std::string path;
        IoStatus status;
    } const cases[] = {
        {dir.file("missing.ini"), IoStatus::NotFound},
        {dir.file("nofolder/x.ini"), IoStatus::NotFound},
        {dir.file("plain/x.ini"), IoStatus::NotFound},  // a file used as a folder
        {dir.path(), IoStatus::IoError},                 // a folder used as a file
        {"", IoStatus::InvalidArgument},
    };
    for (const auto& c : cases) {
        const IoResult r = doc.load(c.path);
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_FALSE(r.message.empty()) << c.path;
        EXPECT_TRUE(doc.sectionNames().empty()) << c.path;  // never a half-loaded document
    }
}

// The limit is inclusive: 5000 bytes are refused under 4096 but accepted at exactly 5000. On
// refusal the output string is cleared, so "stale" becomes empty.
TEST(IniFiles, TooLargeFilesAreRefused) {
    TempFolder dir;
    dir.write("big.ini", std::string(5000, 'x'));
    std::string contents = "stale";
    EXPECT_EQ(ReadWholeFile(dir.file("big.ini"), &contents, 4096).status, IoStatus::TooLarge);
    EXPECT_TRUE(contents.empty());
    EXPECT_TRUE(ReadWholeFile(dir.file("big.ini"), &contents, 5000).ok());
    EXPECT_EQ(contents.size(), 5000u);
}

// The path is a folder, so loading it fails, and the write stops before any save could replace the
// folder.
TEST(IniFiles, AFileThatCannotBeReadIsNeverReplaced) {
    TempFolder dir;
    std::filesystem::create_directory(dir.file("folder.ini"));
    const IoResult r = WriteIniString(dir.file("folder.ini"), "s", "k", "v");
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder.ini")));
}

// With mode 0444 the write reports ReadOnly rather than AccessDenied, and the file keeps its
// bytes.
TEST(IniFiles, ReadOnlyFileIsKept) {
    TempFolder dir;
    dir.write("ro.ini", kSaved);
    ASSERT_EQ(::chmod(dir.file("ro.ini").c_str(), 0444), 0);
    const IoResult r = WriteIniString(dir.file("ro.ini"), "profile", "name", "Bob");
    EXPECT_EQ(r.status, IoStatus::ReadOnly);
    EXPECT_NE(r.message.find("read-only"), std::string::npos);
    EXPECT_EQ(dir.read("ro.ini"), kSaved);
}

// Root ignores permission bits, so for root the temp-file step is made to fail with EACCES
// instead. Mode 0755 is restored before the expectations so the folder can be removed afterwards.
TEST(IniFiles, ReadOnlyFolderGivesAClearError) {
    TempFolder dir;
    dir.write("user.ini", kSaved);
    // Root writes into read-only folders, so there the refusal of the system is simulated.
    const bool root = ::geteuid() == 0;
    if (root) {
        SetAtomicWriteFaultHookForTesting([](AtomicWriteStep step) { return step == AtomicWriteStep::CreateTemp ? EACCES : 0; });
    } else {
        ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    }
    const IoResult r = WriteIniString(dir.file("user.ini"), "profile", "name", "Bob");
    SetAtomicWriteFaultHookForTesting(nullptr);
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(r.status, IoStatus::AccessDenied);
    EXPECT_NE(r.message.find("user.ini"), std::string::npos);
    EXPECT_EQ(dir.read("user.ini"), kSaved);
}

// Saving through a symlink rewrites the target: the link stays a link, and the target keeps its
// mode 0640.
TEST(IniFiles, SaveKeepsPermissionsAndFollowsLinks) {
    TempFolder dir;
    dir.write("real.ini", kSaved);
    ASSERT_EQ(::chmod(dir.file("real.ini").c_str(), 0640), 0);
    std::filesystem::create_symlink("real.ini", dir.file("link.ini"));
    ASSERT_TRUE(WriteIniString(dir.file("link.ini"), "profile", "name", "Bob").ok());
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.ini")));
    EXPECT_EQ(ReadIniString(dir.file("real.ini"), "profile", "name", ""), "Bob");
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("real.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// TearDown also resets the hook when a test stops early, so no fault leaks into later tests.
class FailedSave : public ::testing::TestWithParam<AtomicWriteStep> {
protected:
    void TearDown() override { SetAtomicWriteFaultHookForTesting(nullptr); }
};

// Each of the four write steps in turn fails with ENOSPC. Every time the result must be DiskFull
// naming the file, the old bytes must stay, and no temporary file may remain.
TEST_P(FailedSave, LeavesTheOldFileAndNoTemporaryFile) {
    TempFolder dir;
    dir.write("user001._zk", kSaved);
    const AtomicWriteStep failing = GetParam();
    SetAtomicWriteFaultHookForTesting([failing](AtomicWriteStep step) { return step == failing ? ENOSPC : 0; });
    const IoResult r = WriteIniString(dir.file("user001._zk"), "profile", "name", "Bob");
    SetAtomicWriteFaultHookForTesting(nullptr);
    EXPECT_EQ(r.status, IoStatus::DiskFull);
    EXPECT_NE(r.message.find("user001._zk"), std::string::npos);
    EXPECT_EQ(dir.read("user001._zk"), kSaved);
    EXPECT_EQ(dir.entryCount(), 1u);
}

// Gives each instance a readable name, for example
// "EveryStep/FailedSave.LeavesTheOldFileAndNoTemporaryFile/Rename".
std::string StepName(const ::testing::TestParamInfo<AtomicWriteStep>& info) {
    switch (info.param) {
        case AtomicWriteStep::CreateTemp: return "CreateTemp";
        case AtomicWriteStep::Write: return "Write";
        case AtomicWriteStep::Sync: return "Sync";
        case AtomicWriteStep::Rename: return "Rename";
    }
    // Covers a value outside the four enumerators, since the switch returns only for those.
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(EveryStep, FailedSave,
                         ::testing::Values(AtomicWriteStep::CreateTemp, AtomicWriteStep::Write,
                                           AtomicWriteStep::Sync, AtomicWriteStep::Rename),
                         StepName);

}  // namespace
}  // namespace zelko::platform
