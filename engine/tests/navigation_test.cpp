// Record navigation and editing on one table: moving, hidden deleted records, phantom
// record, lock preconditions of writes, AppendFrom conversions, Locate, Peek and Poke.
#include "engine_fixture.h"

namespace zelko::engine::test {
namespace {

// Tests for record navigation and editing on one table, built on EngineTest. The helpers create a
// shared table whose first field is name C 10 and second is count N 5, fill it under a file lock,
// read the first field without its padding, and delete chosen records. Each test moves the record
// pointer with Go, Skip, GoTop and GoBottom, then checks RecNo, the BOF and EOF flags, the buffer
// contents and any error. Tests that expect an error first call SetHaltOnError(false), then read
// EngineStatus and LastErrorText. In shared use each write is made under the lock it needs and
// followed by Unlock.
class NavigationTest : public EngineTest {
protected:
    // A shared table with name C 10 and count N 5 holding the given rows.
    std::string names(const std::vector<std::pair<std::string, int>>& rows, const std::string& name = "n.dbf") {
        std::string file = path(name);
        CreateDbf(file, {{"name", 'C', 10, 0}, {"count", 'N', 5, 0}});
        Use(file);
        // The table is opened shared, so appending the rows needs a file lock;
        // WritesNeedTheirLocksInSharedUse shows that an unlocked Append fails with status 5.
        EXPECT_TRUE(FLock());
        appendNamed(rows);
        // The lock is released so that each test starts unlocked; the first Append in
        // WritesNeedTheirLocksInSharedUse depends on this to fail.
        Unlock();
        return file;
    }
    static std::string name() {
        // getC returns the field padded to its width, so "a" comes back as "a" followed by nine
        // blanks. Only trailing blanks are dropped here; leading blanks stay.
        std::string s = getC(1);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    void deleteRecords(std::initializer_list<std::uint32_t> numbers) {
        ASSERT_TRUE(FLock());
        for (auto n : numbers) {
            // DeleteRec acts on the current record, so each number is made current first. All the
            // deletions run under the one FLock taken above.
            Go(n);
            DeleteRec();
        }
        Unlock();
    }
};

TEST_F(NavigationTest, WalksForwardAndBackward) {
    names({{"a", 1}, {"b", 2}, {"c", 3}});
    GoTop();
    EXPECT_EQ(name(), "a");
    EXPECT_FALSE(dBOF());
    // Skip(2) from record 1 lands on record 3.
    Skip(2);
    EXPECT_EQ(name(), "c");
    Skip(-1);
    EXPECT_EQ(name(), "b");
    GoBottom();
    EXPECT_EQ(RecNo(), 3u);
    // Skipping past the last record moves to the phantom record, numbered record count + 1 (here
    // 4), whose buffer is blank.
    Skip(1);
    EXPECT_TRUE(dEOF());
    EXPECT_TRUE(dBOF()) << "the phantom record sets both flags";
    EXPECT_EQ(RecNo(), 4u);
    EXPECT_EQ(getC(1), std::string(10, ' '));
    // With halting off, failures set EngineStatus and LastErrorText instead of stopping the test.
    SetHaltOnError(false);
    Skip(1);
    EXPECT_EQ(EngineStatus, 212);
    EXPECT_EQ(LastErrorText(), "Error # 212 (Request beyond range)\r\nDatabase \"" + path("n.dbf") + "\" is past EOF. [SKIP]");
}

TEST_F(NavigationTest, SkipBackFromTheFirstRecordStops) {
    names({{"a", 1}, {"b", 2}});
    GoTop();
    // Unlike skipping past the end, skipping back from record 1 stays on record 1 and only sets
    // BOF. The next Skip(1) clears BOF again.
    Skip(-1);
    EXPECT_EQ(RecNo(), 1u);
    EXPECT_TRUE(dBOF());
    EXPECT_EQ(name(), "a");
    Skip(-1);
    EXPECT_EQ(RecNo(), 1u);
    Skip(1);
    EXPECT_EQ(name(), "b");
    EXPECT_FALSE(dBOF());
}

TEST_F(NavigationTest, HiddenDeletedRecordsArePassedOver) {
    names({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
    // Records 1 and 3 are deleted. Once they are hidden, GoTop lands on 2, and Skip passes over 3
    // in both directions.
    deleteRecords({1, 3});
    Settings.HideDeleted = true;
    GoTop();
    EXPECT_EQ(name(), "b");
    Skip(1);
    EXPECT_EQ(name(), "d");
    Skip(-1);
    EXPECT_EQ(name(), "b");
    GoBottom();
    EXPECT_EQ(name(), "d");
    Go(3);
    EXPECT_EQ(name(), "c") << "Go reads the named record whatever its flag";
    EXPECT_TRUE(Deleted());
    // Turning hiding off makes deleted record 1 the top again.
    Settings.HideDeleted = false;
    GoTop();
    EXPECT_EQ(name(), "a");
}

TEST_F(NavigationTest, AllRecordsHiddenEndsOnThePhantom) {
    names({{"a", 1}, {"b", 2}});
    deleteRecords({1, 2});
    Settings.HideDeleted = true;
    // When every record is hidden, GoTop and GoBottom both end on the phantom record: 2 rows give
    // RecNo 3.
    GoTop();
    EXPECT_EQ(RecNo(), 3u);
    EXPECT_TRUE(dEOF());
    EXPECT_TRUE(dBOF());
    EXPECT_EQ(getC(1), std::string(10, ' '));
    GoBottom();
    EXPECT_EQ(RecNo(), 3u);
    EXPECT_TRUE(dEOF());
}

TEST_F(NavigationTest, SkipZeroRereadsAndDiscardsUnsavedChanges) {
    names({{"a", 1}});
    GoTop();
    // setC changes only the buffer. Skip(0) rereads record 1 from the file, so an edit not saved
    // with Replace is lost.
    setC(1, "changed");
    Skip(0);
    EXPECT_EQ(name(), "a");
}

TEST_F(NavigationTest, GoOutOfRange) {
    names({{"a", 1}, {"b", 2}});
    Go(2);
    SetHaltOnError(false);
    // Go(0) fails with 212 and moves to the phantom record (3 for 2 rows), setting EOF.
    Go(0);
    EXPECT_EQ(EngineStatus, 212);
    EXPECT_TRUE(dEOF());
    EXPECT_EQ(RecNo(), 3u);
    EXPECT_EQ(LastErrorText(), "Error # 212 (Request beyond range)\r\nInvalid record number = 0 Database \"" + path("n.dbf") + "\" [GO]");
    EXPECT_EQ(name(), "b") << "the buffers keep their contents";
    // A valid Go after the error resets EngineStatus to 0.
    Go(1);
    EXPECT_EQ(EngineStatus, 0);
    EXPECT_FALSE(dEOF());
}

TEST_F(NavigationTest, EmptyTable) {
    std::string file = path("e.dbf");
    CreateDbf(file, {{"name", 'C', 10, 0}});
    Use(file);
    EXPECT_EQ(RecNo(), 0u);
    EXPECT_TRUE(dEOF());
    EXPECT_TRUE(dBOF());
    // On an empty table GoTop and GoBottom are not errors and leave RecNo at 0. Skip and Go(1)
    // fail, each with its own text.
    GoTop();
    GoBottom();
    EXPECT_EQ(RecNo(), 0u);
    SetHaltOnError(false);
    Skip(-1);
    EXPECT_EQ(EngineStatus, 212);
    EXPECT_EQ(LastErrorText(), "Error # 212 (Request beyond range)\r\nDatabase \"" + file + "\" is empty. [SKIP]");
    Go(1);
    EXPECT_EQ(LastErrorText(), "Error # 212 (Request beyond range)\r\nInvalid record number = 1 Database \"" + file + "\" [GO]");
}

TEST_F(NavigationTest, WritesNeedTheirLocksInSharedUse) {
    std::string file = names({{"a", 1}, {"b", 2}});
    SetHaltOnError(false);
    ClearRecord();
    // No lock is held yet, so Append is refused with status 5.
    Append();
    EXPECT_EQ(EngineStatus, 5);
    EXPECT_EQ(LastErrorText(), "Error # 5 (File access denied)\r\nFile must be locked to append: " + file + " [APPEND]");
    ASSERT_TRUE(ALock());
    ClearRecord();
    setC(1, "c");
    // An append lock lets Append run, and the new row becomes current as record 3.
    Append();
    EXPECT_EQ(EngineStatus, 0);
    EXPECT_EQ(RecNo(), 3u);
    EXPECT_EQ(name(), "c");
    EXPECT_FALSE(dEOF());
    Go(1);
    setC(1, "x");
    Replace();
    EXPECT_EQ(EngineStatus, 1200) << "an append lock does not cover a replace";
    EXPECT_EQ(LastErrorText(), "Error # 1200 (Record not locked)\r\nRecord #1 in " + file + " [REPLACE]");
    DeleteRec();
    EXPECT_EQ(LastErrorText(), "Error # 1200 (Record not locked)\r\n" + file + " Record not locked [DeleteRec]");
    RecallRec();
    EXPECT_EQ(LastErrorText(), "Error # 1200 (Record not locked)\r\nRecord not locked [RecallRec]");
    Poke("z", 1, 1);
    EXPECT_EQ(LastErrorText(), "Error # 1200 (Record not locked)\r\n[Poke(z,1,1)]");
    Unlock();
    // A record lock on the current record 1 covers Replace, DeleteRec and RecallRec.
    ASSERT_TRUE(RLock());
    setC(1, "x");
    Replace();
    EXPECT_EQ(EngineStatus, 0);
    DeleteRec();
    EXPECT_TRUE(Deleted());
    // Field 0 in Peek is the deletion flag byte: "*" while deleted, blank after recall.
    EXPECT_EQ(Peek(0, 1), "*");
    RecallRec();
    EXPECT_EQ(Peek(0, 1), " ");
    Unlock();
    // Skip(0) rereads from the file, so "x" shows that the Replace reached the file.
    Skip(0);
    EXPECT_EQ(name(), "x");
}

TEST_F(NavigationTest, ReplaceAndDeleteAtTheEnd) {
    std::string file = names({{"a", 1}});
    // With sharing off, reopening gives exclusive use, so no lock is needed. The errors then come
    // only from being at EOF: 212 for Replace and 1103 for DeleteRec.
    Settings.SharingOn = false;
    CloseAll();
    Use(file);
    GoBottom();
    Skip(1);
    SetHaltOnError(false);
    Replace();
    EXPECT_EQ(LastErrorText(), "Error # 212 (Request beyond range)\r\nDatabase \"" + file + "\" is at EOF. [REPLACE]");
    DeleteRec();
    EXPECT_EQ(LastErrorText(), "Error # 1103 (Invalid Operation )\r\n" + file + " at EOF [DeleteRec]");
}

TEST_F(NavigationTest, DeleteThenPackRenumbers) {
    std::string file = names({{"a", 1}, {"b", 2}, {"c", 3}});
    deleteRecords({2});
    Go(2);
    EXPECT_TRUE(Deleted());
    // Deletion only marks the record, so the count stays at 3 until Pack removes record 2 and old
    // record 3 ("c") becomes record 2.
    EXPECT_EQ(RecCount(), 3u);
    EXPECT_TRUE(Pack()) << "a shared table is packed by taking it exclusively for the while";
    EXPECT_EQ(RecCount(), 2u);
    Go(2);
    EXPECT_EQ(name(), "c");
    EXPECT_FALSE(CurrentArea()->exclusive) << "shared again afterwards";
}

TEST_F(NavigationTest, PackAndZapFailWhileAnotherAreaHasTheTable) {
    std::string file = names({{"a", 1}});
    deleteRecords({1});
    Select(2);
    // The same file is opened again in area 2 under the alias OTHER, so Pack and Zap from area 1
    // return false and the count stays at 1.
    Use(file + " ALIAS OTHER");
    Select(1);
    EXPECT_FALSE(Pack());
    EXPECT_FALSE(Zap());
    EXPECT_EQ(RecCount(), 1u);
    ASSERT_TRUE(FLock()) << "the area is usable after the refused pack";
}

TEST_F(NavigationTest, AppendFromConvertsByFieldName) {
    std::string src = path("src.dbf");
    CreateDbf(src, {{"count", 'N', 8, 2}, {"name", 'C', 12, 0}, {"when", 'D', 8, 0}, {"flag", 'L', 1, 0},
                    {"extra", 'C', 3, 0}});
    Use(src + " EXCLUSIVE");
    ClearRecord();
    setN(1, 1234.56);
    setC(2, "a long name!");
    setC(3, "03/04/2025");
    setL(4, true);
    Append();
    ClearRecord();
    setN(1, 99.99);
    setC(2, "12.5");
    Append();
    // This deletes the current record, the second row just appended. Exclusive use means no lock
    // is needed.
    DeleteRec();
    CloseAll();

    std::string dst = path("dst.dbf");
    // Fields are matched by name, not position. The date goes into a C 8 field and the logical
    // into a C 1 field. "none" has no source and gets 0, right-aligned in width 3.
    CreateDbf(dst, {{"count", 'N', 5, 1}, {"name", 'C', 6, 0}, {"when", 'C', 8, 0}, {"flag", 'C', 1, 0}, {"none", 'N', 3, 0}});
    Use(dst + " EXCLUSIVE");
    AppendFrom(src);
    EXPECT_EQ(CurrentWorkArea(), 1);
    EXPECT_EQ(AreaAt(kAppendFromArea), nullptr) << "the source opened for the copy is closed again";
    ASSERT_EQ(RecCount(), 2u);
    // 1234.56 rounded to one decimal is 1234.6, six characters, so it overflows width 5 and is
    // written as stars.
    EXPECT_EQ(Peek(1, 1), "*****") << "1234.6 needs 6 characters";
    // "a long name!" is cut to the destination width of 6.
    EXPECT_EQ(Peek(2, 1), "a long");
    EXPECT_EQ(Peek(3, 1), "03/04/25") << "the century digits go when the text does not fit";
    EXPECT_EQ(Peek(4, 1), "T");
    EXPECT_EQ(Peek(5, 1), "  0");
    // 99.99 rounds to 100.0 at one decimal, exactly five characters, so it fits.
    EXPECT_EQ(Peek(1, 2), "100.0");
    EXPECT_EQ(Peek(0, 2), "*") << "the deletion flag is copied";
}

TEST_F(NavigationTest, AppendFromFitsWhenItCan) {
    std::string src = path("src.dbf");
    CreateDbf(src, {{"count", 'N', 6, 2}});
    Use(src + " EXCLUSIVE");
    ClearRecord();
    setN(1, 234.56);
    Append();
    CloseAll();
    std::string dst = path("dst.dbf");
    CreateDbf(dst, {{"count", 'N', 5, 1}, {"name", 'C', 6, 0}});
    Use(dst + " EXCLUSIVE");
    AppendFrom(src);
    // 234.56 from N 6,2 rounds to 234.6, five characters, which fits N 5,1.
    EXPECT_EQ(Peek(1, 1), "234.6");
}

TEST_F(NavigationTest, AppendFromIdenticalLayoutAndErrors) {
    std::string a = names({{"a", 1}, {"b", 2}}, "a.dbf");
    CloseAll();
    std::string b = path("b.dbf");
    CreateDbf(b, {{"name", 'C', 10, 0}, {"count", 'N', 5, 0}});
    Use(a);
    Select(2);
    Use(b);
    ASSERT_TRUE(FLock());
    AppendFrom(a);  // open in area 1: read there, not reopened
    EXPECT_EQ(RecCount(), 2u);
    Go(2);
    EXPECT_EQ(name(), "b");
    EXPECT_EQ(getI(2), 2);
    SetHaltOnError(false);
    // Area 2, the current one, already holds b, so appending b to itself fails with 214.
    AppendFrom(b);
    EXPECT_EQ(LastErrorText(), "Error # 214 (File already in use)\r\nAttempting to append file to itself. [AppendFrom(" + b + ")]");
    AppendFrom(path("missing"));
    EXPECT_EQ(LastErrorText(), "Error # 2 (File not found)\r\n[AppendFrom(" + path("missing") + ")]");
    AppendFrom("day VIRTUAL FILE");
    EXPECT_EQ(LastErrorText(), "Error # 215 (No database in use)\r\nVirtual file must be open. [AppendFrom(day VIRTUAL FILE)]");
}

TEST_F(NavigationTest, LocateAndContinue) {
    names({{"ABCDEF", 1}, {"ABC", 2}, {"abc", 3}, {"XYZ", 4}, {"ABC", 5}});
    // Without exact matching, a field that starts with the value matches, so "ABCDEF" in record 1
    // is found.
    EXPECT_TRUE(Locate("name", "ABC"));
    EXPECT_EQ(RecNo(), 1u) << "without exact the first characters decide";
    Continue();
    EXPECT_EQ(RecNo(), 2u);
    // With the fourth argument true the whole field must match, so record 1 is passed over.
    // Continue then finds 5 and finally runs to EOF.
    EXPECT_TRUE(Locate("name", "ABC", false, true));
    EXPECT_EQ(RecNo(), 2u) << "exact needs the whole field";
    Continue();
    EXPECT_EQ(RecNo(), 5u);
    Continue();
    EXPECT_TRUE(dEOF());
    // This finds record 2 ("ABC") and not record 3 ("abc"), so case is ignored in the value. The
    // field name "NAME" is also accepted.
    EXPECT_TRUE(Locate("NAME", "abc", true, true));
    EXPECT_EQ(RecNo(), 2u);
    // The numeric field is searched by text, and "4" finds record 4 ("XYZ").
    EXPECT_TRUE(Locate("count", "4"));
    EXPECT_EQ(name(), "XYZ");
    // A failed search returns false and leaves the pointer at EOF.
    EXPECT_FALSE(Locate("name", "nothing"));
    EXPECT_TRUE(dEOF());
    SetHaltOnError(false);
    Locate("", "x");
    EXPECT_EQ(LastErrorText(), "Error # 220 (Invalid parameter)\r\nNo field name specified [Locate/Count/Sum]");
    Locate("bogus", "x");
    EXPECT_EQ(LastErrorText(), "Error # 220 (Invalid parameter)\r\nUnrecognized field name [Locate/Count/Sum(bogus)]");
    Select(2);
    Use(path("n.dbf") + " ALIAS SECOND");
    // The new area has had no Locate, so Continue fails there even though area 1 ran one.
    Continue();
    EXPECT_EQ(LastErrorText(), "Error # 220 (Invalid parameter)\r\nCall to CONTINUE not preceeded by call to LOCATE. [Continue]");
}

TEST_F(NavigationTest, LocatePassesOverHiddenRecords) {
    names({{"ABC", 1}, {"ABC", 2}});
    // Record 1 is deleted and hidden, so Locate passes it and stops on 2.
    deleteRecords({1});
    Settings.HideDeleted = true;
    EXPECT_TRUE(Locate("name", "ABC"));
    EXPECT_EQ(RecNo(), 2u);
}

TEST_F(NavigationTest, PeekAndPokeWorkOnTheFile) {
    names({{"a", 1}, {"b", 2}});
    Go(1);
    // Peek(field, record) reads the stored text of record 2 as it sits in the file: count 2 padded
    // to width 5.
    EXPECT_EQ(Peek(2, 2), "    2");
    EXPECT_EQ(RecNo(), 1u) << "Peek does not move";
    // A field number beyond the two fields gives an empty string.
    EXPECT_EQ(Peek(9, 1), "");
    ASSERT_TRUE(FLock());
    // Poke needs the file lock. The 13-character value is cut to the 10 characters of field 1.
    Poke("toolongvalue!", 1, 2);
    EXPECT_EQ(Peek(1, 2), "toolongval");
    // Writing "*" into field 0 marks record 2 deleted directly in the file.
    Poke("*", 0, 2);
    Go(2);
    EXPECT_TRUE(Deleted());
}

}  // namespace
}  // namespace zelko::engine::test
