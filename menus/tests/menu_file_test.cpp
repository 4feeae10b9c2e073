// Menu files: the suggested name, note keys, a round trip through a file into a new menu,
// the same-name choices, a full diary, and a table of bad files each refused with a clear
// message before anything is written.
#include <gtest/gtest.h>

#include <fstream>

#include "diary/tests/diary_fixture.h"
#include "menus/meal_notes.h"
#include "menus/menu_file.h"
#include "menus/menu_store.h"

namespace zelko::menus {
namespace {

using diary::test::DiaryTest;
using diary::test::Rec;

}  // namespace

// Lets gtest print a failing MenuFileRecord comparison as its date, kind, quoted texts, numbers
// and bracketed memo. It sits in zelko::menus so that argument-dependent lookup finds it.
void PrintTo(const MenuFileRecord& r, std::ostream* os) {
    *os << r.date << " " << r.index;
    for (const std::string& t : r.texts) *os << " '" << t << "'";
    for (double n : r.numbers) *os << " " << n;
    if (r.memo) *os << " [" << *r.memo << "]";
}

namespace {

// Traces: "My Menu #2!" keeps "mymenu2"; "Abcdefghijkl" is cut to eight letters, "abcdefgh"; the
// non-ASCII bytes in "\xC9t\xE9 2024" drop out, leaving "t2024"; "!!!" keeps nothing, so there is
// no name.
TEST(MenuFileNames, SuggestedNamesAndNoteKeys) {
    const std::vector<std::pair<std::string, std::string>> names = {
        {"My Menu #2!", "mymenu2.mnu"}, {"Abcdefghijkl", "abcdefgh.mnu"}, {"\xC9t\xE9 2024", "t2024.mnu"},
        {"!!!", ""},                    {"", ""},                         {"{unnamed menu}", "unnamedm.mnu"}};
    for (const auto& [title, file] : names) EXPECT_EQ(SuggestedMenuFileName(title), file) << title;
    EXPECT_EQ(EncodeNote("a\r\nb\tc"), "a<13><10>b<9>c");
    // Only the three known codes are turned back; "<1>" stays as written.
    EXPECT_EQ(DecodeNote("a<13><10>b<9>c<1>"), "a\r\nb\tc<1>");
}

class MenuFileTest : public DiaryTest {
protected:
    void SetUp() override {
        DiaryTest::SetUp();
        openTables();
    }
    // A kind-50 record on day 1 is what makes the menu exist for menu_store.
    void addName(int menu, const std::string& name) {
        add({.person = 999, .date = MenuDate(menu, 1), .index = 50, .subindex = 1, .desc = name});
    }
    void write(const std::string& file, const std::string& bytes) {
        // Binary mode writes the bytes unchanged, and truncation lets each case fully replace the
        // file before it.
        std::ofstream out(path(file), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string fileText(const std::string& file) {
        std::ifstream in(path(file), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A menu record's line: every value 0 but those given.
    std::string entry(const std::string& date, const std::string& index, const std::string& desc = "Apple",
                      const std::string& cal = "52", const std::string& count = "1") {
        std::string line;
        for (const diary::FieldInfo& f : diary::FieldsOf(diary())) {
            if (f.name == "person") continue;
            // Character fields default to empty and every other field to "0", so only the named
            // values vary.
            std::string v = f.type == 'C' ? "" : "0";
            if (f.name == "date") v = date;
            if (f.name == "index") v = index;
            if (f.name == "subindex") v = "1";
            if (f.name == "desc") v = desc;
            if (f.name == "cal") v = cal;
            if (f.name == "count") v = count;
            // Each value, the first included, is led by the separator, which is the shape the
            // reader checks for.
            line += "#!#" + v;
        }
        return line;
    }
    std::string menuFile(const std::vector<std::string>& entries, const std::string& extra = "") {
        // CRLF lines. foodcount always equals the number of entries. Any extra text goes after the
        // [Foods] keys.
        std::string text = "[Menu]\r\ndescription=Test\r\nfoodcount=" + std::to_string(entries.size()) + "\r\n[Foods]\r\n";
        for (std::size_t k = 0; k < entries.size(); ++k) text += std::to_string(k + 1) + "=" + entries[k] + "\r\n";
        return text + extra;
    }
};

TEST_F(MenuFileTest, ExportThenImportGivesTheSameMenu) {
    addName(2, "My Menu #2!");
    // The desc carries the separator and a run of '#' on purpose, so the escaping must survive a
    // round trip.
    add({.person = 999, .date = MenuDate(2, 1), .index = 1, .subindex = 1, .desc = "Fish #!# chips ###", .count = 1.25,
         .cal = 123.4, .size = "1 plate"});
    add({.person = 999, .date = MenuDate(2, 1), .index = 1, .subindex = 2, .desc = "Tea", .cal = 2});
    add({.person = 999, .date = MenuDate(2, 31), .index = 7, .subindex = 1, .desc = "Late snack", .sodium = 12.5});
    // Kind 83 is a meal note. Its text lives in the memo and holds CR, LF, TAB and the separator.
    add({.person = 999, .date = MenuDate(2, 3), .index = 83, .desc = "Meal Note", .memo = "Line one\r\nline\ttwo #!#"});
    const std::string file = path(SuggestedMenuFileName(MenuName(diary(), 2)));
    EXPECT_EQ(file, path("mymenu2.mnu"));
    ASSERT_EQ(ExportMenu(diary(), 2, MenuName(diary(), 2), file), "");
    const std::string text = fileText("mymenu2.mnu");
    EXPECT_NE(text.find("description=My Menu #2!"), std::string::npos);
    // The file holds five records: the name record, two kind-1 lines, the kind-7 line and the
    // note.
    EXPECT_NE(text.find("foodcount=5"), std::string::npos);
    EXPECT_NE(text.find("=Line one<13><10>line<9>two #!#"), std::string::npos);
    // The person is not written, so the record starts with the date. Each '#' of the desc is
    // written as "###", which is why "###" becomes nine of them, directly followed by the next
    // separator.
    EXPECT_NE(text.find("1=#!#19020101#!#1#!#1#!#Fish ###!### chips ##########!#1.25#!#1 plate#!#123.4#!#"),
              std::string::npos) << text;

    const MenuFileRead read = ReadMenuFile(diary(), file);
    ASSERT_TRUE(read.ok) << read.message;
    // No: a second menu of the same name.
    EXPECT_EQ(FindMenuNamed(diary(), read.menu.description), 2);
    const ImportResult imported = ImportMenu(diary(), read.menu, 0);
    ASSERT_EQ(imported.message, "");
    // Number 1 is the smallest free one, since only menu 2 exists.
    EXPECT_EQ(imported.menu, 1);
    EXPECT_EQ(MenuName(diary(), 1), "My Menu #2!");
    EXPECT_EQ(MenuName(diary(), 2), "My Menu #2!");
    MenuFileContent original = MenuOfDiary(diary(), 2, "t"), copy = MenuOfDiary(diary(), 1, "t");
    // The original's dates move to menu 1's year, 1901, so records in the same order can differ
    // only in their fields.
    for (MenuFileRecord& r : original.records) r.date = "1901" + r.date.substr(4);
    // The copy's name record is the one NewMenu wrote; compare every record's fields.
    ASSERT_EQ(copy.records.size(), original.records.size());
    for (std::size_t i = 0; i < copy.records.size(); ++i) {
        if (copy.records[i].index == 50) continue;
        EXPECT_EQ(copy.records[i], original.records[i]) << i;
    }
    // Kind 83 is read back as meal tab 3, and its text is restored exactly.
    EXPECT_EQ(ReadMealNote(diary(), 999, MenuDate(1, 3), 3).text, "Line one\r\nline\ttwo #!#");

    // Yes: the old menu goes only now, and the new one takes a free number.
    const ImportResult replaced = ImportMenu(diary(), read.menu, 2);
    ASSERT_EQ(replaced.message, "");
    // Menu 2 was deleted by the replace, and the import then took 2 as the smallest free number,
    // because 1 was already in use.
    EXPECT_EQ(ListMenus(diary()), (std::vector<MenuListEntry>{{1, "My Menu #2!"}, {2, "My Menu #2!"}}));
    EXPECT_EQ(ReadMealNote(diary(), 999, MenuDate(2, 3), 3).text, "Line one\r\nline\ttwo #!#");
}

TEST_F(MenuFileTest, AFullDiaryCreatesNoMenuAndWritesNothing) {
    // With all 90 numbers holding a name record, NewMenu finds no free number.
    for (int menu = 1; menu <= kMaxMenus; ++menu) addName(menu, "M" + std::to_string(menu));
    diary().close();
    // The snapshot is taken with the diary closed and compared again after the import, so any byte
    // written to the table at all makes the test fail.
    const auto before = readBytes(path("diary.dbf"));
    diary().open();
    write("a.mnu", menuFile({entry("19010101", "1")}));
    const MenuFileRead read = ReadMenuFile(diary(), path("a.mnu"));
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_EQ(ImportMenu(diary(), read.menu, 0).message, kNewMenuFailed);
    diary().close();
    EXPECT_EQ(readBytes(path("diary.dbf")), before);
}

TEST_F(MenuFileTest, BadFilesAreRefusedWithAClearMessage) {
    addName(1, "Existing");
    const std::string good = entry("19010101", "1");
    std::string junk;
    // 3000 bytes with no NUL and no sections, to show that shapeless input is refused as a whole.
    for (int i = 0; i < 3000; ++i) junk += char(i * 37 % 251 + 1);
    struct Case {
        std::string name, bytes, message;
    };
    // The expected texts are substrings of the message. A full entry has 59 values, so cutting the
    // last one gives 58 and adding one gives 60. "missing entry" renames key "2=" to "3=" while
    // foodcount stays 2. "50 MB" is over the 4 MB limit, and "long note" is 5000 characters
    // against 4000.
    const std::vector<Case> cases = {
        {"no sections", "description=x\r\nfoodcount=1\r\n1=" + good, "it has no [Menu] section."},
        {"no foods section", "[Menu]\r\nfoodcount=1\r\n", "it has no [Foods] section."},
        {"foodcount huge", "[Menu]\r\nfoodcount=99999999\r\n", "\"foodcount\" must be a whole number from 0 to"},
        {"foodcount negative", "[Menu]\r\nfoodcount=-1\r\n", "\"foodcount\" must be a whole number"},
        {"foodcount text", "[Menu]\r\nfoodcount=ten\r\n", "\"foodcount\" must be a whole number"},
        {"missing entry", menuFile({good, good}).replace(menuFile({good, good}).find("2="), 1, "3"), "entry 2 is missing."},
        {"too few values", menuFile({good.substr(0, good.rfind("#!#"))}), "entry 1 has 58 values instead of 59."},
        {"too many values", menuFile({good + "#!#0"}), "entry 1 has 60 values instead of 59."},
        {"no leading separator", menuFile({good.substr(3) + "#!#0"}), "entry 1 does not begin with \"#!#\"."},
        {"not a number", menuFile({entry("19010101", "1", "Apple", "lots")}), "entry 1 has \"lots\" for cal, which is not a number."},
        {"kind not whole", menuFile({entry("19010101", "1.5")}), "for index, which is not a whole number."},
        {"too wide", menuFile({entry("19010101", "1", "Apple", "123456")}), "for cal, which does not fit the field"},
        {"february", menuFile({entry("19010201", "1")}), "has the date \"19010201\", which is no menu day"},
        {"day 32", menuFile({entry("19010132", "1")}), "which is no menu day"},
        {"day 0", menuFile({entry("19010100", "1")}), "which is no menu day"},
        {"kind 10", menuFile({entry("19010101", "10")}), "entry 1 is of kind 10, which no menu holds."},
        {"kind 75", menuFile({entry("19010101", "75")}), "is of kind 75"},
        {"kind 86", menuFile({entry("19010101", "86")}), "is of kind 86"},
        {"kind 5", menuFile({entry("19010101", "5")}), "is of kind 5"},
        {"long desc", menuFile({entry("19010101", "1", std::string(101, 'a'))}), "has a desc longer than 100"},
        {"long note", menuFile({entry("19010101", "81")}, "1note=" + std::string(5000, 'n') + "\r\n"),
         "entry 1 has a note longer than 4000 characters."},
        {"50 MB", std::string(50u << 20, 'x'), "could not be read, or is too large"},
        {"junk", junk, "This menu file cannot be imported"},
        {"nul bytes", std::string("[Menu]\0\r\n", 9), "it is not a menu file."},
    };
    diary().close();
    const auto before = readBytes(path("diary.dbf"));
    diary().open();
    // Every case overwrites the same file and is read with the diary open, which is how
    // ReadMenuFile is called in the other tests.
    for (const Case& c : cases) {
        write("bad.mnu", c.bytes);
        const MenuFileRead read = ReadMenuFile(diary(), path("bad.mnu"));
        EXPECT_FALSE(read.ok) << c.name;
        EXPECT_NE(read.message.find(c.message), std::string::npos) << c.name << ": " << read.message;
    }
    // No menu was created or renamed, because reading a file writes nothing.
    EXPECT_EQ(ListMenus(diary()), (std::vector<MenuListEntry>{{1, "Existing"}}));
    diary().close();
    EXPECT_EQ(readBytes(path("diary.dbf")), before);
}

TEST_F(MenuFileTest, ValuesAreReadAsTheDiaryWouldKeepThem) {
    const std::vector<diary::FieldInfo> layout = diary::FieldsOf(diary());
    // The test expects each of the #13, #10 and #09 escapes to end as one space in desc. The
    // numbers come back at the precision the diary keeps: count 1.234 as 1.23, cal 12.34 as 12.3.
    const MenuFileRead read = ReadMenuText(menuFile({entry("19010101", "1", "Tea#13#10with#09milk", "12.34", "1.234")}), layout);
    ASSERT_TRUE(read.ok) << read.message;
    const MenuFileRecord& r = read.menu.records.at(0);
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (layout[i].name == "desc") EXPECT_EQ(r.texts[i], "Tea  with milk");
        if (layout[i].name == "count") EXPECT_EQ(r.numbers[i], 1.23);
        if (layout[i].name == "cal") EXPECT_EQ(r.numbers[i], 12.3);
    }
}

TEST_F(MenuFileTest, AFileWithoutEntriesIsAnEmptyMenu) {
    write("empty.mnu", "[Menu]\r\n");
    const MenuFileRead read = ReadMenuFile(diary(), path("empty.mnu"));
    ASSERT_TRUE(read.ok) << read.message;
    // A file without a description gets "unknown" as its description.
    EXPECT_EQ(read.menu.description, "unknown");
    EXPECT_TRUE(read.menu.records.empty());
    // A menu with no records still imports, as just its name record under the first free number.
    EXPECT_EQ(ImportMenu(diary(), read.menu, 0).menu, 1);
    EXPECT_EQ(MenuName(diary(), 1), "unknown");
}

}  // namespace
}  // namespace zelko::menus
