// Profile files in the program's folder: names, user numbers, loading and saving.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "profile/open_user.h"
#include "tests/support/temp_folder.h"

namespace zelko::profile {
namespace {

using zelko::testing::TempFolder;
using namespace std::chrono;

// A fixed "today" passed to LoadUser keeps loaded results independent of the clock.
constexpr year_month_day kToday{year{2005}, month{3}, day{7}};
// The ';' line lets the save test check that a comment line in the file is kept.
constexpr std::string_view kAnn = "[profile]\r\nname=Ann\r\nweight=150\r\n; my note\r\n";

// The table pins the accepted forms of PersonNumber. An empty name gives 1, "999" gives 999 and
// "ab12345" gives 345. "user1", "user0001", "user-01" and "bob" give −1.
TEST(OpenUser, PersonNumberFromTheBaseName) {
    struct Case {
        const char* name;
        int number;
    } const cases[] = {{"user001", 1},   {"User012", 12}, {"user999", 999}, {"", 1},
                       {"999", 999},     {"userabc", -1}, {"user1", -1},    {"bob", -1},
                       {"user0001", -1}, {"user-01", -1}, {"ab12345", 345}};
    for (const auto& c : cases) EXPECT_EQ(PersonNumber(c.name), c.number) << c.name;
    EXPECT_EQ(ProfileBaseName(7), "user007");
    EXPECT_EQ(ProfileBaseName(123), "user123");
    EXPECT_EQ(ProfileBaseNameOf("/data/user001._zk"), "user001");
    EXPECT_EQ(ProfileBaseNameOf("user001"), "user001");
}

TEST(OpenUser, ResolvesNamesLikeTheOpenCommand) {
    TempFolder dir;
    // Folder setup: two numbered profiles in different cases, one unnumbered, a ".txt" that is no
    // profile, and a profile in a subfolder.
    for (const char* f : {"user012._zk", "User003._ZK", "bob._zk", "user005.txt"}) dir.write(f, "");
    std::filesystem::create_directory(dir.file("other"));
    dir.write("other/user020._zk", "");
    struct Case {
        // Numbers are padded to userNNN, and the file is found whatever its case. An empty name,
        // or a number with no file such as 999, falls back to the first numbered profile by name,
        // so User003 comes before user012. A full path is taken as it stands.
        std::string name;
        std::optional<std::string> path;
    } const cases[] = {
        {"12", dir.file("user012._zk")},  // a number; the file's own case is found
        {"012", dir.file("user012._zk")},
        {"user012", dir.file("user012._zk")},
        {"USER003._zk", dir.file("User003._ZK")},
        {"", dir.file("User003._ZK")},  // first by name that carries a number
        {"999", dir.file("User003._ZK")},
        {"bob._zk", dir.file("bob._zk")},
        {dir.file("other/user020._zk"), dir.file("other/user020._zk")},
        {"5", std::nullopt},  // User005._zk does not exist
        {"user005", std::nullopt},
        {"nosuch._zk", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolveProfilePath(c.name, dir.path()), c.path) << c.name;

    TempFolder empty;
    empty.write("notes._zk", "");
    // A folder whose only profile has no number, or a folder that is missing, resolves to nullopt
    // for an empty name.
    EXPECT_EQ(ResolveProfilePath("", empty.path()), std::nullopt);
    EXPECT_EQ(ResolveProfilePath("", empty.file("missing")), std::nullopt);
}

TEST(OpenUser, LoadReplacesTheRecordOnlyOnSuccess) {
    TempFolder dir;
    dir.write("user001._zk", kAnn);
    dir.write("bob._zk", kAnn);
    // The length 16 is passed explicitly so that the embedded NUL byte stays in the file.
    dir.write("user002._zk", std::string("\0\x01\xFF[profile]\xFE\r\n", 16));
    std::filesystem::create_directory(dir.file("user003._zk"));

    TUserRec rec;
    rec.name = "previous";
    // Every failure leaves rec untouched. Only BadName carries a message, while NoProfile has
    // none, even for a directory at user003.
    struct Case {
        const char* name;
        LoadStatus status;
        bool message;
    } const failures[] = {
        {"7", LoadStatus::NoProfile, false},
        {"bob._zk", LoadStatus::BadName, true},
        {"3", LoadStatus::NoProfile, false},  // a folder is not a profile file
    };
    for (const auto& c : failures) {
        const LoadResult r = LoadUser(c.name, dir.path(), nullptr, kToday, &rec);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(!r.message.empty(), c.message) << c.name;
        EXPECT_EQ(rec.name, "previous") << c.name;
    }

    // Unreadable content still loads and leaves defaults such as weight 180.
    LoadResult r = LoadUser("2", dir.path(), nullptr, kToday, &rec);  // junk loads as defaults
    EXPECT_TRUE(r.loaded());
    EXPECT_EQ(rec.weight, 180);

    r = LoadUser("1", dir.path(), nullptr, kToday, &rec);
    ASSERT_TRUE(r.loaded());
    EXPECT_EQ(r.currentUser, "user001");
    EXPECT_EQ(r.personNumber, 1);
    EXPECT_EQ(r.path, dir.file("user001._zk"));
    EXPECT_EQ(rec.name, "Ann");
    EXPECT_EQ(dir.read("user001._zk"), kAnn);  // loading never writes
}

TEST(OpenUser, SaveKeepsTheFileAndItsComments) {
    TempFolder dir;
    dir.write("user001._zk", kAnn);
    TUserRec rec;
    ASSERT_TRUE(LoadUser("1", dir.path(), nullptr, kToday, &rec).loaded());
    rec.name = "Ann B";
    // SaveUser edits the existing file in place: the name changes and the comment line survives. A
    // single entry in the folder shows that no temporary file is left.
    ASSERT_TRUE(SaveUser(rec, dir.file("user001._zk")).saved);
    const std::string saved = dir.read("user001._zk");
    EXPECT_NE(saved.find("; my note\r\n"), std::string::npos);
    EXPECT_EQ(platform::ReadIniString(dir.file("user001._zk"), "profile", "name", ""), "Ann B");
    EXPECT_EQ(dir.entryCount(), 1u);

    // Saving a new user creates the file.
    ASSERT_TRUE(SaveUser(rec, dir.file("user002._zk")).saved);
    TUserRec back;
    ASSERT_TRUE(LoadUser("2", dir.path(), nullptr, kToday, &back).loaded());
    EXPECT_EQ(back.name, "Ann B");
}

TEST(OpenUser, FailedSavesLeaveTheSavedProfile) {
    TempFolder dir;
    dir.write("user001._zk", kAnn);
    TUserRec rec;
    rec.name = "Changed";

    // A password that scrambling could not give back is refused before writing.
    rec.password = "two words";
    // A password containing a space is refused with its own message before anything is written.
    SaveResult r = SaveUser(rec, dir.file("user001._zk"));
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, kBadPasswordCharactersMessage);
    rec.password.clear();

    // A write that fails midway.
    platform::SetAtomicWriteFaultHookForTesting(
        [](platform::AtomicWriteStep step) { return step == platform::AtomicWriteStep::Write ? ENOSPC : 0; });
    // Writing fails with ENOSPC, and the failure message names the file.
    r = SaveUser(rec, dir.file("user001._zk"));
    platform::SetAtomicWriteFaultHookForTesting(nullptr);
    EXPECT_FALSE(r.saved);
    EXPECT_NE(r.message.find("user001._zk"), std::string::npos);

    // A file that is read-only, and a profile file that could not be read (too large).
    dir.write("user002._zk", kAnn);
    // chmod 0444 makes the file read-only, and the save must fail.
    ASSERT_EQ(::chmod(dir.file("user002._zk").c_str(), 0444), 0);
    EXPECT_FALSE(SaveUser(rec, dir.file("user002._zk")).saved);
    // The name alone fills platform::kMaxReadBytes, so with its header the file is too large to
    // read. SaveUser refuses with a "too large" message rather than rewriting it.
    const std::string big = "[profile]\r\nname=" + std::string(platform::kMaxReadBytes, 'x') + "\r\n";
    dir.write("user003._zk", big);
    r = SaveUser(rec, dir.file("user003._zk"));
    EXPECT_FALSE(r.saved);
    EXPECT_NE(r.message.find("too large"), std::string::npos);

    // All three files keep their original contents. The oversized one also loads as ReadError
    // rather than as defaults.
    EXPECT_EQ(dir.read("user001._zk"), kAnn);
    EXPECT_EQ(dir.read("user002._zk"), kAnn);
    EXPECT_EQ(std::filesystem::file_size(dir.file("user003._zk")), big.size());
    TUserRec untouched;
    EXPECT_EQ(LoadUser("3", dir.path(), nullptr, kToday, &untouched).status, LoadStatus::ReadError);
}

}  // namespace
}  // namespace zelko::profile
