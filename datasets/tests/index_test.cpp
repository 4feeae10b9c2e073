// The table component's production index: set up on open for every CreateIndex treatment,
// built with its events and progress window, and searched (Find, FindExact, Locate), ordered
// and rebuilt through the component.
#include <memory>

#include "datasets/UTzFDS.h"
#include "datasets/tables/catalogue_tables.h"
#include "datasets/tables/diary_tables.h"
#include "datasets_fixture.h"
#include "engine/TzNdx.h"
#include "engine/navigation.h"

namespace zelko::datasets::test {
namespace {

// Tests that a groups table from MakeGroupsTable gets its index file on open under each
// CreateIndex mode, and that Find, FindExact, ReadRange, Locate, SetOrderTo, Reindex and edits
// work through its tags. The groups() helper connects both index events to m_before and m_after,
// which collect the index file names, and m_mayMake answers whether a build may go ahead.
// fillGroups appends rows under an append lock, and names() walks the component from first to eof
// in its current order. Each test builds the table, opens it and fills it, then checks the
// component or the engine after engine::Select on its work area.
class IndexTest : public DatasetsTest {
protected:
    // A groups table with its index events counted.
    std::unique_ptr<TTzDbf> groups(TCreateIndex mode) {
        auto t = tables::MakeGroupsTable(m_dir.string());
        t->CreateIndex = mode;
        // Setting m_mayMake to false before open makes every requested build be refused, and the
        // event still records the file name.
        t->OnBeforeMakeIndex = [this](const std::string& file, bool& mayMake) {
            m_before.push_back(file);
            mayMake = m_mayMake;
        };
        t->OnAfterMakeIndex = [this](const std::string& file) { m_after.push_back(file); };
        return t;
    }
    void fillGroups(TTzDbf& t, const std::vector<std::pair<int, std::string>>& rows) {
        int sort = 0;
        for (const auto& [tab, name] : rows) {
            t.ClearRecord();
            t.SetLongField("tab_num", tab);
            t.SetLongField("group_num", 100 + sort);
            t.SetLongField("sort_order", ++sort);
            t.SetCField("group_name", name);
            // ASSERT_TRUE returns from fillGroups on the first failed lock, so later rows are not
            // appended.
            ASSERT_TRUE(t.ALock());
            t.AppendRec();
            t.UnLock();
        }
    }
    static std::vector<std::string> names(TTzDbf& t) {
        std::vector<std::string> out;
        // The rows come back in the order of the controlling tag, or in record order when no tag
        // controls.
        for (t.first(); !t.eof(); t.next()) out.push_back(t.fieldByName("group_name").asString());
        return out;
    }
    std::vector<std::string> m_before, m_after;
    bool m_mayMake = true;
};

TEST_F(IndexTest, ATableIsCreatedWithItsIndexOnFirstOpen) {
    auto t = groups(ciAlways);
    // The table file must not exist yet, so this open has to create both the table and its index.
    ASSERT_FALSE(std::filesystem::exists(path("groups.dbf")));
    t->open();
    EXPECT_EQ(t->FieldCount(), 4);
    const std::string index = path("groups.MDX");
    EXPECT_TRUE(std::filesystem::exists(index));
    // On a case-sensitive file system this shows that only the upper-case name was written.
    EXPECT_FALSE(std::filesystem::exists(path("groups.mdx")));
    EXPECT_EQ(m_before, std::vector<std::string>{index});
    EXPECT_EQ(m_after, std::vector<std::string>{index});
    EXPECT_EQ(m_display.windows.front(), "Indexing " + index + "...");
    engine::Select(t->workArea());
    // The three declared tags are all present, and the first one controls the order right after
    // open.
    EXPECT_EQ(engine::TagCount(), 3);
    EXPECT_EQ(engine::CurrentOrder(), 1);
    EXPECT_EQ(engine::IndexTagList(index), t->IndexList);
    fillGroups(*t, {{1, "a"}});
    t->close();
    // The header is read only after close.
    EXPECT_EQ(readBytes(path("groups.dbf"))[28], 1);  // the production-index flag, with the header

    // Without a progress window when ShowProgress is off.
    m_display.windows.clear();
    t->ShowProgress = false;
    t->open();
    EXPECT_TRUE(m_display.windows.empty());
    // m_before was not cleared, so the count of 2 is the first open plus this reopen.
    EXPECT_EQ(m_before.size(), 2u);  // ciAlways builds at every open
}

TEST_F(IndexTest, EveryCreateIndexTreatment) {
    // Every case starts from a table that exists, though an earlier case's prepare may change its
    // index file.
    groups(ciAlways)->open();  // the table and a good index file
    struct Case {
        const char* name;
        TCreateIndex mode;
        std::function<void()> prepare;
        bool rebuilt;
    };
    const std::string index = path("groups.MDX");
    // The table is made with an empty directory only so its declared IndexList can be read.
    const std::vector<std::string> declared = tables::MakeGroupsTable("")->IndexList;
    // The same tags written in other letter case.
    auto caseChanged = [&] {
        auto lines = declared;
        for (std::string& l : lines)
            for (char& c : l) c = char(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c));
        return lines;
    };
    // The cases run in order on one file. The damaged case writes 4096 bytes of 0xEE, which
    // ciNotFound rebuilds. The two later verify cases first rewrite the file through ciAlways, one
    // with case-swapped tags and one with a different TG3 key. ciVerifyHeader then rebuilds only
    // the second.
    const Case cases[] = {
        {"not found: existing file opened", ciNotFound, [] {}, false},
        {"not found: missing file built", ciNotFound, [&] { std::filesystem::remove(index); }, true},
        {"not found: damaged file rebuilt", ciNotFound,
         [&] { writeBytes(index, std::vector<std::uint8_t>(4096, 0xEE)); }, true},
        {"always", ciAlways, [] {}, true},
        {"verify: same tags", ciVerifyHeader, [] {}, false},
        {"verify: tags differing only in letter case", ciVerifyHeader, [&] {
             auto t = groups(ciAlways);
             t->IndexList = caseChanged();
             t->open();
         }, false},
        {"verify: another key", ciVerifyHeader, [&] {
             auto t = groups(ciAlways);
             // Entry 4 of the declared list becomes a TG3 line keyed on Str(group_num, 10), so the
             // tag in the file no longer matches the declared key.
             t->IndexList[4] = "TG3,F,F,Str(group_num, 10)";
             t->open();
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // This is cleared after prepare because prepare may itself open with ciAlways and fire the
        // event. Only this open decides rebuilt.
        m_before.clear();
        auto t = groups(c.mode);
        t->open();
        // A rebuild is detected by OnBeforeMakeIndex having fired during this open.
        EXPECT_EQ(!m_before.empty(), c.rebuilt);
        engine::Select(t->workArea());
        EXPECT_EQ(engine::TagCount(), 3);
        EXPECT_EQ(engine::CurrentOrder(), 1);
        // The table is closed so the next case's prepare can remove or overwrite the index file.
        t->close();
    }
}

TEST_F(IndexTest, ABuildRefusedByItsEventLeavesTheTableInRecordOrder) {
    m_mayMake = false;
    auto t = groups(ciNotFound);
    t->open();
    EXPECT_EQ(m_before.size(), 1u);
    EXPECT_TRUE(m_after.empty());
    EXPECT_FALSE(std::filesystem::exists(path("groups.MDX")));
    engine::Select(t->workArea());
    EXPECT_FALSE(engine::IndexIsOpen());
    // The header flag is left unset, so the table is marked as having no production index.
    EXPECT_FALSE(engine::CurrentArea()->header.hasProductionIndex());
    fillGroups(*t, {{2, "b"}, {1, "a"}});
    // With no index the rows stay in append order, which is b before a.
    EXPECT_TRUE(t->isSequenced());
    EXPECT_EQ(names(*t), (std::vector<std::string>{"b", "a"}));
}

TEST_F(IndexTest, ATableWithoutDeclaredTagsOpensTheIndexItsHeaderNames) {
    {
        auto t = groups(ciAlways);
        t->open();
        fillGroups(*t, {{2, "b"}, {1, "a"}});
    }
    auto plain = tables::MakeGroupsTable(m_dir.string());
    // The inner block destroyed the earlier component, so the file already carries the header flag
    // that makes this open find groups.MDX.
    plain->IndexList.clear();
    plain->open();  // as ciNever: opens groups.MDX because the header flag is set
    engine::Select(plain->workArea());
    EXPECT_TRUE(engine::IndexIsOpen());
    EXPECT_FALSE(plain->isSequenced());
    EXPECT_EQ(names(*plain), (std::vector<std::string>{"a", "b"}));
    plain->close();

    std::filesystem::remove(path("groups.MDX"));
    // With the index file removed, an open that relies on the header flag throws instead of
    // building the file.
    EXPECT_THROW(plain->open(), engine::EVovuzError);  // ciNever reports the missing file
}

TEST_F(IndexTest, FindAndFindExactWithPartialKeys) {
    auto t = groups(ciAlways);
    t->open();
    // The cases show TG1 keys as tab_num then sort_order, ten characters each. one-a has
    // sort_order 2 and one-b has 4, which gives the order listed below.
    fillGroups(*t, {{2, "two-a"}, {1, "one-a"}, {2, "two-b"}, {1, "one-b"}, {3, "three"}});
    EXPECT_EQ(names(*t), (std::vector<std::string>{"one-a", "one-b", "two-a", "two-b", "three"}));
    struct Case {
        const char* key;
        bool exact;
        bool found;
        const char* name;  // the row shown afterwards
    };
    // The whole key of two-b is tab 2 followed by sort_order 3. Every failed search leaves dEOF
    // set, and the field object still shows "three", the last row in TG1 order.
    const Case cases[] = {
        {"         2", false, true, "two-a"},                     // a partial key of TG1
        {"         2         3", true, true, "two-b"},            // the whole key
        {"         2", true, false, "three"},                     // padded: no such key
        {"2", false, false, "three"},                              // compares one character
        {"         9", false, false, "three"},                    // above every key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const bool found = c.exact ? t->FindExact(c.key) : t->Find(c.key);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(t->fieldByName("group_name").asString(), c.name);
        EXPECT_EQ(t->dEOF(), !c.found);
        // A search never puts the component into an editing state.
        EXPECT_EQ(t->state(), DataSetState::Browse);
    }
    // A day load: the rows of one key prefix in key order.
    ASSERT_TRUE(t->Find("         1"));
    std::vector<std::string> rows;
    // Skip follows TG1, so the loop stops at the first row whose tab_num is no longer 1.
    while (!t->dEOF() && t->GetLongField("tab_num") == 1) {
        rows.push_back(t->fieldByName("group_name").asString());
        t->Skip(1);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"one-a", "one-b"}));
    // SetFindExact returns the setting it replaces, and false shows FindExact restored it after
    // its search.
    EXPECT_FALSE(engine::SetFindExact(false));  // the exact setting was switched back off
}

TEST_F(IndexTest, ARangeReadHandsOverOneKeyPrefixAndLeavesTheComponentAlone) {
    auto t = groups(ciAlways);
    t->open();
    fillGroups(*t, {{2, "two-a"}, {1, "one-a"}, {2, "two-b"}, {1, "one-b"}, {3, "three"}});
    // Order 1 is TG1, the tag the range keys are matched against.
    t->SetOrderTo(1);
    ASSERT_TRUE(t->Find("         3"));
    // Setting a field from Browse puts the component in Edit, and the checks after the loop show
    // the range reads left that pending edit alone.
    t->SetCField("group_name", "edited");  // a pending edit
    const int tab = t->FieldNo("tab_num"), name = t->FieldNo("group_name");
    struct Case {
        const char* key;
        std::vector<std::string> names;
    } cases[] = {
        {"         2", {"two-a", "two-b"}},
        {"         1         2", {"one-a"}},
        {"         4", {}},
        {"", {"one-a", "one-b", "two-a", "two-b", "three"}},
    };
    // An empty key hands over every row, and a key above all keys hands over none.
    for (const Case& c : cases) {
        std::vector<std::string> names;
        EXPECT_EQ(t->ReadRange(c.key,
                               [&](const TRangeRow& row) {
                                   std::string n = row.text(name);
                                   // The text comes back padded. When it is all blanks,
                                   // find_last_not_of gives npos, and npos + 1 wraps to 0, so the
                                   // whole string is erased.
                                   names.push_back(n.erase(n.find_last_not_of(' ') + 1));
                                   EXPECT_GT(row.number(tab), 0);
                                   EXPECT_EQ(row.text(tab), "") << "a number field is no text";
                                   return true;
                               }),
                  c.names.size());
        EXPECT_EQ(names, c.names) << '"' << c.key << '"';
    }
    EXPECT_EQ(t->state(), DataSetState::Edit);
    EXPECT_EQ(t->fieldByName("group_name").asString(), "edited");
    t->cancel();
    // Cancel restores the row the component stood on before the reads.
    EXPECT_EQ(t->fieldByName("group_name").asString(), "three");
    t->prior();
    EXPECT_EQ(t->fieldByName("group_name").asString(), "two-b") << "the component moves on from where it stood";
}

TEST_F(IndexTest, LocateSearchesTheControllingTagWhateverTheField) {
    auto t = groups(ciAlways);
    t->open();
    fillGroups(*t, {{2, "two"}, {1, "one"}, {3, "three"}});
    // Locate matches the value against the key of the controlling tag, not against the named
    // field. So "       102" finds group_num 102, which is the row "three".
    t->SetOrderTo(2);  // TG2: Str(group_num, 10)
    EXPECT_TRUE(t->Locate("group_name", "       102"));
    EXPECT_EQ(t->fieldByName("group_name").asString(), "three");
    EXPECT_FALSE(t->Locate("group_name", "three"));
    // The partial key "       10" matches the first TG2 key that starts with it, "       100",
    // which is the row "two".
    EXPECT_TRUE(t->Locate("group_name", "       10", loPartialKey));
    EXPECT_EQ(t->fieldByName("group_name").asString(), "two");

    t->SetOrderTo(0);  // record order: the sequential search of the named field
    EXPECT_TRUE(t->isSequenced());
    EXPECT_TRUE(t->Locate("group_name", "THREE", loCaseInsensitive));
    // "three" is the third record appended, and the case-insensitive search matches "THREE".
    EXPECT_EQ(t->recNo(), 3);
    EXPECT_TRUE(t->Locate("group_name", "on", loPartialKey));
    EXPECT_EQ(t->fieldByName("group_name").asString(), "one");
    // Without loPartialKey the whole value must match, so "on" does not find "one".
    EXPECT_FALSE(t->Locate("group_name", "on"));
}

TEST_F(IndexTest, OrderAndReindex) {
    auto t = groups(ciAlways);
    t->open();
    fillGroups(*t, {{2, "b"}, {1, "c"}, {3, "a"}});
    t->SetOrderTo(3);  // TG3: tab and name
    // By tab_num: c has tab 1, b has tab 2, a has tab 3.
    EXPECT_EQ(names(*t), (std::vector<std::string>{"c", "b", "a"}));
    t->SetOrderTo(0);
    // Record order is append order.
    EXPECT_EQ(names(*t), (std::vector<std::string>{"b", "c", "a"}));
    t->SetOrderTo(1);
    t->Reindex();
    engine::Select(t->workArea());
    // Reindex keeps the order that was chosen before it.
    EXPECT_EQ(engine::CurrentOrder(), 1);
    EXPECT_EQ(names(*t), (std::vector<std::string>{"c", "b", "a"}));
    // Edits keep the tags current.
    t->first();
    // The first row in TG1 order is c, and giving it tab 9 moves it after tabs 2 and 3.
    t->SetLongField("tab_num", 9);
    ASSERT_TRUE(t->RLock());
    // ReplaceRec writes the change under the record lock taken just before.
    t->ReplaceRec();
    t->UnLock();
    EXPECT_EQ(names(*t), (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(IndexTest, EveryDeclaredTableGetsItsDeclaredTags) {
    using Make = std::unique_ptr<TTzDbf> (*)(const std::string&);
    for (Make make : {&tables::MakeDiaryTable, &tables::MakeTabsTable, &tables::MakeGroupsTable, &tables::MakeFoodsTable,
                      &tables::MakeFavoritesTable, &tables::MakeWordTable, &tables::MakeOldFoodsTable,
                      &tables::MakeOldFoodsXTable}) {
        auto t = make(m_dir.string());
        SCOPED_TRACE(t->name());
        // The progress window is turned off so none of these opens shows one.
        t->ShowProgress = false;
        t->open();
        // Every table's index file must hold exactly the tag lines it declares.
        EXPECT_EQ(engine::IndexTagList(t->IndexFileName()), t->IndexList);
        t->close();
    }
}

}  // namespace
}  // namespace zelko::datasets::test
