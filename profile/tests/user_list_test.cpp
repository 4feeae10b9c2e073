// The user list of the Open User window, built from the profile files of a real folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "profile/open_user.h"
#include "tests/support/temp_folder.h"

namespace zelko::profile {
namespace {

using zelko::testing::TempFolder;

// Checks that each listed path is the folder plus "/" and a file name, then pairs that file name
// with the listed name, in list order.
std::vector<std::pair<std::string, std::string>> FilesAndNames(const TempFolder& dir) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const UserListEntry& e : BuildUserList(dir.path())) {
        EXPECT_EQ(e.path.rfind(dir.path() + "/", 0), 0u) << e.path;
        out.emplace_back(e.path.substr(dir.path().size() + 1), e.name);
    }
    return out;
}

// Only files named user... with a ._zk ending in any case are listed; a number after "user" is not
// required. Order ignores case, so USER001 sorts before user002. The name comes only from
// [profile], so user004, whose name sits under [other], gets an empty name.
TEST(UserList, EveryUserFileSortedWithoutRegardToCase) {
    TempFolder dir;
    dir.write("User010._zk", "[profile]\r\nname=Ten\r\n");
    dir.write("user002._ZK", "[PROFILE]\r\nNAME=Two\r\n");
    dir.write("USER001._zk", "[profile]\r\nname=Ann\r\n");
    dir.write("user003._zk", "[profile]\r\nname=Ann\r\n");  // two users of one name: two lines
    dir.write("user004._zk", "[profile]\r\nweight=150\r\n[other]\r\nname=not this\r\n");
    dir.write("userx._zk", "[profile]\r\nname=no number\r\n");
    dir.write("other._zk", "[profile]\r\nname=Other\r\n");
    dir.write("user005.txt", "[profile]\r\nname=Text\r\n");
    dir.write("user006._zk.bak", "[profile]\r\nname=Backup\r\n");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"USER001._zk", "Ann"}, {"user002._ZK", "Two"}, {"user003._zk", "Ann"},
        {"user004._zk", ""},    {"User010._zk", "Ten"}, {"userx._zk", "no number"},
    };
    EXPECT_EQ(FilesAndNames(dir), expected);

    // Rebuilt at every call: files added and removed since are seen.
    dir.write("user007._zk", "[profile]\r\nname=Seven\r\n");
    std::filesystem::remove(dir.file("User010._zk"));
    // user007 now sits fifth, between user004 and userx.
    const auto again = FilesAndNames(dir);
    ASSERT_EQ(again.size(), 6u);
    EXPECT_EQ(again[4], std::make_pair(std::string("user007._zk"), std::string("Seven")));

    TempFolder empty;
    EXPECT_TRUE(BuildUserList(empty.path()).empty());
    // A folder that does not exist also gives an empty list rather than failing.
    EXPECT_TRUE(BuildUserList(empty.file("gone")).empty());
}

TEST(UserList, DamagedAndStrangeFilesAreListedAsFarAsTheyRead) {
    TempFolder dir;
    std::string junk;
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131 + 7) & 0xFF);
    dir.write("user001._zk", junk);
    std::string big = "[profile]\r\nname=Big\r\n";
    // The 'z' padding follows the name line, making the file 10 MiB yet still readable; only the
    // first three letters of the name are checked.
    big.resize(10u * 1024u * 1024u, 'z');
    dir.write("user002._zk", big);
    // Too large to read: listed without a name, so that opening it can say why it fails.
    dir.write("user003._zk", "");
    std::filesystem::resize_file(dir.file("user003._zk"), platform::kMaxReadBytes + 1);
    std::filesystem::create_directory(dir.file("user004._zk"));
    // A folder and a symlink to nothing are left out, while a symlink to a real file is read
    // through.
    std::filesystem::create_symlink(dir.file("nowhere"), dir.file("user005._zk"));
    dir.write("target", "[profile]\r\nname=Linked\r\n");
    std::filesystem::create_symlink(dir.file("target"), dir.file("user006._zk"));
    // Names keep tabs, control bytes, =, brackets, semicolons, 300 characters and an inner NUL
    // exactly as written. The byte-order mark and LF-only endings are read, and outer quotes are
    // removed while the blanks inside them are kept.
    dir.write("user007._zk", std::string("[profile]\r\nname=tab\there\x01\x7f\r\n", 28));
    dir.write("user008._zk", "[profile]\r\nname=a=b [x] ; c\r\n");
    dir.write("user009._zk", "[profile]\r\nname=" + std::string(300, 'n') + "\r\n");
    dir.write("user010._zk", std::string("[profile]\r\nname=nul\0inside\r\n", 28));
    dir.write("user011._zk", "\xEF\xBB\xBF[profile]\nname=\"  quoted  \"\n");
    // Unreadable (root reads it anyway; either way it is listed).
    dir.write("user012._zk", "[profile]\r\nname=Locked\r\n");
    ASSERT_EQ(::chmod(dir.file("user012._zk").c_str(), 0), 0);
    // Root can read a file with no permissions, so the expected name depends on who runs the test.
    const bool root = ::geteuid() == 0;

    const auto list = FilesAndNames(dir);
    std::vector<std::string> files;
    for (const auto& [file, name] : list) files.push_back(file);
    const std::vector<std::string> expectedFiles = {
        "user001._zk", "user002._zk", "user003._zk", "user006._zk", "user007._zk",
        "user008._zk", "user009._zk", "user010._zk", "user011._zk", "user012._zk"};
    // Only the directory user004 and the dangling symlink user005 are missing from the list.
    ASSERT_EQ(files, expectedFiles);
    EXPECT_EQ(list[0].second, "");
    EXPECT_EQ(list[1].second.substr(0, 3), "Big");
    EXPECT_EQ(list[2].second, "");
    EXPECT_EQ(list[3].second, "Linked");
    EXPECT_EQ(list[4].second, std::string("tab\there\x01\x7f"));
    EXPECT_EQ(list[5].second, "a=b [x] ; c");
    EXPECT_EQ(list[6].second, std::string(300, 'n'));
    EXPECT_EQ(list[7].second, std::string("nul\0inside", 10));
    EXPECT_EQ(list[8].second, "  quoted  ");
    EXPECT_EQ(list[9].second, root ? "Locked" : "");
}

// All 1200 files are listed, and because every number has four digits, case-blind name order
// matches number order, from u0 to u1199.
TEST(UserList, HasNoCap) {
    TempFolder dir;
    for (int n = 0; n < 1200; ++n) {
        dir.write("user" + std::to_string(1000 + n) + "._zk",
                  "[profile]\r\nname=u" + std::to_string(n) + "\r\n");
    }
    const std::vector<UserListEntry> list = BuildUserList(dir.path());
    ASSERT_EQ(list.size(), 1200u);
    EXPECT_EQ(list.front().name, "u0");
    EXPECT_EQ(list.back().name, "u1199");
}

}  // namespace
}  // namespace zelko::profile
