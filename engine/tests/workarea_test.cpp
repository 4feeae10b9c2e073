// Work areas: selecting, opening by command, aliases, field access, the value record and locks.
#include "engine_fixture.h"

namespace zelko::engine::test {
namespace {

class WorkAreaTest : public EngineTest {
protected:
    // The table has code C5, qty N4, price N6.2, born D8, ok L1 and notes M10. Its value record is
    // 1 + 6 + 4 + 8 + 11 + 1 + 4 = 35 bytes, the size CallerSuppliedValueRecordMustHaveTheSize
    // expects.
    std::string makeTable(const std::string& name = "t.dbf") {
        std::string file = path(name);
        CreateDbf(file, {{"code", 'C', 5, 0}, {"qty", 'N', 4, 0}, {"price", 'N', 6, 2}, {"born", 'D', 8, 0},
                         {"ok", 'L', 1, 0}, {"notes", 'M', 10, 0}});
        return file;
    }
};

TEST_F(WorkAreaTest, SelectLimits) {
    SetHaltOnError(false);
    std::string file = makeTable();
    // Every selectable area is filled, so Select(0), which looks for a free area, must fail.
    for (int i = 1; i <= kSelectableAreas; ++i) {
        Select(i);
        Use(file + " ALIAS A" + std::to_string(i));
        ASSERT_EQ(EngineStatus, 0) << i;
    }
    Select(0);
    EXPECT_EQ(EngineStatus, 220);
    EXPECT_EQ(LastErrorText(), "Error # 220 (Invalid parameter)\r\nNo free workarea available [Select(0)]");
    Select(34);
    EXPECT_EQ(LastErrorText(), "Error # 220 (Invalid parameter)\r\nInvalid workarea selected = [Select(34)]");
    Select(5);
    CloseArea();
    // Area 5 was closed above, and Select(0) takes the lowest empty area.
    Select(0);
    EXPECT_EQ(CurrentWorkArea(), 5) << "the lowest empty slot";
    CloseAll();
    EXPECT_EQ(CurrentWorkArea(), 1);
    EXPECT_EQ(AreaAt(3), nullptr);
}

TEST_F(WorkAreaTest, AliasesAreUnique) {
    std::string file = makeTable("diary.dbf");
    Use(file);
    // With no ALIAS word, the alias is the upper-cased file name without its extension.
    EXPECT_EQ(Alias(), "DIARY");
    Select(2);
    SetHaltOnError(false);
    Use(makeTable("other.dbf") + " ALIAS DIARY");
    EXPECT_EQ(EngineStatus, 220);
    EXPECT_EQ(LastErrorText(), "Error # 220 (Invalid parameter)\r\nAlias name \"DIARY\" already in use. [USE]");
    EXPECT_EQ(CurrentArea(), nullptr);
    // An alias given in lower case is stored upper-cased.
    Use(path("other.dbf") + " alias second");
    EXPECT_EQ(Alias(), "SECOND");
}

TEST_F(WorkAreaTest, FileNamesKeepTheirLetterCase) {
    CreateDbf(path("MixedCase"), {{"a", 'C', 1, 0}});  // the extension is added to the name as given
    EXPECT_TRUE(std::filesystem::exists(path("MixedCase.DBF")));
    Use(path("MixedCase"));
    ASSERT_NE(CurrentArea(), nullptr);
    EXPECT_EQ(CurrentArea()->fileName, path("MixedCase.DBF"));
    EXPECT_EQ(Alias(), "MIXEDCASE");
}

TEST_F(WorkAreaTest, EmptyCommandOnlyCloses) {
    Use(makeTable());
    Use("");
    EXPECT_EQ(CurrentArea(), nullptr);
}

TEST_F(WorkAreaTest, OperationsWithoutATableReport215) {
    SetHaltOnError(false);
    Select(7);
    // With no file open, FieldType answers a blank, and the message names work area 7.
    EXPECT_EQ(FieldType(1), ' ');
    EXPECT_EQ(LastErrorText(), "Error # 215 (No database in use)\r\nNo database in use [FieldType()]  WorkArea = 7");
    GoTop();
    EXPECT_EQ(EngineStatus, 215);
    EXPECT_EQ(FieldCount(), 0);
}

TEST_F(WorkAreaTest, FieldQueries) {
    Use(makeTable());
    EXPECT_EQ(FieldCount(), 6);
    EXPECT_EQ(FieldNo("Qty"), 2);
    // Compared on the first 10 characters, "priceXXXXX" differs from "price", so the result is 0.
    // "notes     " equals the padded field name, so the trailing text is ignored.
    EXPECT_EQ(FieldNo("priceXXXXXXXX"), 0);
    EXPECT_EQ(FieldNo("notes     trailing"), 6) << "compared on the first 10 characters";
    EXPECT_EQ(FieldNo("missing"), 0);
    EXPECT_EQ(Field(3), "PRICE");
    EXPECT_EQ(FieldType(6), 'M');
    EXPECT_EQ(FieldDec(3), 2);
    // A date field reports 10 with the century setting that applies here and 8 once it is turned
    // off. The memo's length stays 10 either way.
    EXPECT_EQ(FieldLen(4), 10);
    Settings.Century = false;
    EXPECT_EQ(FieldLen(4), 8);
    EXPECT_EQ(FieldLen(6), 10);
    SetHaltOnError(false);
    EXPECT_EQ(FieldLen(7), 0);
    EXPECT_EQ(LastErrorText(), "Error # 220 (Invalid parameter)\r\nInvalid field number. [FieldLen(7)]");
    EXPECT_EQ(Field(0), "");
    EXPECT_EQ(LastErrorText(), "Error # 220 (Invalid parameter)\r\nInvalid field number. [Field(0)]");
}

TEST_F(WorkAreaTest, ValueRecordLayout) {
    std::string file = path("layout.dbf");
    CreateDbf(file, {{"a", 'C', 5, 0}, {"b", 'N', 4, 0}, {"c", 'N', 6, 2}});
    Use(file);
    // Address 0 is the start of the value record, its deleted byte.
    EXPECT_EQ(FieldAddress(0), CurrentArea()->valueRecord);
    // In the value record, a C5 field takes 6 bytes, N4 without decimals 4, and N6.2 with decimals
    // 8. Field 3 therefore starts at 1 + 6 + 4 = 11, and the record is 19 bytes.
    EXPECT_EQ(FieldAddress(3) - FieldAddress(0), 1 + 6 + 4);
    EXPECT_EQ(ValueRecordSize(), 1u + 6 + 4 + 8);
    SetHaltOnError(false);
    EXPECT_EQ(FieldAddress(4), nullptr);
    EXPECT_EQ(LastErrorText(), "Error # 220 (Invalid parameter)\r\nInvalid field number. [FieldAddress(4)]");
}

TEST_F(WorkAreaTest, CallerSuppliedValueRecordMustHaveTheSize) {
    std::string file = makeTable();
    std::vector<std::uint8_t> buffer(10);
    SetHaltOnError(false);
    Use(file, buffer.data(), buffer.size());
    EXPECT_EQ(EngineStatus, 266);
    std::string up = file;
    for (char& c : up) c = char(std::toupper(static_cast<unsigned char>(c)));
    // The message repeats the path upper-cased and gives the 35-byte record size against the
    // buffer's 10.
    EXPECT_EQ(LastErrorText(), "Error # 266 (Invalid size)\r\nDatabase record/buffer size mismatch: " + up +
                                   "  [USE()]\n\rRecord Size=" + std::to_string(1 + 6 + 4 + 8 + 11 + 1 + 4) +
                                   ", Buffer Size=10");
    EXPECT_EQ(CurrentArea(), nullptr);
    // A zero size is refused with 220, a different error from the size mismatch above.
    Use(file, buffer.data(), 0);
    EXPECT_EQ(EngineStatus, 220);
    std::vector<std::uint8_t> right(35);
    Use(file, right.data(), right.size());
    EXPECT_EQ(EngineStatus, 0);
    // A buffer of the right size becomes the value record itself, not a copy.
    EXPECT_EQ(FieldAddress(0), right.data());
}

TEST_F(WorkAreaTest, GetFieldTextForms) {
    Use(makeTable() + " EXCLUSIVE");
    ClearRecord();
    setC(1, "AB");
    setI(2, 42);
    setN(3, 3.5);
    setC(4, "12/24/2026");
    setL(5, true);
    Append();
    // Text forms pad to the field width: C5 on the right, N4 and N6.2 on the left, with two
    // decimals for price.
    EXPECT_EQ(GetField(1), "AB   ");
    EXPECT_EQ(GetField(2), "  42");
    EXPECT_EQ(GetField(3), "  3.50");
    EXPECT_EQ(GetField(4), "12/24/2026");
    EXPECT_EQ(GetField(5), "Y");
    // Memo text follows the stored number in the value record: 0 gives "none", a negative number
    // "BLOB" and a positive one "MEMO". setI changes only the value record, and GetField reads it
    // from there.
    EXPECT_EQ(GetField(6), "none");
    Settings.DecimalChar = ',';
    EXPECT_EQ(GetField(3), "  3,50");
    setI(6, -4);
    EXPECT_EQ(GetField(6), "BLOB");
    setI(6, 9);
    EXPECT_EQ(GetField(6), "MEMO");
}

TEST_F(WorkAreaTest, LockStateRules) {
    std::string file = makeTable();
    Use(file);
    ClearRecord();
    ASSERT_TRUE(FLock());
    Append();
    Append();
    // A second FLock while holding one succeeds. ALock and RLock are refused while the file lock
    // is held, yet every record counts as locked.
    EXPECT_TRUE(FLock()) << "held already";
    EXPECT_FALSE(ALock());
    EXPECT_FALSE(RLock()) << "RLock after FLock";
    EXPECT_TRUE(IsLocked(2));
    Unlock();
    Go(1);
    EXPECT_TRUE(RLock());
    EXPECT_FALSE(FLock()) << "FLock after RLock";
    EXPECT_FALSE(ALock());
    Go(2);
    EXPECT_TRUE(RLock());
    EXPECT_TRUE(IsLocked(1));
    EXPECT_TRUE(IsLocked(2));
    // Record locks are kept newest first, so after locking 1 then 2 the front is 2.
    EXPECT_EQ(CurrentArea()->recordLocks.front(), 2u) << "newest first";
    EXPECT_TRUE(UnlockRec(-1));
    EXPECT_FALSE(IsLocked(1)) << "-1 releases the oldest";
    SetHaltOnError(false);
    SetRaiseExceptions(true);
    // An unlocked record fails with 220 but throws nothing, even with exceptions turned on.
    EXPECT_FALSE(UnlockRec(7)) << "not locked: false, no exception";
    EXPECT_EQ(EngineStatus, 220);
    EXPECT_EQ(LastErrorText(), "Error # 220 (Invalid parameter)\r\nRecord not locked. [UnlockRec(7)]");
    EXPECT_FALSE(UnlockRec(-9));
    EXPECT_TRUE(UnlockRec(-3));
    EXPECT_EQ(CurrentArea()->lockState, LockState::None);
    EXPECT_TRUE(FLock());
}

TEST_F(WorkAreaTest, LocksExcludeAnotherAreaOnTheSameFile) {
    std::string file = makeTable();
    Use(file);
    ASSERT_TRUE(FLock());
    ClearRecord();
    Append();
    Append();
    Unlock();
    Select(2);
    Use(file + " ALIAS SECOND");
    Select(1);
    Go(1);
    ASSERT_TRUE(RLock());
    Select(2);
    EXPECT_FALSE(FLock()) << "another area's record lock keeps the file lock out";
    // The other area's lock on record 1 refuses this area's FLock and its RLock on record 1, but
    // not its ALock or its RLock on record 2.
    EXPECT_TRUE(ALock()) << "the append byte is not a record";
    Unlock();
    Go(1);
    EXPECT_FALSE(RLock());
    Go(2);
    EXPECT_TRUE(RLock());
    Select(1);
    Unlock();
    Select(2);
    Unlock();
    EXPECT_TRUE(FLock());
    Select(1);
    // Area 2 now holds the file lock, so area 1 gets neither the append lock nor the file lock.
    EXPECT_FALSE(ALock());
    EXPECT_FALSE(FLock());
}

TEST_F(WorkAreaTest, ExclusiveOpenKeepsOtherOpensOut) {
    std::string file = makeTable();
    Use(file + " EXCLUSIVE");
    Select(2);
    SetHaltOnError(false);
    Use(file + " ALIAS OTHER");
    EXPECT_EQ(EngineStatus, 32);
    Select(1);
    CloseArea();
    Use(file);
    Select(2);
    Use(file + " ALIAS OTHER EXCLUSIVE");
    // A shared open in area 1 refuses an exclusive open in area 2 with 32, yet a second shared
    // open succeeds.
    EXPECT_EQ(EngineStatus, 32) << "no exclusive open while another open exists";
    Use(file + " ALIAS OTHER");
    EXPECT_EQ(EngineStatus, 0);
}

TEST_F(WorkAreaTest, ExclusiveWordMustStandAlone) {
    std::string file = path("exclusive_x.dbf");
    CreateDbf(file, {{"a", 'C', 1, 0}});
    // The file name contains "exclusive", but only a separate EXCLUSIVE word in the command makes
    // the open exclusive.
    Use(path("exclusive_x.dbf"));
    ASSERT_NE(CurrentArea(), nullptr);
    EXPECT_FALSE(CurrentArea()->exclusive);
}

TEST_F(WorkAreaTest, SharingOffPlacesNoLocksButKeepsTheState) {
    std::string file = makeTable();
    Settings.SharingOn = false;
    Use(file);
    // With sharing off, every open is exclusive.
    EXPECT_TRUE(CurrentArea()->exclusive);
    ClearRecord();
    Append();
    EXPECT_TRUE(RLock());
    // No lock is placed on the file, but the record-lock state still refuses FLock until Unlock
    // clears it.
    EXPECT_FALSE(FLock());
    Unlock();
    EXPECT_TRUE(FLock());
}

}  // namespace
}  // namespace zelko::engine::test
