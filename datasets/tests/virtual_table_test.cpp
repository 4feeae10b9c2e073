// The virtual table component: opening a new in-memory table from the schema, the operations
// of the record-buffer dataset on it, filling from and saving to a table file, append modes.
#include <memory>

#include "datasets/UTzFDS.h"
#include "datasets/UTzMDS.h"
#include "datasets/tables/diary_tables.h"
#include "datasets_fixture.h"
#include "engine/navigation.h"

namespace zelko::datasets::test {
namespace {

// Helpers: vfile() declares a three-field virtual component with a memo line, add() appends one
// row, names() reads the name column, and diskTable() writes names.dbf.
class VirtualTableTest : public DatasetsTest {
protected:
    std::unique_ptr<TTzVFile> vfile(const std::string& component = "dbV") {
        auto v = std::make_unique<TTzVFile>(component);
        v->DbfFields = {"name, C, 10, 0", "qty, N, 4, 0", "note, M, 10, 0"};
        return v;
    }
    // Appends straight from the buffer without taking the append lock, as the tests on virtual
    // tables do throughout.
    static void add(TTzCDataSet& t, const std::string& name, int qty) {
        t.ClearRecord();
        t.SetCField("name", name);
        t.SetLongField("qty", qty);
        t.AppendRec();
    }
    static std::vector<std::string> names(TTzCDataSet& t) {
        std::vector<std::string> out;
        for (t.first(); !t.eof(); t.next()) out.push_back(t.fieldByName("name").asString());
        return out;
    }
    // A table file "names.dbf" with the component's layout and the given rows; every row whose
    // name starts with "-" is deleted.
    void diskTable(const std::vector<std::string>& rows) {
        auto t = std::make_unique<TTzDbf>("dbDisk");
        t->setDbfFileName(path("names.dbf"));
        // Here note is numeric, the form the virtual component gives its memo line, so the disk
        // rows match the in-memory layout.
        t->DbfFields = {"name, C, 10, 0", "qty, N, 4, 0", "note, N, 10, 0"};
        t->open();
        int i = 0;
        for (const std::string& r : rows) {
            t->ClearRecord();
            t->SetCField("name", r);
            // qty numbers the rows from 1 in the order given.
            t->SetLongField("qty", ++i);
            ASSERT_TRUE(t->ALock());
            t->AppendRec();
            t->UnLock();
            // A leading '-' deletes that row right after its append, under the record lock.
            if (r[0] == '-') {
                ASSERT_TRUE(t->RLock());
                t->DeleteRec();
                t->UnLock();
            }
        }
    }
};

TEST_F(VirtualTableTest, EachOpenIsANewVirtualFileWithItsOwnStarredName) {
    auto a = vfile("dbA");
    auto b = vfile("dbB");
    a->open();
    b->open();
    const std::string aliasA = engine::AreaAt(a->workArea())->alias;
    const std::string aliasB = engine::AreaAt(b->workArea())->alias;
    // Each open gets a new alias wrapped in '*'. Rows added to one virtual table do not show in
    // another, and closing discards the rows.
    EXPECT_EQ(aliasA.front(), '*');
    EXPECT_EQ(aliasA.back(), '*');
    EXPECT_NE(aliasA, aliasB);
    EXPECT_TRUE(engine::AreaAt(a->workArea())->isVirtual);
    EXPECT_EQ(a->fieldByName("note").dataType(), FieldType::Integer);
    add(*a, "x", 1);
    EXPECT_EQ(b->RecCount(), 0u);
    a->close();
    a->open();
    EXPECT_EQ(a->RecCount(), 0u);  // nothing survives a close
}

TEST_F(VirtualTableTest, BadSchemasFailTheOpen) {
    auto v = std::make_unique<TTzVFile>("dbEmpty");
    // An empty schema fails with EAbort after the field-count message and leaves the component
    // inactive.
    EXPECT_THROW(v->open(), EAbort);
    EXPECT_EQ(m_display.messages, std::vector<std::string>{"FieldList.Count is <= 0 trying to create a database"});
    EXPECT_FALSE(v->active());

    m_display.messages.clear();
    // A three-item line also fails with EAbort but shows no message.
    v->DbfFields = {"person, N, 3"};
    EXPECT_THROW(v->open(), EAbort);
    EXPECT_TRUE(m_display.messages.empty());
    EXPECT_EQ(v->workArea(), 0);
    EXPECT_EQ(engine::AreaAt(1), nullptr);  // no area left behind
}

TEST_F(VirtualTableTest, DayTableAppendsAtTheEndAndZapLeavesTheDiaryAlone) {
    auto diary = tables::MakeDiaryTable(m_dir.string());
    diary->IndexList.clear();
    diary->open();
    diary->ClearRecord();
    diary->SetLongField("person", 1);
    ASSERT_TRUE(diary->ALock());
    diary->AppendRec();
    diary->UnLock();
    // The diary's bytes are captured after its one row, so the final comparison shows that the day
    // table's work, Zap included, never touched the file.
    auto before = readBytes(path("diary.dbf"));

    auto day = tables::MakeDayTable();
    day->open();
    for (int i = 1; i <= 3; ++i) {
        day->ClearRecord();
        day->SetLongField("subindex", i);
        day->SetCField("desc", "food " + std::to_string(i));
        day->SetRealField("count", 1.5);
        // Each append returns to Browse on the new row, whose record number equals the count so
        // far.
        day->AppendRec();
        EXPECT_EQ(day->state(), DataSetState::Browse);
        EXPECT_EQ(day->recNo(), i);
        EXPECT_EQ(day->GetLongField("subindex"), i);
    }
    EXPECT_EQ(day->RecCount(), 3u);
    // Go(2), SetCField and ReplaceRec change record 2 in place. first() then next() reads it back.
    day->Go(2);
    day->SetCField("desc", "changed");
    day->ReplaceRec();
    day->first();
    day->next();
    EXPECT_EQ(day->fieldByName("desc").asString(), "changed");
    // Zap empties only the day table; the diary keeps its row.
    EXPECT_TRUE(day->Zap());
    EXPECT_EQ(day->RecCount(), 0u);
    EXPECT_TRUE(day->isEmpty());
    EXPECT_EQ(diary->RecCount(), 1u);
    EXPECT_EQ(readBytes(path("diary.dbf")), before);
}

TEST_F(VirtualTableTest, FillingFromDiskHonoursHiddenDeletedRecords) {
    diskTable({"a", "-b", "c"});
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide);
        auto v = vfile();
        v->setDbfFileName(path("names.dbf"));
        v->PopulateFromDisk = true;
        // HideDeletedRecs applies while filling: with it set, the deleted row is never copied.
        // Turning it off afterwards still shows only a and c.
        v->HideDeletedRecs = hide;
        v->open();
        // A table just filled from disk counts as unchanged.
        EXPECT_FALSE(v->changed());
        v->HideDeletedRecs = false;
        const std::vector<std::string> expected =
            hide ? std::vector<std::string>{"a", "c"} : std::vector<std::string>{"a", "-b", "c"};
        EXPECT_EQ(names(*v), expected);
        if (!hide) {
            v->Go(2);
            // Without hiding, the deleted row is copied over, and the first byte of its value
            // record is non-zero.
            EXPECT_NE(v->valueRecord()[0], 0);  // loaded with its deleted flag
        }
    }
}

