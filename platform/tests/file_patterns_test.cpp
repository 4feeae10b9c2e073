// File-name patterns, folder listings and case-insensitive names.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_patterns.h"
#include "tests/support/temp_folder.h"
#include "platform/text_case.h"

namespace zelko::platform {
namespace {

// '*' matches any run of characters, the empty one included, and '?' matches exactly one. Matching
// ignores case and must cover the whole name, so "user001._zk.bak" fails. "*.*" still matches
// "README", which has no dot. The long 'a' case must finish quickly even though it cannot match.
TEST(FilePatterns, MatchLikeAWindowsDirectorySearch) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    } const cases[] = {
        {"user001._zk", "user*._zk", true},  {"USER001._ZK", "user*._zk", true},
        {"user._zk", "user*._zk", true},     {"user001._zk.bak", "user*._zk", false},
        {"xuser001._zk", "user*._zk", false}, {"bob._zk", "*._zk", true},
        {"soup.RCP", "*.rcp", true},         {"soup.rcp2", "*.rcp", false},
        {"a.b.rcp", "*.rcp", true},          {"README", "*.*", true},
        {"x", "*", true},                    {"ab", "a?", true},
        {"a", "a?", false},                  {"caf\xC9.txt", "CAF\xE9*", true},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},  // no blow-up
        {"", "*", true},                     {"", "?", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesFilePattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
    }
}

// Folding covers Windows-1252 letters above 0x7F as well. "usera" sorts before "user_" because the
// upper-case forms compare 'A' (0x41) with '_' (0x5F); in lower case 'a' (0x61) would sort after
// it. "ABC" and "abc" still differ, so two spellings never compare equal.
TEST(FilePatterns, CaseFoldingOfWindows1252) {
    EXPECT_TRUE(EqualNoCase("\xC9\x8A\x9F", "\xE9\x9A\xFF"));  // É Š Ÿ
    EXPECT_FALSE(EqualNoCase("\xD7", "\xF7"));                  // × and ÷ are not letters
    EXPECT_EQ(ToLowerCp1252("ABC\xC0"), "abc\xE0");
    // Listing order follows the upper-case form, as a case-insensitive file system sorts.
    EXPECT_LT(CompareNoCase("usera", "user_"), 0);
    EXPECT_LT(CompareNoCase("User2", "user3"), 0);
    EXPECT_EQ(CompareNoCase("abc", "abc"), 0);
    EXPECT_NE(CompareNoCase("ABC", "abc"), 0);
}

// Only files are listed: a link to a file counts, while a folder and a dangling link are dropped.
// The order is CompareNoCase, which puts "user_x._zk" last because '_' sorts after the digits and
// letters of the other names.
TEST(FilePatterns, ListsMatchingFilesSorted) {
    testing::TempFolder dir;
    for (const char* name : {"user003._zk", "User001._ZK", "user002._zk", "notes.txt", "user_x._zk"}) {
        dir.write(name, "");
    }
    std::filesystem::create_directory(dir.file("user009._zk"));  // a folder is not a file
    std::filesystem::create_symlink("user003._zk", dir.file("user004._zk"));
    std::filesystem::create_symlink("nowhere", dir.file("user005._zk"));  // dangling link

    IoResult result;
    EXPECT_EQ(ListMatchingFiles(dir.path(), "user*._zk", &result),
              (std::vector<std::string>{"User001._ZK", "user002._zk", "user003._zk", "user004._zk", "user_x._zk"}));
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(ListMatchingFiles(dir.path(), "*.TXT"), (std::vector<std::string>{"notes.txt"}));
    EXPECT_TRUE(ListMatchingFiles(dir.path(), "*.rcp").empty());

    // For a missing folder the list is empty and the optional result out-parameter carries
    // NotFound with a message.
    EXPECT_TRUE(ListMatchingFiles(dir.file("nosuch"), "*", &result).empty());
    EXPECT_EQ(result.status, IoStatus::NotFound);
    EXPECT_FALSE(result.message.empty());
}

// An exact spelling beats a case-insensitive match, which is why "both.ini" finds itself rather
// than "Both.ini". An empty name or a missing folder gives nullopt.
TEST(FilePatterns, FindsAFileWhateverItsCase) {
    testing::TempFolder dir;
    dir.write("user012._zk", "");
    dir.write("Both.ini", "");
    dir.write("both.ini", "");
    EXPECT_EQ(FindFileNoCase(dir.path(), "User012._zk"), "user012._zk");
    EXPECT_EQ(FindFileNoCase(dir.path(), "both.ini"), "both.ini");  // exact spelling first
    EXPECT_EQ(FindFileNoCase(dir.path(), "BOTH.INI"), "Both.ini");
    EXPECT_EQ(FindFileNoCase(dir.path(), "user013._zk"), std::nullopt);
    EXPECT_EQ(FindFileNoCase(dir.path(), ""), std::nullopt);
    EXPECT_EQ(FindFileNoCase(dir.file("nosuch"), "x"), std::nullopt);
    // JoinPath adds '/' only when the folder is non-empty and does not already end in one.
    EXPECT_EQ(JoinPath("/data", "a.ini"), "/data/a.ini");
    EXPECT_EQ(JoinPath("/data/", "a.ini"), "/data/a.ini");
    EXPECT_EQ(JoinPath("", "a.ini"), "a.ini");
}

}  // namespace
}  // namespace zelko::platform
