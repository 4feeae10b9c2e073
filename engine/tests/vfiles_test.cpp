// Virtual files: opening commands, the five orders, replacing, deleting, packing, zapping,
// removing records, mode changes and sorting, field lists, errors, and the engine's
// navigation and AppendFrom working on them unchanged.
#include <algorithm>
#include <random>

#include "engine/VFiles.h"
#include "engine/layers.h"
#include "engine_fixture.h"

namespace zelko::engine::test {
namespace {

// Value record: deleted byte, name C 10 at 1 (11 bytes), count N 5 at 12 (4 bytes), memo
// number at 16 (4 bytes).
constexpr std::size_t kRecordSize = 20;

class VFilesTest : public EngineTest {
protected:
    // The engine fixture is set up first, then the virtual-file layer is installed. The layer that
    // was in place before is saved so TearDown can restore it.
    void SetUp() override {
        EngineTest::SetUp();
        m_previous = InstalledVirtualFileLayer();
        InstallVirtualFiles();
    }
    // The fixture's own teardown runs while the virtual-file layer is still installed. Only after
    // that is the saved layer put back.
    void TearDown() override {
        EngineTest::TearDown();
        InstallVirtualFileLayer(m_previous);
    }

    static std::vector<TFieldDesc> fields() {
        // The offsets match the value-record layout above and count from the start of the caller's
        // buffer, so byte 0 stays the deleted flag. The memo field is declared with length 0, yet
        // AddStru reports it as N of length 10.
        return {{"name", 'C', 10, 0, 1}, {"count", 'N', 5, 0, 12}, {"memo", 'M', 0, 0, 16}};
    }
    // Opens a virtual file with the three fields in the current area, keyed by name.
    void open(const std::string& command, std::uint8_t* buffer = nullptr) {
        // Each work area needs its own value record. Tests that open a second virtual file
        // therefore pass a separate buffer; otherwise the fixture's m_record is used.
        Use(command, buffer ? buffer : m_record, kRecordSize);
        AddStru(fields());
        // The key maker trims the name so that sorted modes compare names without their padding.
        Set_VFileKey_To([] { return trimmed(getC(1)); });
    }
    static std::string trimmed(std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    static void add(const std::string& name, int count = 0) {
        // Append adds what is in the value record, so the record is cleared and filled first.
        ClearRecord();
        setC(1, name);
        setI(2, count);
        Append();
    }
    static void addAll(const std::vector<std::string>& names) {
        // Counts run 1, 2, 3… in list order, so {"B","A","C","B"} adds B1, A2, C3 and B4. The
        // sorted tests use these counts to tell equal keys apart.
        int i = 0;
        for (const auto& n : names) add(n, ++i);
    }
    // Names in record order; with counts when asked.
    static std::vector<std::string> names(bool withCounts = false) {
        std::vector<std::string> out;
        // Walks from GoTop to end of file and leaves the file at end of file.
        for (GoTop(); !dEOF(); Skip(1))
            out.push_back(trimmed(getC(1)) + (withCounts ? std::to_string(getI(2)) : ""));
        return out;
    }

    std::uint8_t m_record[kRecordSize] = {};
    VirtualFileLayer* m_previous = nullptr;
};

TEST_F(VFilesTest, OpeningCommandsGiveAliasNameAndMode) {
    struct Case {
        std::string command, alias, file;
        int mode;
    };
    const Case cases[] = {
        {"*123* VIRTUAL FILE", "*123*", "*123*", FIFO},
        {"x.tmp LINKED LIST", "X", "X.TMP", FIFO},
        {"day VIRTUAL FILE ALIAS D1 TO HEAP DESCENDING", "D1", "DAY ALIAS D1", DESCENDING},
        {"lines LINKED LIST TO EMS LIFO", "LINES", "LINES", LIFO},
        {"a VIRTUAL FILE DESCENDING INSERTION ASCENDING", "A", "A", DESCENDING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Filling with 0xEE lets the count below show that opening the file zeroes all 20 bytes of
        // the caller's buffer.
        std::fill(std::begin(m_record), std::end(m_record), 0xEE);
        Use(c.command, m_record, kRecordSize);
        ASSERT_TRUE(IsVirtualFile());
        // The alias is the upper-cased name, or the ALIAS word's value. "*123*" stays as given,
        // and "TO HEAP" and "TO EMS" change neither the name nor the mode. In the last case the
        // first mode word, DESCENDING, decides the mode and the later words are not applied.
        EXPECT_EQ(Alias(), c.alias);
        EXPECT_EQ(FileNameOf(*CurrentArea()), c.file);
        EXPECT_EQ(VFileModeOf(), c.mode);
        EXPECT_EQ(RecCount(), 0u);
        EXPECT_EQ(RecNo(), 0u);
        EXPECT_TRUE(dEOF());
        EXPECT_TRUE(dBOF());
        EXPECT_EQ(FieldCount(), 0);
        EXPECT_EQ(std::count(std::begin(m_record), std::end(m_record), 0), std::ptrdiff_t(kRecordSize))
            << "the value record starts zeroed";
        EXPECT_FALSE(FLock()) << "locks are refused on virtual files";
        Use("");
        EXPECT_FALSE(IsVirtualFile());
    }
}

TEST_F(VFilesTest, AnAliasInUseOrNoBufferLeavesTheAreaEmpty) {
    open("*1* VIRTUAL FILE");
    Select(2);
    SetHaltOnError(false);
    std::uint8_t other[kRecordSize];
    // The failed open leaves area 2 empty, and area 1 keeps the alias "*1*". Opening without a
    // buffer is also refused with 220.
    Use("*1* VIRTUAL FILE", other, kRecordSize);
    EXPECT_EQ(LastErrorText(), "Error # 220 (Invalid parameter)\r\nAlias name \"*1*\" already in use. [USE]");
    EXPECT_EQ(CurrentArea(), nullptr);
    Use("*2* VIRTUAL FILE");
    EXPECT_EQ(EngineStatus, 220);
    EXPECT_EQ(CurrentArea(), nullptr);
    Select(1);
    EXPECT_TRUE(IsVirtualFile()) << "the first file is untouched";
}

TEST_F(VFilesTest, FifoAndLifoOrders) {
    open("f VIRTUAL FILE");
    addAll({"a", "b", "c"});
    EXPECT_EQ(RecNo(), 3u);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
    Select(2);
    std::uint8_t buffer[kRecordSize];
    open("l VIRTUAL FILE LIFO", buffer);
    addAll({"a", "b"});
    add("c");
    // FIFO adds at the end and makes the new record current, as RecNo 3 above shows. LIFO adds at
    // the front, so the newest record is number 1.
    EXPECT_EQ(RecNo(), 1u) << "the newest record is first and current";
    EXPECT_EQ(trimmed(getC(1)), "c");
    EXPECT_EQ(names(), (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(VFilesTest, InsertionModeInsertsBeforeTheCurrentRecord) {
    open("i VIRTUAL FILE");
    addAll({"a", "b", "c"});
    Set_VFileMode_To(INSERTION);
    Go(2);
    add("x");
    EXPECT_EQ(RecNo(), 2u);
    EXPECT_EQ(trimmed(getC(1)), "x") << "the value record holds the new record";
    Go(1);
    add("first");
    EXPECT_EQ(RecNo(), 1u);
    GoBottom();
    // Past the end there is no current record to insert before, so the record is appended as
    // number 6.
    Skip(1);  // past the end: the new record goes last
    add("last");
    EXPECT_EQ(RecNo(), 6u);
    EXPECT_EQ(names(), (std::vector<std::string>{"first", "a", "x", "b", "c", "last"}));

    // Hidden deleted records are stepped over on the way back.
    Go(3);
    DeleteRec();
    Settings.HideDeleted = true;
    // Record 4 is b, and record 3 before it is the hidden deleted x. y is inserted ahead of x and
    // becomes record 3, giving first, a, y, x, b, c, last.
    Go(4);
    add("y");
    EXPECT_EQ(RecNo(), 3u);
    Settings.HideDeleted = false;
    EXPECT_EQ(names(), (std::vector<std::string>{"first", "a", "y", "x", "b", "c", "last"}));
}

TEST_F(VFilesTest, SortedModesInsertByKey) {
    open("s VIRTUAL FILE ASCENDING");
    addAll({"B", "A", "C", "B"});
    // Equal keys B1 and B4 keep their arrival order. The next add shows the different case of a
    // key equal to the first record's.
    EXPECT_EQ(names(true), (std::vector<std::string>{"A2", "B1", "B4", "C3"}));
    add("A", 5);
    EXPECT_EQ(RecNo(), 1u) << "a key equal to the first record's goes before it";
    EXPECT_EQ(getI(2), 5) << "and the value record holds it";
    EXPECT_EQ(names(true), (std::vector<std::string>{"A5", "A2", "B1", "B4", "C3"}));

    Select(2);
    std::uint8_t buffer[kRecordSize];
    open("d VIRTUAL FILE DESCENDING", buffer);
    addAll({"B", "A", "C", "B", "D"});
    EXPECT_EQ(names(true), (std::vector<std::string>{"D5", "C3", "B1", "B4", "A2"}));
}

TEST_F(VFilesTest, SortedOrderMatchesASortOfManyKeys) {
    for (int mode : {ASCENDING, DESCENDING}) {
        open(std::string("m VIRTUAL FILE ") + (mode == ASCENDING ? "ASCENDING" : "DESCENDING"));
        // The fixed seed makes the keys and the shuffle repeat from run to run.
        std::mt19937 random(7);
        std::vector<std::string> keys;
        for (int i = 0; i < 3000; ++i) {
            // Distinct keys with bytes above 127, which must sort after ASCII.
            std::string key = std::to_string(random() % 100000000) + "-" + std::to_string(i);
            if (i % 7 == 0) key[0] = char(0xE9);
            // Keys are cut to the field length of 10, which can drop index digits and make
            // duplicates. The reference list is therefore sorted as unsigned bytes and
            // deduplicated before it is shuffled and added.
            keys.push_back(key.substr(0, 10));
        }
        std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
        });
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        std::vector<std::string> shuffled = keys;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        for (const auto& k : shuffled) add(k);
        // Only the reference list is reversed for DESCENDING; the file orders itself.
        if (mode == DESCENDING) std::reverse(keys.begin(), keys.end());
        EXPECT_EQ(names(), keys);
        // Closing area 1 lets the next loop pass reopen it in the other mode.
        Use("");
    }
}

TEST_F(VFilesTest, SortedAppendNeedsAKeyMakerOnceRecordsExist) {
    // Opened without Set_VFileKey_To, so the file has no key maker.
    Use("k VIRTUAL FILE ASCENDING", m_record, kRecordSize);
    AddStru(fields());
    add("first");
    EXPECT_EQ(RecCount(), 1u) << "the first record needs no key";
    SetHaltOnError(false);
    add("second");
    EXPECT_EQ(LastErrorText(), "Error # 1100 (Not a valid operation on Linked List)\r\nK is a \"Sorted\" virtual file "
                               "with no keymaker function. [Append/InsertRec/PushRec]");
    EXPECT_EQ(RecCount(), 1u);
    // Mode 7 is not one of the named modes; it is only caught when the next add is attempted.
    Set_VFileMode_To(7);  // stored as given with fewer than two records
    add("third");
    EXPECT_EQ(LastErrorText(),
              "Error # 1100 (Not a valid operation on Linked List)\r\n7 is an invalid VFile mode set for K [(AddLL) VFiles INTERNAL ERROR]");
    EXPECT_EQ(RecCount(), 1u);
}

TEST_F(VFilesTest, ReplaceMovesARecordOnlyInSortedModes) {
    open("r VIRTUAL FILE ASCENDING");
    addAll({"a", "b", "c"});
    Go(1);
    setC(1, "z");
    Replace();
    // The change takes effect through Replace, which moves a to its sorted place after c, making
    // it record 3.
    EXPECT_EQ(RecNo(), 3u) << "a larger key moves the record towards the end";
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c", "z"}));

    Set_VFileMode_To(FIFO);
    Go(1);
    setC(1, "zz");
    Replace();
    EXPECT_EQ(RecNo(), 1u);
    EXPECT_EQ(names(), (std::vector<std::string>{"zz", "c", "z"}));

    // A sorted file that lost its key maker refuses the replace and keeps the record.
    Select(2);
    std::uint8_t buffer[kRecordSize];
    Use("n VIRTUAL FILE ASCENDING", buffer, kRecordSize);
    AddStru(fields());
    // The first record is added before any key maker exists. The key maker set next is cleared
    // again before the replace.
    add("only");
    Set_VFileKey_To([] { return trimmed(getC(1)); });
    add("other");
    Set_VFileKey_To(nullptr);
    Go(1);
    setC(1, "changed");
    SetHaltOnError(false);
    Replace();
    EXPECT_EQ(EngineStatus, 1100);
    // names() reads the stored records, so the unstored "changed" in the value record does not
    // appear.
    EXPECT_EQ(names(), (std::vector<std::string>{"only", "other"}));
}

TEST_F(VFilesTest, DeleteRecallPackAndZap) {
    open("p VIRTUAL FILE");
    addAll({"a", "b", "c", "d"});
    // Records 1 and 3 are deleted, then record 3 is recalled, so Pack removes only a.
    for (std::uint32_t r : {1u, 3u}) {
        Go(r);
        DeleteRec();
        EXPECT_TRUE(Deleted());
    }
    Go(3);
    RecallRec();
    EXPECT_FALSE(Deleted());
    Go(4);
    // The record pointer was on 4 before the pack, yet afterwards the first record is current.
    ASSERT_TRUE(Pack());
    EXPECT_EQ(RecCount(), 3u);
    EXPECT_EQ(RecNo(), 1u);
    EXPECT_EQ(trimmed(getC(1)), "b") << "the first record is current after a pack";
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c", "d"}));

    for (std::uint32_t r = 1; r <= 3; ++r) {
        Go(r);
        DeleteRec();
    }
    // Packing a file whose records are all deleted leaves it empty, at both end and beginning of
    // file.
    ASSERT_TRUE(Pack());
    EXPECT_EQ(RecCount(), 0u);
    EXPECT_EQ(RecNo(), 0u);
    EXPECT_TRUE(dEOF());
    EXPECT_TRUE(dBOF());

    addAll({"x", "y"});
    ASSERT_TRUE(Zap());
    EXPECT_EQ(RecCount(), 0u);
    EXPECT_EQ(RecNo(), 0u);
    EXPECT_TRUE(dEOF());
    add("again");
    EXPECT_EQ(names(), (std::vector<std::string>{"again"}));
}

TEST_F(VFilesTest, SnipRecRemovesTheCurrentRecord) {
    open("c VIRTUAL FILE");
    addAll({"a", "b", "c"});
    Go(2);
    SnipRec();
    EXPECT_EQ(RecCount(), 2u);
    EXPECT_EQ(RecNo(), 2u) << "the next record takes the number";
    // The value record still holds b because SnipRec does not reload it.
    EXPECT_EQ(trimmed(getC(1)), "b") << "the value record is not changed";
    GoBottom();
    // GoBottom reaches c, now record 2. Removing it makes a, record 1, current.
    SnipRec();
    EXPECT_EQ(RecNo(), 1u) << "removing the last record makes the new last current";
    SnipRec();
    EXPECT_EQ(RecCount(), 0u);
    EXPECT_TRUE(dEOF());
    EXPECT_TRUE(dBOF());
    SnipRec();  // nothing to remove
    EXPECT_EQ(RecCount(), 0u);

    addAll({"p", "q"});
    GoBottom();
    Skip(1);
    // Skip(1) from the last record leaves no current record, so this SnipRec removes nothing.
    SnipRec();
    EXPECT_EQ(RecCount(), 2u) << "past the end there is no current record to remove";
}

TEST_F(VFilesTest, ModeChangesAndSorting) {
    open("m VIRTUAL FILE");
    add("b");
    Set_VFileMode_To(ASCENDING);
    EXPECT_EQ(VFileModeOf(), ASCENDING) << "one record: any mode";
    Set_VFileMode_To(FIFO);
    add("a");
    SetHaltOnError(false);
    // With two records a sort mode is refused, and the mode stays FIFO.
    Set_VFileMode_To(ASCENDING);
    EXPECT_EQ(LastErrorText(), "Error # 1100 (Not a valid operation on Linked List)\r\nCannot set a sort mode on a "
                               "virtual file containing records. (M) [(Set_VFileMode_To) VFiles]");
    EXPECT_EQ(VFileModeOf(), FIFO);
    SetHaltOnError(true);

    addAll({"d", "c"});
    Go(2);
    // Record 2 is a. b, a, d, c sort descending into d, c, b, a, so the deleted a ends up at
    // record 4 even though it was hidden during the sort.
    DeleteRec();
    Settings.HideDeleted = true;  // sorting moves hidden records too
    SortVFile(DESCENDING);
    EXPECT_EQ(VFileModeOf(), DESCENDING);
    EXPECT_EQ(RecNo(), 1u);
    EXPECT_EQ(trimmed(getC(1)), "d");
    Settings.HideDeleted = false;
    EXPECT_EQ(names(), (std::vector<std::string>{"d", "c", "b", "a"}));
    Go(4);
    EXPECT_TRUE(Deleted());
    Set_VFileMode_To(DESCENDING);  // already in it: allowed
    // Leaving a sort mode keeps the order; only new adds follow LIFO.
    Set_VFileMode_To(LIFO);  // leaving a sort mode keeps the order
    EXPECT_EQ(names(), (std::vector<std::string>{"d", "c", "b", "a"}));

    SetHaltOnError(false);
    SortVFile(INSERTION);
    // Neither refused sort changes the mode, which stays LIFO.
    EXPECT_EQ(LastErrorText(), "Error # 220 (Invalid parameter)\r\nSort mode not ASCENDING or DESCENDING for M [(SortVFile) VFiles]");
    Set_VFileKey_To(nullptr);
    SortVFile(ASCENDING);
    EXPECT_EQ(LastErrorText(), "Error # 1100 (Not a valid operation on Linked List)\r\nM has no KeyMaker.  Records "
                               "cannot be sorted. [SortVFile]");
    EXPECT_EQ(VFileModeOf(), LIFO);
}

TEST_F(VFilesTest, AddStruChecksAndInstallsTheFieldList) {
    Use("s VIRTUAL FILE", m_record, kRecordSize);
    // Names are upper-cased, trimmed and cut to 10 characters, and types are upper-cased. The
    // logical field's length 5 is reported as 1.
    AddStru({{"name  ", 'c', 5, 0, 1}, {"when", 'd', 0, 0, 7}, {"verylongname", 'l', 5, 0, 18}});
    ASSERT_EQ(FieldCount(), 3);
    EXPECT_EQ(Field(1), "NAME");
    EXPECT_EQ(FieldType(1), 'C');
    EXPECT_EQ(FieldLen(3), 1);
    EXPECT_EQ(Field(3), "VERYLONGNA");
    // Field 2 was given offset 7, so its address is m_record + 7.
    EXPECT_EQ(FieldAddress(2), m_record + 7) << "the offsets are the caller's";

    AddStru(fields());
    EXPECT_EQ(FieldType(3), 'N') << "a memo number is a plain integer here";
    EXPECT_EQ(FieldLen(3), 10);
    EXPECT_EQ(FieldDec(3), 0);

    struct Bad {
        TFieldDesc field;
        std::string message;
    };
    const Bad bad[] = {
        {{"empty", 'C', 0, 0, 1}, "Invalid length, field name: \"EMPTY\" in VFile field list. Alias= S [AddStru]"},
        {{"pic", 'G', 10, 0, 1}, "Invalid type \"G\" in VFile field list. Alias= S [AddStru]"},
        {{"far", 'N', 5, 2, 15}, "Invalid offset, field name: \"FAR\" in VFile field list. Alias= S [AddStru]"},
        {{"zero", 'L', 1, 0, 0}, "Invalid offset, field name: \"ZERO\" in VFile field list. Alias= S [AddStru]"},
    };
    SetHaltOnError(false);
    for (const Bad& b : bad) {
        // Each bad field follows a valid one. The whole list is refused and the three-field list
        // installed earlier stays.
        AddStru({{"ok", 'C', 3, 0, 1}, b.field});
        EXPECT_EQ(LastErrorText(), "Error # 211 (Invalid database field type encountered)\r\n" + b.message);
        EXPECT_EQ(FieldCount(), 3) << "the previous list stays";
        EXPECT_EQ(Field(1), "NAME");
    }
}

TEST_F(VFilesTest, ManagerOperationsNeedAVirtualFile) {
    SetHaltOnError(false);
    SnipRec();
    // With no file open in area 1, the message names the work area.
    EXPECT_EQ(LastErrorText(), "Error # 215 (No database in use)\r\nNo database in use [SnipRec]  WorkArea = 1");
    std::string table = path("T.DBF");
    CreateDbf(table, {{"name", 'C', 10, 0}});
    Use(table);
    SortVFile(ASCENDING);
    EXPECT_EQ(LastErrorText(), "Error # 1100 (Not a valid operation on Linked List)\r\nT is not a virtual file. [SortVFile]");
    // AddStru is refused on an ordinary table with 1100, and the table's single field stays.
    AddStru(fields());
    EXPECT_EQ(EngineStatus, 1100);
    EXPECT_EQ(FieldCount(), 1);
}

TEST_F(VFilesTest, NavigationLocateAndCopiesWorkOnVirtualFiles) {
    open("day VIRTUAL FILE");
    addAll({"a", "b", "c", "d"});
    GoTop();
    Skip(2);
    EXPECT_EQ(trimmed(getC(1)), "c");
    Skip(-1);
    EXPECT_EQ(trimmed(getC(1)), "b");
    Go(2);
    DeleteRec();
    Settings.HideDeleted = true;
    GoTop();
    Skip(1);
    EXPECT_EQ(trimmed(getC(1)), "c") << "hidden deleted records are stepped over";
    Settings.HideDeleted = false;
    // Locate matches the field by name and finds d at record 4.
    EXPECT_TRUE(Locate("name", "d"));
    EXPECT_EQ(RecNo(), 4u);
    SetHaltOnError(false);
    // Only four records exist, so Go(9) reports 212 and leaves the file at end of file.
    Go(9);
    EXPECT_EQ(EngineStatus, 212);
    EXPECT_TRUE(dEOF());
    SetHaltOnError(true);

    // Out to a table file and back into another virtual file.
    std::string table = path("OUT.DBF");
    CreateDbf(table, {{"name", 'C', 10, 0}, {"count", 'N', 5, 0}});
    Select(2);
    Use(table + " EXCLUSIVE");
    // The source is named by its opening command, the same as the one used to open it in area 1.
    AppendFrom("day VIRTUAL FILE");
    EXPECT_EQ(RecCount(), 4u);
    Go(2);
    EXPECT_TRUE(Deleted()) << "the deleted flag is copied";
    Go(4);
    EXPECT_EQ(trimmed(getC(1)), "d");
    EXPECT_EQ(getI(2), 4);
    Select(3);
    std::uint8_t buffer[kRecordSize];
    open("back VIRTUAL FILE DESCENDING", buffer);
    AppendFrom(table);
    // Counts come from the table, and record 2's deleted b is copied too, since deleted records
    // are not hidden here.
    EXPECT_EQ(names(true), (std::vector<std::string>{"d4", "c3", "b2", "a1"}));
}

TEST_F(VFilesTest, ClosingFreesTheRecords) {
    open("c VIRTUAL FILE");
    addAll({"a", "b"});
    Use("");
    EXPECT_EQ(CurrentArea(), nullptr);
    open("c VIRTUAL FILE");
    // Reopening under the same name gives a fresh, empty file.
    EXPECT_EQ(RecCount(), 0u) << "a new virtual file under the same name starts empty";
}

TEST_F(VFilesTest, LargeSortedFilesStayFast) {
    open("big VIRTUAL FILE ASCENDING");
    std::mt19937 random(3);
    constexpr int kCount = 30000;
    // Random keys of up to nine digits may repeat, so the check below allows equal neighbours. For
    // ASCII digits, std::string comparison matches the file's byte order.
    for (int i = 0; i < kCount; ++i) add(std::to_string(random() % 1000000000), i);
    EXPECT_EQ(RecCount(), std::uint32_t(kCount));
    std::string previous;
    std::uint32_t seen = 0;
    for (GoTop(); !dEOF(); Skip(1), ++seen) {
        std::string key = trimmed(getC(1));
        ASSERT_LE(previous, key);
        previous = key;
    }
    EXPECT_EQ(seen, std::uint32_t(kCount));
}

}  // namespace
}  // namespace zelko::engine::test
