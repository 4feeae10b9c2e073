// File helpers and their OS seam, on real files in a temporary folder: wildcard matching,
// presence, erasing by name and pattern (with its status and reports), unique temporary
// files and free space.
#include "engine/file_helpers.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/errors.h"
#include "engine/os_misc.h"

namespace zelko::engine {
namespace {

namespace fs = std::filesystem;

// Each test gets its own empty folder made by mkdtemp, with the error state reset and exceptions
// raised. An engine report therefore throws EVovuzError unless a test turns halt off.
class FileHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetErrorState();
        SetRaiseExceptions(true);
        // mkdtemp replaces the six X characters in place and creates the folder, so the template
        // must be a writable buffer; std::string::data gives one.
        std::string tmpl = (fs::temp_directory_path() / "zelko-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        // TMPDIR is saved because the UniqueFilename test points it at this folder. TearDown then
        // restores it, or unsets it if it was never set.
        if (const char* tmp = std::getenv("TMPDIR")) m_savedTmpdir = tmp;
    }
    void TearDown() override {
        if (m_savedTmpdir)
            ::setenv("TMPDIR", m_savedTmpdir->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        std::error_code ignored;
        // Write permission comes back before removing, since a test may leave a folder at 0555 and
        // remove_all would then fail. The error_code overloads keep TearDown from throwing.
        fs::permissions(m_dir, fs::perms::owner_all, ignored);
        fs::remove_all(m_dir, ignored);
        ResetErrorState();
    }

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    void Touch(const std::string& name) const { std::ofstream(Path(name)) << "x"; }
    bool Exists(const std::string& name) const { return fs::exists(Path(name)); }

    std::string m_dir;
    std::optional<std::string> m_savedTmpdir;
};

TEST(OsMiscTest, WildcardMatchIgnoresCase) {
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.dbf", "FOODS30.DBF", true},     {"user???._zk", "USER001._ZK", true},
        {"user???._zk", "user01._zk", false}, {"user*._zk", "user._zk", true},
        {"*.dbf", "foods.dbt", false},      {"*.dbf", "dbf", false},
        {"*.*", "README", true},            {"*.*", "a.b.c", true},
        {"diary.*", "diary", true},         {"diary.*", "diaryx", false},
        {"*", "", true},                    {"?", "", false},
        {"*a*b", "xaxb", true},             {"*a*b", "xaxbx", false},
        {"a*a*a", "aaaa", true},            {"abc", "ABC", true},
        {"abc", "abcd", false},             {"TZP*", "tzpAbc123", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST_F(FileHelpersTest, FileFoundByNameAndPattern) {
    Touch("Diary.DBF");
    Touch(".hidden.idx");
    Touch("readonly.txt");
    ::chmod(Path("readonly.txt").c_str(), 0444);
    fs::create_directory(Path("folder.dbf"));
    fs::create_directory(Path("empty"));

    // Exact names are compared with case, while patterns ignore it. Directories never count, even
    // when the name or pattern fits. Hidden files are found by patterns, unlike when erasing.
    const struct {
        std::string name;
        bool found;
    } cases[] = {
        {"Diary.DBF", true},       {"diary.dbf", false},  // names without wildcards are exact
        {"*.dbf", true},           {"?IARY.*", true},     {"*.DBF", true},
        {".hidden*", true},        {"*.idx", true},       {"readonly.txt", true},
        {"folder.dbf", false},     {"folder.*", false},   {"*.xyz", false},
        {"empty/*", false},        {"nothere/*.dbf", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FileFound(Path(c.name)), c.found) << c.name;
    // An empty name finds nothing, and a missing folder in a pattern gives false, not an error.
    EXPECT_FALSE(FileFound(""));
}

TEST_F(FileHelpersTest, EraseFilesByPatternLeavesHiddenFilesAndFolders) {
    for (const char* name : {"a.tmp", "B.TMP", "c.dbf", ".d.tmp"}) Touch(name);
    fs::create_directory(Path("e.tmp"));

    // One pattern erases "a.tmp" and "B.TMP", so matching ignores case. It passes over the hidden
    // ".d.tmp" and the directory "e.tmp".
    EraseFiles(Path("*.tmp"));
    EXPECT_EQ(EngineStatus, 0);
    EXPECT_FALSE(Exists("a.tmp"));
    EXPECT_FALSE(Exists("B.TMP"));
    EXPECT_TRUE(Exists("c.dbf"));
    EXPECT_TRUE(Exists(".d.tmp"));
    EXPECT_TRUE(Exists("e.tmp"));
}

TEST_F(FileHelpersTest, EraseFilesOfAPatternThatMatchesNothingOnlySetsTheStatus) {
    Touch("keep.dbf");
    const struct {
        std::string pattern;
        int status;
    } cases[] = {{Path("*.tmp"), 2}, {Path("missing/*.tmp"), 3}};
    for (const auto& c : cases) {
        EraseFiles(c.pattern);  // raise exceptions is on: a report would throw
        EXPECT_EQ(EngineStatus, c.status) << c.pattern;
        EXPECT_EQ(LastErrorCode(), 0) << c.pattern;
    }
    EXPECT_TRUE(Exists("keep.dbf"));
}

TEST_F(FileHelpersTest, EraseFilesOfOneFile) {
    Touch("one.dbf");
    EraseFiles(Path("one.dbf"));
    EXPECT_EQ(EngineStatus, 0);
    EXPECT_FALSE(Exists("one.dbf"));

    // A missing file is reported.
    try {
        // A plain name that is absent is reported as error 2, which throws here because exceptions
        // are raised.
        EraseFiles(Path("one.dbf"));
        ADD_FAILURE() << "no error reported";
    } catch (const EVovuzError& e) {
        EXPECT_EQ(std::string(e.what()), "Error # 2 (File not found)\r\nError erasing " + Path("one.dbf"));
    }

    // With halt on error off the caller reads the status; a folder cannot be erased as a file.
    ResetErrorState();
    fs::create_directory(Path("folder"));
    // While the guard lives, the failure leaves status 5 without throwing, and the directory
    // survives.
    HaltOffGuard guard;
    EraseFiles(Path("folder"));
    EXPECT_EQ(EngineStatus, 5);
    EXPECT_TRUE(Exists("folder"));
}

// Makes a file impossible to erase: a read-only folder for ordinary users, the immutable flag
// for root (who may erase in read-only folders). False when neither works here.
bool ProtectFromErasing(const std::string& dir, const std::string& file) {
    // Without root, a folder at 0555 stops unlink of any file in it, so one chmod protects every
    // file there.
    if (::geteuid() != 0) return ::chmod(dir.c_str(), 0555) == 0;
    int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // Root ignores folder permissions, so the immutable flag is set per file. Failure of either
    // ioctl makes the result false.
    flags |= FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

// Undoes both kinds of protection, so that TearDown's remove_all can delete the file and folder.
void Unprotect(const std::string& dir, const std::string& file) {
    ::chmod(dir.c_str(), 0755);
    int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
}

TEST_F(FileHelpersTest, EraseFilesCountsTheFilesItCouldNotErase) {
    fs::create_directory(Path("locked"));
    std::string locked = Path("locked");
    std::ofstream(locked + "/x1.tmp") << "x";
    std::ofstream(locked + "/x2.tmp") << "x";
    bool protectedNow = ProtectFromErasing(locked, locked + "/x1.tmp");
    // Root must flag the second file too, while for others the folder's chmod already covers it.
    if (protectedNow && ::geteuid() == 0) protectedNow = ProtectFromErasing(locked, locked + "/x2.tmp");
    if (!protectedNow) {
        // A partial protection is undone before skipping, or the leftover flag would block
        // TearDown.
        Unprotect(locked, locked + "/x1.tmp");
        GTEST_SKIP() << "cannot make a file impossible to erase here";
    }

    {
        HaltOffGuard guard;
        // The upper-case pattern still matches "x1.tmp" and "x2.tmp"; both erasures fail, giving
        // the count of 2 below.
        EraseFiles(locked + "/X*.TMP");
    }
    EXPECT_EQ(EngineStatus, 5);
    // A pattern failure is reported once, with the number of files left and the pattern as given.
    EXPECT_EQ(LastErrorText(), "Error # 5 (File access denied)\r\nCould not erase 2 files like " + locked + "/X*.TMP");
    Unprotect(locked, locked + "/x1.tmp");
    Unprotect(locked, locked + "/x2.tmp");
    EXPECT_TRUE(fs::exists(locked + "/x1.tmp"));
}

TEST_F(FileHelpersTest, UniqueFilenameCreatesAnEmptyFileInTheTemporaryFolder) {
    ::setenv("TMPDIR", (m_dir + "/").c_str(), 1);
    std::string first = UniqueFilename();
    std::string second = UniqueFilename();
    EXPECT_EQ(EngineStatus, 0);
    EXPECT_NE(first, second);
    for (const std::string& name : {first, second}) {
        EXPECT_EQ(name.rfind(m_dir + "/TZP", 0), 0u) << name;
        EXPECT_TRUE(fs::is_regular_file(name)) << name;
        // The file is created empty, which reserves the name for the caller.
        EXPECT_EQ(fs::file_size(name), 0u) << name;
    }

    ::setenv("TMPDIR", Path("missing").c_str(), 1);
    try {
        UniqueFilename();
        ADD_FAILURE() << "no error reported";
    } catch (const EVovuzError& e) {
        EXPECT_EQ(std::string(e.what()), "Error # 2 (File not found)\r\nError requesting unique file name [UniqueFilename]");
    }
    ResetErrorState();
    HaltOffGuard guard;
    // With halt off, the failure returns an empty name and leaves status 2.
    EXPECT_EQ(UniqueFilename(), "");
    EXPECT_EQ(EngineStatus, 2);
}

TEST_F(FileHelpersTest, DiskFreeKB) {
    // 2147483647 is the largest signed 32-bit value. Every result is at most this, and a place
    // whose free space cannot be read returns exactly it.
    constexpr std::int64_t kUnknown = 2147483647;
    std::int64_t here = DiskFreeKB(m_dir);
    EXPECT_GT(here, 0);
    EXPECT_LE(here, kUnknown);
    EXPECT_GT(DiskFreeKB(""), 0);
    EXPECT_GT(DiskFreeKB(0), 0);
    EXPECT_EQ(DiskFreeKB(3), kUnknown);
    // A missing folder is not an error; it yields the unknown value.
    EXPECT_EQ(DiskFreeKB(Path("missing/folder")), kUnknown);
}

}  // namespace
}  // namespace zelko::engine
