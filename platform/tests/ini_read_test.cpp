// Reading INI documents: Windows lookup rules, defaults, number readers and odd input.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/ini_file.h"

namespace zelko::platform {
namespace {

// A document with the things real files hold: a BOM, text before any section, comments,
// mixed case, blanks around names, quotes, duplicates and lines that are not keys.
constexpr std::string_view kSample =
    "\xEF\xBB\xBF[Profile]\r\n"
    "; a comment=not a key\r\n"
    "Name = Ann Smith \r\n"
    "weight=180\r\n"
    "WEIGHT=999\r\n"
    "quoted=\"  spaced  \"\r\n"
    "single='x'\r\n"
    "half=\"open\r\n"
    "empty=\r\n"
    "no equals sign here\r\n"
    "  [ goal ]  \r\n"
    "target=150\r\n"
    "[profile]\r\n"
    "age=44\r\n"
    "[Caf\xC9]\r\n"
    "cr=1\r"
    "lf=2\n"
    "last=3";

struct ReadCase {
    const char* section;
    const char* key;
    const char* def;
    const char* expected;
};

TEST(IniRead, FollowsWindowsLookupRules) {
    const IniFile doc = IniFile::Parse(kSample);
    const ReadCase cases[] = {
        {"profile", "name", "", "Ann Smith"},         // case-insensitive section, trimmed value
        {"PROFILE", "NAME", "", "Ann Smith"},
        {"profile", "weight", "", "180"},             // first of duplicate keys wins
        {"profile", "quoted", "", "  spaced  "},      // one pair of quotes removed
        {"profile", "single", "", "x"},
        {"profile", "half", "", "\"open"},            // unmatched quote stays
        {"profile", "empty", "dflt", ""},             // present but empty: not the default
        {"profile", "age", "-1", "-1"},               // only the first [profile] is searched
        {"profile", "missing", "dflt  ", "dflt"},     // default loses trailing blanks
        {"goal", "target", "0", "150"},               // blanks inside the brackets ignored
        {"nosuch", "target", "d", "d"},
        {"profile", "; a comment", "d", "d"},         // comments are not keys
        {"profile", "no equals sign here", "d", "d"},
        {"caf\xE9", "CR", "", "1"},                   // accented letters fold; CR-only line end
        {"caf\xE9", "lf", "", "2"},
        {"caf\xE9", "last", "", "3"},                 // last line without a line end
        {"", "name", "d", "d"},
        {"profile", "", "d", "d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(doc.readString(c.section, c.key, c.def), c.expected) << c.section << "/" << c.key;
    }
    EXPECT_TRUE(doc.hasKey("Profile", "EMPTY"));
    EXPECT_FALSE(doc.hasKey("goal", "name"));
    EXPECT_TRUE(doc.hasSection("GOAL"));
    EXPECT_FALSE(doc.hasSection("nosuch"));
}

TEST(IniRead, ListsSectionsAndKeysOnce) {
    const IniFile doc = IniFile::Parse(kSample);
    EXPECT_EQ(doc.sectionNames(), (std::vector<std::string>{"Profile", "goal", "Caf\xC9"}));
    EXPECT_EQ(doc.keyNames("profile"),
              (std::vector<std::string>{"Name", "weight", "quoted", "single", "half", "empty"}));
    EXPECT_TRUE(doc.keyNames("nosuch").empty());
    EXPECT_TRUE(IniFile().sectionNames().empty());
}

struct IntCase {
    const char* stored;  // nullptr: key absent
    int windows;         // GetPrivateProfileInt, default 7
    int strict;          // whole-text reader, default 7
};

TEST(IniRead, IntegerReaders) {
    const IntCase cases[] = {
        {nullptr, 7, 7}, {"", 7, 7},       {"42", 42, 42},      {"-5", -5, -5},
        {"+5", 5, 5},    {"12abc", 12, 7}, {"abc", 0, 7},       {"0x1F", 31, 7},
        {"2.9", 2, 7},   {" 8 ", 8, 8},    {"99999999999", static_cast<int>(99999999999LL & 0xFFFFFFFF), 7},
        {"-", 0, 7},     {"+-3", 0, 7},
    };
    for (const auto& c : cases) {
        std::string text = "[s]\n";
        if (c.stored) text += std::string("k=") + c.stored + "\n";
        const IniFile doc = IniFile::Parse(text);
        EXPECT_EQ(doc.readInt("s", "k", 7), c.windows) << (c.stored ? c.stored : "(absent)");
        EXPECT_EQ(doc.readStrictInt("s", "k", 7), c.strict) << (c.stored ? c.stored : "(absent)");
    }
}

TEST(IniRead, StrictFloatReader) {
    struct Case {
        const char* stored;
        float expected;
    } const cases[] = {
        {"180", 180.f}, {"32.25", 32.25f}, {"-1", -1.f},   {" 5.0", 5.f},  {"1e3", 1000.f},
        {"32,5", 32.5f}, {".5", 0.5f},     {"", 9.f},      {"abc", 9.f},   {"12kg", 9.f},
        {"nan", 9.f},    {"inf", 9.f},     {"1e39", 9.f},  {"1,2,3", 9.f}, {"1.5.2", 9.f},
    };
    for (const auto& c : cases) {
        const IniFile doc = IniFile::Parse(std::string("[s]\nk=") + c.stored + "\n");
        EXPECT_EQ(doc.readStrictFloat("s", "k", 9.f), c.expected) << c.stored;
    }
}

TEST(IniRead, SurvivesBinaryJunkAndHugeLines) {
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round) {
        std::string junk(static_cast<std::size_t>(random() % 2000), '\0');
        for (char& c : junk) c = static_cast<char>(random() % 256);
        if (round % 3 == 0) junk = "[profile]\r\nname=x\r\n" + junk;  // junk after good lines
        const IniFile doc = IniFile::Parse(junk);
        EXPECT_EQ(doc.text(), junk);  // untouched bytes come back exactly
        (void)doc.sectionNames();
        (void)doc.readInt("profile", "name", 1);
        if (round % 3 == 0) {
            EXPECT_EQ(doc.readString("profile", "name", ""), "x");
        }
    }
    const std::string huge(1 << 20, 'w');
    const IniFile doc = IniFile::Parse("[s]\nlong=" + huge + "\nafter=1\n");
    EXPECT_EQ(doc.readString("s", "long", ""), huge);
    EXPECT_EQ(doc.readString("s", "after", ""), "1");
}

}  // namespace
}  // namespace zelko::platform
