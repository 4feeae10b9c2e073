// Every table the program declares: created empty in a fresh folder from its declaration, its
// file layout checked against the declaration, then written, closed and reopened.
#include <functional>
#include <memory>

#include "datasets/tables/catalogue_tables.h"
#include "datasets/tables/diary_tables.h"
#include "datasets/tables/other_tables.h"
#include "datasets/tables/recipe_tables.h"
#include "datasets_fixture.h"
#include "engine/dbf_file.h"

namespace zelko::datasets::test {
namespace {


// One declared table: its component name, its file name inside the folder, the factory that takes
// the folder, the number of fields its declaration parses to, and lines that must appear verbatim
// in DbfFields.
struct TableCase {
    const char* component;
    const char* file;
    std::function<std::unique_ptr<TTzDbf>(const std::string&)> make;
    int fields;
    std::vector<std::string> spotChecks;  // schema lines declared for the table
};

// dbDiary and dbDiaryRepair share diary.dbf but declare different widths for the same fields, such
// as count at 6,2 against 5,1. Each case gets its own folder, so these files never meet.
const TableCase kTables[] = {
    {"dbDiary", "diary.dbf", tables::MakeDiaryTable, 60,
     {"person, N, 3, 0", "date, C, 8, 0", "count, N, 6, 2", "cal, N, 6, 1", "comments, M, 10, 0", "seri, N, 7, 1"}},
    {"dbDiaryRepair", "diary.dbf", tables::MakeDiaryRepairTable, 60,
     {"count, N, 5, 1", "cal, N, 5, 1", "gl_index, N, 4, 1"}},
    {"dbNewStruc", "newstruc.dbf", tables::MakeNewStrucTable, 60, {"count, N, 5, 1", "cal, N, 6, 1"}},
    {"dbNewStruc2", "newstruc2.dbf", tables::MakeNewStruc2Table, 60, {"count, N, 6, 2"}},
    {"dbTabs", "tabs.dbf", tables::MakeTabsTable, 3, {"tab_name, C, 30, 0"}},
    {"dbGroups", "groups.dbf", tables::MakeGroupsTable, 4, {"sort_order, N, 4, 0", "group_name, C, 254, 0"}},
    {"dbFoods", "foods30.dbf", tables::MakeFoodsTable, 58, {"item_num, N, 6, 0", "food, C, 72, 0", "seri, N, 9, 1"}},
    {"dbFavorites", "fav30.dbf", tables::MakeFavoritesTable, 58, {"serving, C, 30, 0", "cal, N, 9, 1"}},
    {"dbTIndex", "tindex30.dbf", tables::MakeWordTable, 2, {"word, C, 4, 0", "item_num, N, 10, 0"}},
    {"dbOldFoods", "foods.dbf", tables::MakeOldFoodsTable, 18, {"polyfat, N, 9, 1"}},
    {"dbOldFoodsX", "foodsx.dbf", tables::MakeOldFoodsXTable, 41, {"item_num, N, 10, 0", "alc, N, 9, 1"}},
    {"dbExercise", "dbexercise.dbf", tables::MakeExerciseTable, 3, {"ex_id, N, 9, 0", "calories, N, 4, 0"}},
    {"dbRecipes", "recipe.dbf", tables::MakeRecipeTable, 6, {"name, C, 28, 0", "directions, M, 10, 0"}},
    {"dbIngred", "ingred.dbf", tables::MakeIngredientTable, 60, {"food, C, 254, 0", "cal, N, 9, 1", "gl_index, N, 4, 1"}},
    {"dbNutr", "zelknutr.dbf", tables::MakeNutrientTable, 6, {"nutrdesc, C, 60, 0"}},
};

class TablesTest : public DatasetsTest {};

TEST_F(TablesTest, EveryDeclaredTableIsCreatedWithItsDeclaredLayout) {
    for (const TableCase& c : kTables) {
        SCOPED_TRACE(c.component);
        // A folder named after the component keeps tables that share a file name apart.
        const std::string dir = path(c.component);
        std::filesystem::create_directories(dir);
        auto t = c.make(dir);
        EXPECT_EQ(t->name(), c.component);
        EXPECT_EQ(t->DbfFileName(), dir + "/" + c.file);
        for (const std::string& line : c.spotChecks)
            EXPECT_NE(std::find(t->DbfFields.begin(), t->DbfFields.end(), line), t->DbfFields.end()) << line;
        auto declared = ParseDbfFields(t->DbfFields, t->name(), false);
        ASSERT_TRUE(declared);
        ASSERT_EQ(int(declared->size()), c.fields);
        // Any correction message would mean the declaration needs fixing. front() is only read
        // when the expectation fails, that is, when the list is not empty.
        EXPECT_TRUE(m_display.messages.empty()) << m_display.messages.front();  // no corrections needed

        t->open();
        ASSERT_EQ(t->FieldCount(), c.fields);
        for (int i = 1; i <= c.fields; ++i) {
            // Parsed definitions are indexed from 0, while the component's field numbers start at
            // 1.
            const engine::TFieldDef& d = (*declared)[std::size_t(i - 1)];
            SCOPED_TRACE(d.name);
            // The file's field names are compared in upper case, so the declared name is
            // upper-cased first.
            std::string upper = d.name;
            for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
            EXPECT_EQ(t->Field(i), upper);
            EXPECT_EQ(t->FieldType(i), d.type);
            EXPECT_EQ(t->FieldDec(i), d.decimals);
            // The field length is taken from the engine's work area rather than from the
            // component.
            const engine::TWorkArea* area = engine::AreaAt(t->workArea());
            EXPECT_EQ(area->fields[std::size_t(i - 1)].length, d.length);
        }
        EXPECT_EQ(t->RecCount(), 0u);

        // Written and reopened.
        t->ClearRecord();
        // The first field gets 'x' when it is character and 7 otherwise. Either way, the reopened
        // record has a non-blank first field, whatever the table.
        if (t->FieldType(1) == 'C')
            t->SetCField(t->Field(1), "x");
        else
            t->SetLongField(t->Field(1), 7);
        ASSERT_TRUE(t->ALock());
        t->AppendRec();
        t->UnLock();
        t->close();
        t->open();
        EXPECT_EQ(t->RecCount(), 1u);
        // A non-blank first field after reopening shows that the row reached the file.
        EXPECT_EQ(t->GetField(t->Field(1)).find_first_not_of(' ') != std::string::npos, true);
        t->close();
    }
}

TEST_F(TablesTest, DayTablesHaveTheDiaryAndIngredientLayoutsInMemory) {
    struct VirtualCase {
        std::function<std::unique_ptr<TTzVFile>()> make;
        const char* component;
        std::uint32_t valueRecord;
    };
    // Each in-memory table must have 60 fields and a value record of 582 bytes for the day table
    // or 754 for the recipe lines. The engine's ValueRecordSize must agree after the open.
    const VirtualCase cases[] = {{tables::MakeDayTable, "dbVDiary", 582}, {tables::MakeRecipeLinesTable, "dbVIngred1", 754}};
    for (const VirtualCase& c : cases) {
        SCOPED_TRACE(c.component);
        auto t = c.make();
        EXPECT_EQ(t->name(), c.component);
        t->open();
        EXPECT_EQ(t->FieldCount(), 60);
        EXPECT_EQ(t->valueRecord().size(), c.valueRecord);
        EXPECT_EQ(engine::ValueRecordSize(), c.valueRecord);
        t->close();
    }
    auto day = tables::MakeDayTable();
    day->open();
    // The diary declares comments as a memo, yet the day table holds it as numeric 10,0 read as
    // Integer. This matches parsing memo lines as numeric when the last ParseDbfFields argument is
    // true.
    const int comments = day->FieldNo("comments");
    ASSERT_GT(comments, 0);
    EXPECT_EQ(day->FieldType(comments), 'N');
    EXPECT_EQ(day->FieldLen(comments), 10);
    EXPECT_EQ(day->FieldDec(comments), 0);
    EXPECT_EQ(day->fieldByName("comments").dataType(), FieldType::Integer);
}

}  // namespace
}  // namespace zelko::datasets::test
