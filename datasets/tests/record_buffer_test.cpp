// The record-buffer dataset over a table: rows, navigation, field objects, the typed xBase
// operations with their type checks, editing through the framework, and notifications.
#include <memory>

#include "datasets/UTzFDS.h"
#include "datasets_fixture.h"
#include "engine/navigation.h"

namespace zelko::datasets::test {
namespace {

// Tests TTzDbf as a record-buffer dataset over one dbf table. The table() helper creates a
// five-field file, appends one record per given name under an append lock, and goes to the top.
// readAll walks the rows from first to eof through the field objects. The tests set the padded,
// type-checked xBase calls (GetCField, SetLongField and so on) against the trimmed, typed field
// objects. They also cover navigation with several buffer window sizes, hidden deleted records,
// bookmarks, editing states, Zap and Pack, listeners and errors on a closed component.
class RecordBufferTest : public DatasetsTest {
protected:
    // A table "name C 30, count N 6 1, qty N 5 0, day D, ok L" with the given names.
    std::unique_ptr<TTzDbf> table(const std::vector<std::string>& names, const std::string& component = "dbItems",
                                  const std::string& file = "items.dbf") {
        auto t = std::make_unique<TTzDbf>(component);
        t->setDbfFileName(path(file));
        t->DbfFields = {"name, C, 30, 0", "count, N, 6, 1", "qty, N, 5, 0", "day, D, 8, 0", "ok, L, 1, 0"};
        t->open();
        int i = 0;
        for (const std::string& n : names) {
            t->ClearRecord();
            t->SetCField("name", n);
            t->SetLongField("qty", ++i);
            // Record i gets qty i and count i * 1.5, so the third name gets qty 3 and count 4.5.
            t->SetRealField("count", i * 1.5);
            EXPECT_TRUE(t->ALock());
            t->AppendRec();
            t->UnLock();
        }
        // The table is left on its first record.
        t->GoTop();
        return t;
    }

