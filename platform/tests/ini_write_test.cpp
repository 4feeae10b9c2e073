// Changing INI documents: a write touches only its own line and keeps everything else.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/ini_file.h"

namespace zelko::platform {
namespace {

using namespace std::literals;

// One row of the write table: the text before, the call made, and the exact text expected after.
// `before` and `after` are string views, so rows built with the `sv` suffix can carry NUL bytes
// that a `const char*` would cut short.
struct WriteCase {
    const char* name;
    std::string_view before;
    const char* section;
    const char* key;
    const char* value;
    std::string_view after;
};

// Each row checks three things about a single write: the byte-exact result, which lines it leaves
// alone, and that the value reads back.
TEST(IniWrite, ChangesOnlyWhatItMust) {
    const WriteCase cases[] = {
        {"replaces the first key, keeps its spelling and the rest",
         "; top\r\n[Profile]\r\n Weight = 180 \r\n;c\r\nweight=5\r\nodd line\r\n",
         "profile", "WEIGHT", "170",
         "; top\r\n[Profile]\r\nWeight=170\r\n;c\r\nweight=5\r\nodd line\r\n"},
        {"adds a key after the section's last line, before blank lines",
         "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n",
         "A", "z", "3",
         "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n"},
        {"adds a new section at the end after a blank line",
         "[a]\r\nx=1\r\n",
         "Graph", "gr_time", "Latest",
         "[a]\r\nx=1\r\n\r\n[Graph]\r\ngr_time=Latest\r\n"},
        {"keeps LF line ends",
         "[a]\nx=1\n",
         "a", "y", "2",
         "[a]\nx=1\ny=2\n"},
        {"ends a last line that had no line end",
         "[a]\r\nx=1",
         "a", "y", "2",
         "[a]\r\nx=1\r\ny=2\r\n"},
        {"an empty document gets CR LF lines",
         "",
         "profile", "name", "Ann",
         "[profile]\r\nname=Ann\r\n"},
        {"writes into the first of two sections of one name",
         "[s]\nk=1\n[S]\nk=2\n",
         "s", "k", "9",
         "[s]\nk=9\n[S]\nk=2\n"},
        {"keeps junk and bytes it does not understand",
         "\x01\xFF garbage\r\n[s]\r\n\x00\x02=\x7F\r\n"sv,
         "s", "k", "v",
         "\x01\xFF garbage\r\n[s]\r\n\x00\x02=\x7F\r\nk=v\r\n"sv},
    };
    // A failed write stops the row through ASSERT. The read-back uses the row's own section and
    // key spelling, which differs in case from the stored one in several rows.
    for (const auto& c : cases) {
        IniFile doc = IniFile::Parse(c.before);
        ASSERT_TRUE(doc.writeString(c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(doc.text(), c.after) << c.name;
        EXPECT_EQ(doc.readString(c.section, c.key, "?"), c.value) << c.name;
    }
}

// The text holds each section twice under names that differ only in case. The erasers must
// therefore reach every block of that name, not just the first one a reader searches.
TEST(IniWrite, ErasesKeysAndSectionsEverywhere) {
    const std::string text =
        "[Display]\r\ndisp_1=cal#45\r\nDISP_2=fat#45\r\n; note\r\n\r\n"
        "[Diet Details]\r\ngoal_1=calbased\r\n[x]\r\ny=1\r\n[diet details]\r\ngoal_20=old\r\n"
        "[display]\r\ndisp_2=stale\r\n";

    // eraseKey is expected to drop DISP_2 under [Display] and disp_2 under the later [display]. It
    // keeps the later section header, now empty, and all other lines.
    IniFile keys = IniFile::Parse(text);
    EXPECT_TRUE(keys.eraseKey("display", "disp_2"));
    EXPECT_FALSE(keys.hasKey("display", "disp_2"));  // the shadowed duplicate is gone too
    // Nothing of that name is left, so a second erase reports false and changes nothing.
    EXPECT_FALSE(keys.eraseKey("display", "disp_2"));
    EXPECT_EQ(keys.text(),
              "[Display]\r\ndisp_1=cal#45\r\n; note\r\n\r\n"
              "[Diet Details]\r\ngoal_1=calbased\r\n[x]\r\ny=1\r\n[diet details]\r\ngoal_20=old\r\n"
              "[display]\r\n");

    // A fresh parse, so the section erase starts from the untouched text rather than the
    // key-erased one.
    IniFile sections = IniFile::Parse(text);
    // Both the [Diet Details] and [diet details] blocks go, each with its header and key lines.
    // The [x] block between them and both [display] blocks stay.
    EXPECT_TRUE(sections.eraseSection("DIET DETAILS"));
    EXPECT_FALSE(sections.hasKey("Diet Details", "goal_20"));  // no stale duplicate resurfaces
    EXPECT_FALSE(sections.eraseSection("Diet Details"));
    EXPECT_EQ(sections.text(),
              "[Display]\r\ndisp_1=cal#45\r\nDISP_2=fat#45\r\n; note\r\n\r\n[x]\r\ny=1\r\n[display]\r\ndisp_2=stale\r\n");
}

// A name containing a bracket, '=', a leading ';', a line break or a NUL, or one that is empty or
// all blanks, would read back as something else. Each such write must return false and leave the
// text byte for byte as it was.
TEST(IniWrite, RefusesNamesThatCannotBeStored) {
    const char* const badSections[] = {"", "  ", "a]b", "a\nb", "a\rb"};
    const char* const badKeys[] = {"", " ", "a=b", ";c", "[k", "a\nb"};
    IniFile doc = IniFile::Parse("[s]\r\nk=1\r\n");
    const std::string before = doc.text();
    for (const char* s : badSections) EXPECT_FALSE(doc.writeString(s, "k", "v")) << s;
    for (const char* k : badKeys) EXPECT_FALSE(doc.writeString("s", k, "v")) << k;
    // The length 3 is given explicitly so the NUL stays inside the key instead of ending the
    // string at "a".
    EXPECT_FALSE(doc.writeString("s", std::string_view("a\0b", 3), "v"));
    EXPECT_EQ(doc.text(), before);
}

// Each value exercises something the reader strips or interprets: blanks, quotes, '=', ';',
// brackets, high bytes, a 100000-byte line. The test expects a reparse to return every one
// unchanged.
TEST(IniWrite, ValuesReadBackExactly) {
    const std::string values[] = {
        "", "plain", "  leading", "trailing\t", "\"quoted\"", "'single'", "\"", "'a\"",
        "a=b=c", "; not a comment", "[not a section]", "\xE9t\xE9", std::string(100000, 'x'),
    };
    for (const auto& v : values) {
        IniFile doc;
        ASSERT_TRUE(doc.writeString("s", "k", v));
        const IniFile reread = IniFile::Parse(doc.text());
        EXPECT_EQ(reread.readString("s", "k", "?"), v) << v;
    }
    // Line breaks and NULs cannot live in one line: they become blanks instead of new lines.
    IniFile doc;
    // The six bytes a, CR, LF, b, NUL, c come back as "a  b c": each of CR, LF and NUL becomes one
    // blank.
    ASSERT_TRUE(doc.writeString("s", "k", std::string("a\r\nb\0c", 6)));
    ASSERT_TRUE(doc.writeString("s", "next", "1"));
    const IniFile reread = IniFile::Parse(doc.text());
    EXPECT_EQ(reread.readString("s", "k", "?"), "a  b c");
    // The break in the value did not start a new line, so exactly two keys exist, in written
    // order.
    EXPECT_EQ(reread.keyNames("s"), (std::vector<std::string>{"k", "next"}));
}

// Property over random documents: after a write the key reads back the new value and every
// other key that was readable reads as before.
TEST(IniWrite, WriteNeverDisturbsOtherKeys) {
    // A fixed seed makes every one of the 300 documents repeat on each run, so a failure message's
    // text can be reproduced.
    std::mt19937 random(99);
    // The pieces mix headers, keys with and without blanks, quotes, commented keys, junk, blank
    // lines, a lone '[', a duplicate k1 and high bytes.
    const char* const pieces[] = {"[a]", "[B]", "[ c ]", "k1=1", "K2 = two", "k3=\"q\"", "; k1=x",
                                  "junk", "", "  ", "=v", "[", "k1=dup", "\x80\xFF=\x01"};
    // Line ends are chosen per line, so one document can mix CR LF, LF and CR-only breaks.
    const char* const eols[] = {"\r\n", "\n", "\r"};
    const char* const sections[] = {"a", "b", "c", "new"};
    const char* const keys[] = {"k1", "k2", "k3", "k4"};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        // Zero to eleven lines; zero gives an empty document.
        const int lines = static_cast<int>(random() % 12);
        for (int i = 0; i < lines; ++i) {
            text += pieces[random() % std::size(pieces)];
            text += eols[random() % std::size(eols)];
        }
        IniFile doc = IniFile::Parse(text);
        const std::string section = sections[random() % std::size(sections)];
        const std::string key = keys[random() % std::size(keys)];
        // Every chosen section and key name is storable, so the write is required to succeed.
        ASSERT_TRUE(doc.writeString(section, key, "written"));
        const IniFile reread = IniFile::Parse(doc.text());
        // A reparse of the untouched text is the reference for what each other key read before the
        // write.
        const IniFile original = IniFile::Parse(text);
        for (const char* s : sections) {
            for (const char* k : keys) {
                const bool target = (s == section && k == key);
                EXPECT_EQ(reread.readString(s, k, "<none>"), target ? "written" : original.readString(s, k, "<none>"))
                    << "text: " << text << " wrote " << section << "/" << key;
            }
        }
    }
}

}  // namespace
}  // namespace zelko::platform