TEST_F(VirtualTableTest, SavingToDiskOnlyAfterAChange) {
    struct Case {
        const char* name;
        std::function<void(TTzVFile&)> change;
        std::vector<std::string> saved;
    };
    // Every kind of change makes the close rewrite the file with the table's rows, including a zap
    // down to no rows and a post through the field object.
    const Case cases[] = {
        {"nothing", [](TTzVFile&) {}, {"a", "b", "c"}},
        {"append", [](TTzVFile& v) { add(v, "d", 9); }, {"a", "b", "c", "d"}},
        {"replace", [](TTzVFile& v) { v.Go(1); v.SetCField("name", "z"); v.ReplaceRec(); }, {"z", "b", "c"}},
        {"delete and pack", [](TTzVFile& v) { v.Go(2); v.DeleteRec(); v.Pack(); }, {"a", "c"}},
        {"zap", [](TTzVFile& v) { v.Zap(); }, {}},
        {"post", [](TTzVFile& v) { v.Go(3); v.edit(); v.fieldByName("name").setAsString("cee"); v.post(); },
         {"a", "b", "cee"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path("names.dbf"));
        diskTable({"a", "b", "c"});
        // Setting the time to the clock's epoch makes any rewrite show up as a different time.
        std::filesystem::last_write_time(path("names.dbf"), std::filesystem::file_time_type{});
        const auto stamp = std::filesystem::last_write_time(path("names.dbf"));
        {
            auto v = vfile();
            v->setDbfFileName(path("names.dbf"));
            v->PopulateFromDisk = true;
            v->SaveToDisk = true;
            v->open();
            c.change(*v);
        }  // closed when destroyed
        // With no change the file's time must stay at the epoch stamp.
        if (std::string(c.name) == "nothing") {
            EXPECT_EQ(std::filesystem::last_write_time(path("names.dbf")), stamp);
            continue;
        }
        EXPECT_NE(std::filesystem::last_write_time(path("names.dbf")), stamp);
        TTzDbf back("dbBack");
        back.setDbfFileName(path("names.dbf"));
        back.open();
        EXPECT_EQ(names(back), c.saved);
    }
}

TEST_F(VirtualTableTest, AppendModes) {
    auto v = vfile();
    // LIFO puts each new row first, so appending b, a, c reads back as c, a, b.
    v->setAppendMode(LIFO);
    v->open();
    for (const char* n : {"b", "a", "c"}) add(*v, n, 1);
    EXPECT_EQ(names(*v), (std::vector<std::string>{"c", "a", "b"}));

    // Sorting the open table by the first field, the default key.
    v->setAppendMode(ASCENDING);
    // Switching to ASCENDING re-sorts the open rows, and later appends take their sorted place:
    // 'ab' lands between 'a' and 'b'.
    EXPECT_EQ(names(*v), (std::vector<std::string>{"a", "b", "c"}));
    add(*v, "ab", 2);
    EXPECT_EQ(names(*v), (std::vector<std::string>{"a", "ab", "b", "c"}));
    v->close();

    // A key maker of the application's own: descending by quantity.
    auto q = vfile("dbQ");
    // The key maker turns the current row's qty into text as 1000 + qty. Quantities 2, 9 and 5
    // give '1002', '1009' and '1005', all four digits long, so text order equals numeric order.
    // DESCENDING then yields nine, five, two.
    q->KeyMakerAddress = [&q] {
        return engine::TKeyMaker([&q] { return std::to_string(1000 + q->GetLongField("qty")); });
    };
    q->setAppendMode(DESCENDING);
    q->open();
    add(*q, "two", 2);
    add(*q, "nine", 9);
    add(*q, "five", 5);
    EXPECT_EQ(names(*q), (std::vector<std::string>{"nine", "five", "two"}));
}

}  // namespace
}  // namespace zelko::datasets::test