    static std::vector<std::string> readAll(TTzDbf& t) {
        std::vector<std::string> out;
        for (t.first(); !t.eof(); t.next()) out.push_back(t.fieldByName("name").asString());
        return out;
    }
};

TEST_F(RecordBufferTest, CharacterFieldKeepsItsBlanksInTheOperationsApiButNotInTheFieldObject) {
    auto t = table({"apple"});
    // The 30-wide field is padded: "apple" plus 25 blanks.
    EXPECT_EQ(t->GetCField("name"), "apple" + std::string(25, ' '));
    EXPECT_EQ(t->fieldByName("name").asString(), "apple");
    EXPECT_EQ(t->fieldByName("qty").asInteger(), 1);
    EXPECT_DOUBLE_EQ(t->fieldByName("count").asFloat(), 1.5);
    EXPECT_EQ(t->fields(0).dataType(), FieldType::String);
    EXPECT_EQ(t->fields(1).dataType(), FieldType::Float);
    // The precision reported is the field width, 6.
    EXPECT_EQ(t->fields(1).precision(), 6);
    EXPECT_EQ(t->fields(2).dataType(), FieldType::Integer);
    EXPECT_EQ(t->fields(3).dataType(), FieldType::Date);
    EXPECT_EQ(t->fields(3).editMask(), "99/99/9999;1; ");
    EXPECT_EQ(t->fields(4).dataType(), FieldType::Boolean);
}

TEST_F(RecordBufferTest, TypeChecksReportTheExpectedAndActualTypeAndLeaveTheRecord) {
    auto t = table({"apple"});
    // This is the file name of the current work area, used in the unknown-field message.
    const std::string file = engine::CurrentArea()->fileName;
    struct Case {
        const char* name;
        std::function<void(TTzDbf&)> call;
        std::string message;
    };
    // Each message gives the expected type, then CRLF, then the actual type. Getters give back 0,
    // "" or false when the check fails.
    const Case cases[] = {
        {"GetLongField on decimals", [](TTzDbf& d) { EXPECT_EQ(d.GetLongField("count"), 0); },
         "'GetLongField()' expects field 'count' to be of type:\r\n'numeric, without decimals'.'count' actually is: "
         "'Numeric, width: 6 decimals: 1'"},
        {"GetRealField on integer", [](TTzDbf& d) { EXPECT_EQ(d.GetRealField("qty"), 0); },
         "'GetRealField()' expects field 'qty' to be of type:\r\n'numeric, with decimals'.'qty' actually is: "
         "'Numeric, width: 5 decimals: 0'"},
        {"GetCField on date", [](TTzDbf& d) { EXPECT_EQ(d.GetCField("day"), ""); },
         "'GetCField()' expects field 'day' to be of type:\r\n'character'.'day' actually is: 'Date'"},
        {"SetDField on logical", [](TTzDbf& d) { d.SetDField("ok", "12/12/2026"); },
         "'SetDField()' expects field 'ok' to be of type:\r\n'date'.'ok' actually is: 'Logical'"},
        {"SetCField on numeric", [](TTzDbf& d) { d.SetCField("qty", "x"); },
         "'SetCField()' expects field 'qty' to be of type:\r\n'character'.'qty' actually is: "
         "'Numeric, width: 5 decimals: 0'"},
        {"GetLField on character", [](TTzDbf& d) { EXPECT_FALSE(d.GetLField("name")); },
         "'GetLField()' expects field 'name' to be of type:\r\n'logical'.'name' actually is: 'Character'"},
        {"unknown field", [](TTzDbf& d) { EXPECT_EQ(d.GetCField("nosuch"), ""); },
         "Field 'nosuch' not in '" + file + "' [GetCField]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // While the guard lives, the error is recorded in EngineStatus and LastErrorText
            // instead of being thrown.
            engine::HaltOffGuard quiet;
            c.call(*t);
            EXPECT_EQ(engine::EngineStatus, 220);
            EXPECT_EQ(engine::LastErrorText(), "Error # 220 (Invalid parameter)\r\n" + c.message);
        }
        EXPECT_EQ(t->state(), DataSetState::Browse);
        // A refused call leaves the record as it was.
        EXPECT_EQ(t->GetCField("name").substr(0, 5), "apple");
        // With halting on (and exceptions raised) the report stops the call.
        EXPECT_THROW(c.call(*t), engine::EVovuzError);
    }
}

TEST_F(RecordBufferTest, NumbersAndDatesAsStoredAndAsRead) {
    const std::string file = path("stored.dbf");
    engine::CreateDbf(file, {{"amount", 'N', 9, 1}, {"day", 'D', 8, 0}, {"qty", 'N', 4, 0}});
    engine::Use(file);
    engine::FLock();
    engine::ClearRecord();
    engine::Append();
    engine::Use("");
    auto bytes = readBytes(file);
    // Bytes 8 and 9 hold the header length, least significant byte first, so the first record
    // starts right after it.
    const int header = bytes[8] | (bytes[9] << 8);
    // The record holds a blank deletion flag, then amount in 9 characters, then 8 blanks for a
    // blank date, then qty in 4 characters.
    const std::string record = " " + std::string("     12.3") + "        " + "  42";
    std::copy(record.begin(), record.end(), bytes.begin() + header);
    writeBytes(file, bytes);

    TTzDbf t("dbStored");
    t.setDbfFileName(file);
    t.open();
    EXPECT_DOUBLE_EQ(t.GetRealField("amount"), 12.3);
    // GetField returns the stored text as it is, without parsing it.
    EXPECT_EQ(t.GetField("amount"), "     12.3");
    // An all-blank date reads as null and shows as empty text.
    EXPECT_TRUE(t.fieldByName("day").isNull());
    EXPECT_EQ(t.fieldByName("day").displayText(), "");
    EXPECT_EQ(t.GetLongField("qty"), 42);

    // Setting a field from Browse starts Edit, as the next check shows.
    t.SetDField("day", "02/28/2027");
    EXPECT_EQ(t.state(), DataSetState::Edit);
    EXPECT_EQ(t.fieldByName("day").displayText(), "02/28/2027");
    EXPECT_DOUBLE_EQ(t.fieldByName("day").asDateTime(), DayCount(2027, 2, 28));
    t.fieldByName("amount").setAsFloat(7.26);  // kept to the field's one decimal when read back
    ASSERT_TRUE(t.RLock());
    t.ReplaceRec();
    t.UnLock();
    EXPECT_EQ(t.state(), DataSetState::Browse);
    // 7.26 goes back to the field's one decimal as 7.3.
    EXPECT_DOUBLE_EQ(t.fieldByName("amount").asFloat(), 7.3);
    // The date is stored as YYYYMMDD, "20270228".
    EXPECT_EQ(recordBytes(file, 1), " " + std::string("      7.3") + "20270228" + "  42");
}

TEST_F(RecordBufferTest, DateFieldTakesEngineDatesAndTheBlankDate) {
    auto t = table({"a"});
    t->edit();
    DataField& day = t->fieldByName("day");
    day.setAsString("3/4/2026");
    // The short date "3/4/2026" is shown padded to the mask as "03/04/2026".
    EXPECT_EQ(day.displayText(), "03/04/2026");
    // The blank mask text clears the date to null.
    day.setAsString("  /  /    ");
    EXPECT_TRUE(day.isNull());
    // Month 31 is not a valid date, so setAsString throws.
    EXPECT_THROW(day.setAsString("31/31/2026"), EDatabaseError);
    t->cancel();
}

TEST_F(RecordBufferTest, AppendRecAfterClearRecordAddsOneRecordAndBrowsesIt) {
    auto t = table({"one", "two"});
    // On a table that has rows, ClearRecord enters Edit, not Insert.
    t->ClearRecord();
    EXPECT_EQ(t->state(), DataSetState::Edit);
    EXPECT_TRUE(t->modified());
    t->SetCField("name", "three");
    ASSERT_TRUE(t->ALock());
    t->AppendRec();
    t->UnLock();
    EXPECT_EQ(t->state(), DataSetState::Browse);
    // AppendRec adds the cleared record as a new record instead of replacing the current one, so
    // the count grows from 2 to 3.
    EXPECT_EQ(t->RecCount(), 3u);
    EXPECT_EQ(t->recNo(), 3);
    EXPECT_EQ(t->fieldByName("name").asString(), "three");
    EXPECT_EQ(readAll(*t), (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(RecordBufferTest, ClearRecordOnAnEmptyTableInsertsAndAppendRecBrowsesTheNewRecord) {
    auto t = table({});
    EXPECT_TRUE(t->isEmpty());
    t->ClearRecord();
    // On an empty table ClearRecord enters Insert instead.
    EXPECT_EQ(t->state(), DataSetState::Insert);
    t->SetCField("name", "first");
    ASSERT_TRUE(t->ALock());
    t->AppendRec();
    t->UnLock();
    EXPECT_EQ(t->state(), DataSetState::Browse);
    EXPECT_FALSE(t->isEmpty());
    EXPECT_EQ(t->fieldByName("name").asString(), "first");
}

TEST_F(RecordBufferTest, NavigationInEveryWindowSize) {
    // The windows hold fewer rows than the table, a few of them, and more than the table's five
    // rows.
    for (int window : {1, 3, 10}) {
        SCOPED_TRACE(window);
        // The engine is reset and the file removed, so each window size starts from a new table.
        // Exceptions have to be switched on again after the reset.
        engine::ResetEngine();
        engine::SetRaiseExceptions(true);
        std::filesystem::remove(path("items.dbf"));
        auto t = table({"a", "b", "c", "d", "e"});
        t->setBufferCount(window);
        EXPECT_EQ(readAll(*t), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
        EXPECT_TRUE(t->eof());
        // Past the end, the fields still show the last row, "e".
        EXPECT_EQ(t->fieldByName("name").asString(), "e");
        std::vector<std::string> back;
        for (t->last(); !t->bof(); t->prior()) back.push_back(t->fieldByName("name").asString());
        EXPECT_EQ(back, (std::vector<std::string>{"e", "d", "c", "b", "a"}));
        t->first();
        // Skip returns the number of rows it moved, 3 here.
        EXPECT_EQ(t->Skip(3), 3);
        EXPECT_EQ(t->GetCField("name").substr(0, 1), "d");  // the engine stands on the active row
        // From d only one row remains, so Skip(5) returns 1 and sets dEOF. Skip(-2) then lands on
        // c.
        EXPECT_EQ(t->Skip(5), 1);
        EXPECT_TRUE(t->dEOF());
        EXPECT_EQ(t->Skip(-2), -2);
        EXPECT_EQ(t->GetCField("name").substr(0, 1), "c");
        t->Go(2);
        EXPECT_EQ(t->fieldByName("name").asString(), "b");
        EXPECT_EQ(t->GetCField("name").substr(0, 1), "b");
    }
}

TEST_F(RecordBufferTest, HiddenDeletedRecordsAreSkippedAndTheirBookmarksInvalid) {
    auto t = table({"a", "b", "c"});
    t->HideDeletedRecs = true;
    t->Go(2);
    Bookmark b = t->getBookmark();
    ASSERT_TRUE(b);
    EXPECT_TRUE(t->bookmarkValid(b));
    t->remove();  // delete with lock
    EXPECT_EQ(readAll(*t), (std::vector<std::string>{"a", "c"}));
    // Once its record is deleted and hidden, the bookmark of record 2 is no longer valid.
    EXPECT_FALSE(t->bookmarkValid(b));
    // Bookmark 9 is past the three records, and an empty bookmark is never valid.
    EXPECT_FALSE(t->bookmarkValid(Bookmark(9)));
    EXPECT_FALSE(t->bookmarkValid(std::nullopt));
    EXPECT_TRUE(t->bookmarkValid(Bookmark(3)));
    EXPECT_EQ(t->compareBookmarks(Bookmark(3), Bookmark(3)), 0);
    EXPECT_EQ(t->compareBookmarks(Bookmark(3), Bookmark(1)), 1);
    // An empty bookmark compares lower than a set one.
    EXPECT_EQ(t->compareBookmarks(Bookmark(3), std::nullopt), 1);
    t->HideDeletedRecs = false;
    EXPECT_EQ(readAll(*t), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RecordBufferTest, TwoDatasetsKeepTheirOwnPositions) {
    auto items = table({"a", "b", "c"});
    auto others = table({"x", "y"}, "dbOthers", "others.dbf");
    items->Go(2);
    others->Go(1);
    // Each component has its own work area, so moving or editing one leaves the other where it
    // was.
    EXPECT_NE(items->workArea(), others->workArea());
    EXPECT_EQ(others->RecCount(), 2u);
    EXPECT_EQ(items->RecCount(), 3u);
    EXPECT_EQ(items->GetCField("name").substr(0, 1), "b");
    EXPECT_EQ(others->GetCField("name").substr(0, 1), "x");
    items->next();
    EXPECT_EQ(others->GetCField("name").substr(0, 1), "x");
    others->next();
    EXPECT_EQ(items->GetCField("name").substr(0, 1), "c");
    EXPECT_EQ(others->GetCField("name").substr(0, 1), "y");
    // The edit changes only the items component's record.
    items->SetCField("name", "changed");
    EXPECT_EQ(others->GetCField("name").substr(0, 1), "y");
    EXPECT_EQ(items->GetCField("name").substr(0, 7), "changed");
}

TEST_F(RecordBufferTest, EditingThroughFieldObjects) {
    auto t = table({"a", "b"});
    EXPECT_THROW(t->fieldByName("name").setAsString("x"), EDatabaseError);  // browse state

    t->Go(2);
    t->edit();
    t->fieldByName("name").setAsString("bee");
    t->fieldByName("ok").setAsBoolean(true);
    // Setting fields through the field objects after edit marks the row as modified.
    EXPECT_TRUE(t->modified());
    t->post();
    EXPECT_EQ(t->fieldByName("name").asString(), "bee");
    EXPECT_TRUE(t->fieldByName("ok").asBoolean());

    t->append();
    t->fieldByName("name").setAsString("cee");
    t->fieldByName("qty").setAsInteger(7);
    // post after append adds the new record, so the count goes to 3.
    t->post();
    EXPECT_EQ(t->RecCount(), 3u);
    EXPECT_EQ(t->fieldByName("name").asString(), "cee");

    t->first();
    t->edit();
    t->fieldByName("name").setAsString("dropped");
    // cancel throws the edit away and brings back the stored "a".
    t->cancel();
    EXPECT_EQ(t->fieldByName("name").asString(), "a");
    EXPECT_EQ(readAll(*t), (std::vector<std::string>{"a", "bee", "cee"}));

    t->first();
    t->edit();
    t->fieldByName("name").setAsString("moved on");
    t->next();  // a changed row is posted before moving
    EXPECT_EQ(readAll(*t), (std::vector<std::string>{"moved on", "bee", "cee"}));
}

TEST_F(RecordBufferTest, ZapAndPackResynchroniseTheRows) {
    auto t = table({"a", "b", "c"});
    t->Go(2);
    ASSERT_TRUE(t->RLock());
    t->DeleteRec();
    t->UnLock();
    // Deleting the record does not move off it, and it still shows "b".
    EXPECT_EQ(t->fieldByName("name").asString(), "b");
    // Pack removes the deleted b, and the rows are read again from the file.
    EXPECT_TRUE(t->Pack());
    EXPECT_EQ(readAll(*t), (std::vector<std::string>{"a", "c"}));
    // Zap empties the table and leaves the component at eof with no records.
    EXPECT_TRUE(t->Zap());
    EXPECT_TRUE(t->isEmpty());
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(t->RecCount(), 0u);
}

TEST_F(RecordBufferTest, NotificationsAndDisabledControls) {
    auto t = table({"a", "b", "c"});
    std::vector<DataEvent> events;
    // addListener returns an id, which removeListener uses later.
    int id = t->addListener([&](DataEvent e, std::intptr_t) { events.push_back(e); });
    t->next();
    EXPECT_EQ(events, (std::vector<DataEvent>{DataEvent::DataSetScroll}));
    events.clear();
    t->SetCField("name", "x");
    // Editing from Browse sends UpdateState, then RecordChange twice.
    EXPECT_EQ(events, (std::vector<DataEvent>{DataEvent::UpdateState, DataEvent::RecordChange, DataEvent::RecordChange}));

    events.clear();
    // While controls are disabled no event reaches the listener, and enableControls then sends one
    // DataSetChange.
    t->disableControls();
    t->cancel();
    t->first();
    t->next();
    EXPECT_TRUE(events.empty());
    t->enableControls();
    EXPECT_EQ(events, (std::vector<DataEvent>{DataEvent::DataSetChange}));
    t->removeListener(id);
    events.clear();
    // A removed listener hears nothing more.
    t->next();
    EXPECT_TRUE(events.empty());
}

TEST_F(RecordBufferTest, ResynchronisationWaitsWhileControlsAreDisabled) {
    auto t = table({"a", "b", "c"});
    t->disableControls();
    t->Go(3);
    // Only the active row follows the engine while controls are disabled.
    EXPECT_EQ(t->fieldByName("name").asString(), "c");
    // While controls are disabled only one row is held in the buffer.
    EXPECT_EQ(t->bufferedRows(), 1);
    t->enableControls();
    EXPECT_EQ(t->fieldByName("name").asString(), "c");
    // After enableControls the neighbouring rows can be reached again.
    t->prior();
    EXPECT_EQ(t->fieldByName("name").asString(), "b");
}

TEST_F(RecordBufferTest, OperationsOnAClosedComponentAskTheProgramToEnd) {
    TTzDbf t("dbClosed");
    engine::HaltOffGuard quiet;
    // On a closed component RecCount returns 0, records error 1103 and asks the program to end.
    EXPECT_EQ(t.RecCount(), 0u);
    EXPECT_EQ(engine::EngineStatus, 1103);
    EXPECT_EQ(engine::LastErrorText(), "Error # 1103 (Invalid Operation )\r\nDatabase is not open [dbClosed.RecCount]");
    EXPECT_TRUE(TerminateRequested());
}

TEST_F(RecordBufferTest, OpeningWithoutAFileNameReports1103) {
    TTzDbf t("dbNoName");
    t.DbfFields = {"a, C, 1, 0"};
    try {
        t.open();
        FAIL() << "opened";
    } catch (const engine::EVovuzError& e) {
        // Opening with fields declared but no file name throws error 1103, which names the
        // component.
        EXPECT_EQ(std::string(e.what()), "Error # 1103 (Invalid Operation )\r\nDBF file name has not been specified for dbNoName");
    }
    // The failed open leaves the component inactive.
    EXPECT_FALSE(t.active());
}

}  // namespace
}  // namespace zelko::datasets::test
