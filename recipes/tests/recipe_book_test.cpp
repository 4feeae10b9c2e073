// The stored recipes on real tables: numbers, the lines and summary line written by key, the
// recipe's food row, limits, deleting, name order, and two programs saving at once.
#include "recipes/recipe_book.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "catalogue/food_catalogue.h"
#include "recipes/recipe_lines.h"
#include "recipes/tests/recipe_tables_fixture.h"

namespace zelko::recipes::test {
namespace {

using datasets::TTzDbf;

// Every row of the key in record order: (sort_order, food, cal).
struct Row {
    int sortOrder;
    std::string food;
    double cal;
    // The defaulted comparison lets a whole vector of rows be compared field by field in one
    // EXPECT_EQ.
    bool operator==(const Row&) const = default;
};
// Walks the table in record order rather than through an index, so the expected vectors also check
// where rows were written, such as the summary row coming after the lines.
std::vector<Row> RowsOf(TTzDbf& ingredients, long id) {
    std::vector<Row> rows;
    ingredients.SetOrderTo(0);
    ingredients.GoTop();
    while (!ingredients.dEOF()) {
        if (ingredients.GetLongField("recipe_id") == id) {
            const TIngredientRecord line = ReadLineRow(ingredients);
            // Only calories (nutrient 0) are kept, which is enough to tell the lines and the
            // summary apart.
            rows.push_back({line.sort_order, line.food, line.nutrients[0]});
        }
        ingredients.Skip(1);
    }
    return rows;
}

// The recipe row numbered 0 holds the next free recipe number in its scale field. Its key is the
// number right-aligned in ten characters. Returns -1 when that row is absent.
long Counter(TTzDbf& recipes) {
    recipes.SetOrderTo(1);
    return recipes.FindExact("         0") ? recipes.GetLongField("scale") : -1;
}

TEST_F(RecipeTablesTest, FirstSaveTakes20000AndStoresLinesSummaryAndFoodRow) {
    TRecipeRecord soup = SoupRecipe();
    const SaveResult result = SaveRecipe(tables(), soup);
    ASSERT_EQ(result.status, SaveStatus::Saved) << result.message;
    EXPECT_EQ(soup.recipe_id, 20000);
    // The counter always points one past the number just taken.
    EXPECT_EQ(Counter(*m_open->recipes), 20001);

    // The lines, then the summary: (400 + 100) / 4 calories, (20 + 11) / 4 grams of fat.
    EXPECT_EQ(RowsOf(*m_open->ingredients, 20000),
              (std::vector<Row>{{1, "Beans", 200}, {2, "Oil", 100}, {0, "Summary Data for Recipe", 125}}));
    // The empty table got its placeholder row first (number 0, line 0).
    EXPECT_EQ(RowsOf(*m_open->ingredients, 0), (std::vector<Row>{{0, "", 0}}));

    // The recipe's food row is found by its number in the same ten-character form. The fat is 7.75
    // per serving, stored to one decimal as 7.8.
    TTzDbf& fav = *m_open->favorites;
    fav.SetOrderTo(1);
    ASSERT_TRUE(fav.FindExact("     20000"));
    EXPECT_EQ(fav.GetLongField("group_num"), 73);
    EXPECT_EQ(fav.GetCField("serving").substr(0, 9), "1 serving");
    EXPECT_DOUBLE_EQ(fav.GetRealField("cal"), 125);
    EXPECT_DOUBLE_EQ(fav.GetRealField("fat"), 7.8);

    // The loaded record equals the saved one in every field, including the number the save wrote
    // back into soup.
    TRecipeRecord loaded;
    ASSERT_TRUE(LoadRecipe(tables(), 20000, loaded));
    EXPECT_EQ(loaded, soup);

    TRecipeRecord second = SoupRecipe();
    ASSERT_EQ(SaveRecipe(tables(), second).status, SaveStatus::Saved);
    EXPECT_EQ(second.recipe_id, 20001);
    EXPECT_EQ(Counter(*m_open->recipes), 20002);
}

// The other recipe is saved after soup's three lines, so its rows lie between soup's old rows and
// whatever soup writes next. The resave must leave them alone.
TEST_F(RecipeTablesTest, ResavingReusesTheKeysRowsAndDropsTheRest) {
    TRecipeRecord soup = SoupRecipe();
    soup.lines.push_back(Line(3, "Salt", "pinch", 1, "pinch", 1, 0));
    ASSERT_EQ(SaveRecipe(tables(), soup).status, SaveStatus::Saved);
    TRecipeRecord other = SoupRecipe();
    ASSERT_EQ(SaveRecipe(tables(), other).status, SaveStatus::Saved);

    // Lines moved and one removed: renumbered rows in the order given.
    soup.lines = {Line(1, "Oil", "1 tablespoon", 9, "1 tablespoon", 9, 100), Line(2, "Beans", "1 cup", 144, "1 cup", 144, 200)};
    ASSERT_EQ(SaveRecipe(tables(), soup).status, SaveStatus::Saved);
    // The summary row is rebuilt from the new lines: (100 + 200) / 4 = 75.
    EXPECT_EQ(RowsOf(*m_open->ingredients, soup.recipe_id),
              (std::vector<Row>{{1, "Oil", 100}, {2, "Beans", 200}, {0, "Summary Data for Recipe", 75}}));
    // The other recipe has two lines plus its summary row.
    EXPECT_EQ(RowsOf(*m_open->ingredients, other.recipe_id).size(), 3u);  // the other recipe's lines untouched
    TRecipeRecord loaded;
    ASSERT_TRUE(LoadRecipe(tables(), soup.recipe_id, loaded));
    EXPECT_EQ(loaded.lines, soup.lines);
}

// "c" and "d" share sort order 3, and a stable sort keeps them in the order they were saved.
TEST_F(RecipeTablesTest, LoadingSortsLinesStablyBySortOrder) {
    TRecipeRecord soup = SoupRecipe();
    soup.lines = {Line(3, "c", "", 0, "", 0, 0), Line(1, "a", "", 0, "", 0, 0), Line(3, "d", "", 0, "", 0, 0),
                  Line(2, "b", "", 0, "", 0, 0)};
    ASSERT_EQ(SaveRecipe(tables(), soup).status, SaveStatus::Saved);
    TRecipeRecord loaded;
    ASSERT_TRUE(LoadRecipe(tables(), soup.recipe_id, loaded));
    std::string order;
    for (const auto& line : loaded.lines) order += line.food;
    EXPECT_EQ(order, "abcd");
}

// The file bytes are kept before any case runs. Each case is tried both on the stored recipe and
// as a new one, and no refusal may change a byte or use up a number.
TEST_F(RecipeTablesTest, ValuesThatDoNotFitTheirColumnsAreRefusedWithNothingWritten) {
    TRecipeRecord stored = SoupRecipe();
    ASSERT_EQ(SaveRecipe(tables(), stored).status, SaveStatus::Saved);
    const std::string ingredBefore = m_folder.read("ingred.dbf");
    const std::string recipeBefore = m_folder.read("recipe.dbf");

    struct Case {
        const char* what;
        void (*change)(TRecipeRecord&);
        const char* named;  // a part of the message
    } const cases[] = {
        {"calories", [](TRecipeRecord& r) { r.lines[0].nutrients[0] = 10000000; }, "cal of \"Beans\""},
        {"protein", [](TRecipeRecord& r) { r.lines[1].nutrients[2] = 1000; }, "prot of \"Oil\""},
        {"glycemic index", [](TRecipeRecord& r) { r.lines[1].nutrients[1] = 100; }, "gl_index of \"Oil\""},
        {"negative fat", [](TRecipeRecord& r) { r.lines[1].nutrients[3] = -1000; }, "fat of \"Oil\""},
        {"amount", [](TRecipeRecord& r) { r.lines[0].serv_scale = 1000000; }, "amount of \"Beans\""},
        {"reference", [](TRecipeRecord& r) { r.lines[0].ing_scale = -100000; }, "reference serving of \"Beans\""},
        // Each line fits, the summary of one serving does not: 2 × 600 g of carbohydrate.
        {"summary", [](TRecipeRecord& r) {
             r.servings = 1;
             r.lines[0].nutrients[4] = 600;
             r.lines[0].serv_scale = 144;
             r.lines[1].nutrients[4] = 600;
         }, "carb of \"one serving\""},
        {"501 lines", [](TRecipeRecord& r) { r.lines.resize(501, r.lines[0]); }, "at most 500"},
        {"servings", [](TRecipeRecord& r) { r.servings = 0; }, "servings"},
    };
    for (const Case& c : cases) {
        // A recipe number of 0 marks a new recipe that would take a number. The check below shows
        // a refused one keeps 0, and the counter stays at 20001.
        for (bool isNew : {false, true}) {
            TRecipeRecord recipe = stored;
            if (isNew) recipe.recipe_id = 0;
            c.change(recipe);
            const SaveResult result = SaveRecipe(tables(), recipe);
            EXPECT_EQ(result.status, SaveStatus::TooLarge) << c.what;
            EXPECT_NE(result.message.find(c.named), std::string::npos) << c.what << ": " << result.message;
            EXPECT_EQ(recipe.recipe_id, isNew ? 0 : stored.recipe_id);
        }
    }
    // Equal bytes show that each refusal came before anything was written.
    EXPECT_EQ(m_folder.read("ingred.dbf"), ingredBefore);
    EXPECT_EQ(m_folder.read("recipe.dbf"), recipeBefore);
    EXPECT_EQ(Counter(*m_open->recipes), 20001);
}

// After the delete, saving under the old number is refused rather than recreating the recipe.
TEST_F(RecipeTablesTest, ARecipeDeletedElsewhereIsNotSavedAndSaysSo) {
    TRecipeRecord soup = SoupRecipe();
    ASSERT_EQ(SaveRecipe(tables(), soup).status, SaveStatus::Saved);
    ASSERT_TRUE(DeleteRecipe(tables(), soup.recipe_id));
    const std::string ingredBefore = m_folder.read("ingred.dbf");

    soup.name = "Changed";
    const SaveResult result = SaveRecipe(tables(), soup);
    EXPECT_EQ(result.status, SaveStatus::Vanished);
    EXPECT_FALSE(result.message.empty());
    // The recipe keeps its old number so the caller can still name it.
    EXPECT_EQ(soup.recipe_id, 20000);
    EXPECT_EQ(m_folder.read("ingred.dbf"), ingredBefore);
    EXPECT_TRUE(RecipesByName(*m_open->recipes).empty());

    // Saved as new, it is stored again under a fresh number.
    ASSERT_EQ(SaveRecipeAsNew(tables(), soup).status, SaveStatus::Saved);
    // The copy takes the next number, and " (copy)" is added to the name.
    EXPECT_EQ(soup.recipe_id, 20001);
    EXPECT_EQ(soup.name, "Changed (copy)");
}

// The counter is set straight to 39999 so the last allowed number can be reached with two saves.
TEST_F(RecipeTablesTest, NoRecipeNumberPast39999) {
    TRecipeRecord soup = SoupRecipe();
    ASSERT_EQ(SaveRecipe(tables(), soup).status, SaveStatus::Saved);
    TTzDbf& recipes = *m_open->recipes;
    recipes.SetOrderTo(1);
    ASSERT_TRUE(recipes.FindExact("         0"));
    recipes.SetLongField("scale", 39999);
    // The counter row is changed directly: locked, replaced, then unlocked.
    ASSERT_TRUE(recipes.RLock());
    recipes.ReplaceRec();
    recipes.UnLock();

    TRecipeRecord last = SoupRecipe();
    ASSERT_EQ(SaveRecipe(tables(), last).status, SaveStatus::Saved);
    EXPECT_EQ(last.recipe_id, 39999);
    TRecipeRecord refused = SoupRecipe();
    const SaveResult result = SaveRecipe(tables(), refused);
    // Once 39999 is taken, no number is left. The refused recipe stays at 0 and only two recipes
    // exist.
    EXPECT_EQ(result.status, SaveStatus::NoNumber);
    EXPECT_NE(result.message.find("39999"), std::string::npos);
    EXPECT_EQ(refused.recipe_id, 0);
    EXPECT_EQ(RecipesByName(recipes).size(), 2u);

    // A damaged counter (below the recipe numbers) goes on after the highest recipe.
    recipes.SetOrderTo(1);
    ASSERT_TRUE(recipes.FindExact("         0"));
    recipes.SetLongField("scale", 5);
    ASSERT_TRUE(recipes.RLock());
    recipes.ReplaceRec();
    recipes.UnLock();
    // With 39999 deleted the highest recipe is 20000, so a counter of 5 gives way to 20001.
    ASSERT_TRUE(DeleteRecipe(tables(), 39999));
    EXPECT_EQ(TakeRecipeNumber(recipes).id, 20001);
}

// A 28-character name is cut to 21 characters, so with the 7 characters of " (copy)" it stays 28
// long.
TEST_F(RecipeTablesTest, SaveAsNewCopiesUnderANewNumberAndCutsTheName) {
    TRecipeRecord soup = SoupRecipe();
    soup.name = std::string(28, 'N');
    ASSERT_EQ(SaveRecipe(tables(), soup).status, SaveStatus::Saved);
    TRecipeRecord copy = soup;
    ASSERT_EQ(SaveRecipeAsNew(tables(), copy).status, SaveStatus::Saved);
    EXPECT_EQ(copy.recipe_id, 20001);
    EXPECT_EQ(copy.name, std::string(21, 'N') + " (copy)");
    TRecipeRecord original;
    ASSERT_TRUE(LoadRecipe(tables(), 20000, original));
    EXPECT_EQ(original, soup);
    EXPECT_EQ(RowsOf(*m_open->ingredients, 20001).size(), 3u);
}

TEST_F(RecipeTablesTest, NameOrderNeighboursAndDeleting) {
    // Saved in this order the recipes get 20000, 20001 and 20002. The list comes back in name
    // order, not number order.
    for (const char* name : {"pie", "Apple", "cake"}) {
        TRecipeRecord r = SoupRecipe();
        r.name = name;
        ASSERT_EQ(SaveRecipe(tables(), r).status, SaveStatus::Saved);
    }
    std::vector<RecipeEntry> list = RecipesByName(*m_open->recipes);
    EXPECT_EQ(list, (std::vector<RecipeEntry>{{20001, "Apple"}, {20002, "cake"}, {20000, "pie"}}));
    EXPECT_EQ(NeighbourRecipe(list, 20001, -1), 0);  // at either end the recipe stays
    EXPECT_EQ(NeighbourRecipe(list, 20001, 1), 20002);
    EXPECT_EQ(NeighbourRecipe(list, 20000, 1), 0);
    // Deleting a middle entry moves to the next one by name. Deleting the last entry moves to the
    // one before it.
    EXPECT_EQ(RecipeAfterDeleting(list, 20002), 20000);
    EXPECT_EQ(RecipeAfterDeleting(list, 20000), 20002);

    // A delete removes the recipe's ingredient rows and its food row, and touches no other
    // recipe's rows.
    ASSERT_TRUE(DeleteRecipe(tables(), 20002));
    EXPECT_TRUE(RowsOf(*m_open->ingredients, 20002).empty());
    m_open->favorites->SetOrderTo(1);
    EXPECT_FALSE(m_open->favorites->FindExact("     20002"));
    EXPECT_TRUE(m_open->favorites->FindExact("     20000"));
    EXPECT_EQ(RowsOf(*m_open->ingredients, 20000).size(), 3u);

    ASSERT_TRUE(DeleteRecipe(tables(), 20000));
    list = RecipesByName(*m_open->recipes);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(RecipeAfterDeleting(list, 20001), 0);  // the last one: a new recipe follows
    ASSERT_TRUE(DeleteRecipe(tables(), 20001));
    // A number already deleted, or 0, is not found and gives false.
    EXPECT_FALSE(DeleteRecipe(tables(), 20001));
    EXPECT_FALSE(DeleteRecipe(tables(), 0));
    EXPECT_EQ(NewRecipe().name, "New Recipe");
}

TEST_F(RecipeTablesTest, ThePlaceholderRowNeverGetsAFoodRow) {
    TRecipeRecord soup = SoupRecipe();
    ASSERT_EQ(SaveRecipe(tables(), soup).status, SaveStatus::Saved);
    // The start-up pass meets the counter row (number 0) and the placeholder line (0, line 0).
    EXPECT_FALSE(catalogue::WriteRecipeFoodRow(0, *m_open->recipes, *m_open->ingredients, *m_open->favorites));
    m_open->favorites->SetOrderTo(1);
    EXPECT_FALSE(m_open->favorites->FindExact("         0"));
    EXPECT_EQ(m_open->favorites->RecCount(), 1u);
}

// Two programs each saving 200 new recipes at once: 400 numbers, every recipe with its own lines.
TEST(RecipeBookProcesses, TwoProgramsSavingAtOnceTakeDistinctNumbers) {
    zelko::testing::TempFolder folder;
    constexpr int kEach = 200;
    {  // the tables exist before the two programs start, as after the program's first start
        QuietDisplay display;
        StartEngine(&display);
        OpenRecipeTables create(folder.path());
    }
    // The parent's engine is reset before forking, and each child starts its own engine.
    engine::ResetEngine();
    std::vector<pid_t> children;
    for (int program = 0; program < 2; ++program) {
        // Flushes every output stream, so text buffered before the fork is not written again by
        // the children.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        // The child ends with _exit, which skips exit handlers and stream flushing inherited from
        // the test process. Its status reports whether every save succeeded.
        if (pid == 0) {
            QuietDisplay display;
            StartEngine(&display);
            int failures = 0;
            {
                OpenRecipeTables open(folder.path(), true);
                for (int i = 0; i < kEach; ++i) {
                    TRecipeRecord r = NewRecipe();
                    r.name = "p" + std::to_string(program) + "-" + std::to_string(i);
                    for (int k = 1; k <= 3; ++k)
                        r.lines.push_back(Line(k, r.name + "/" + std::to_string(k), "1 cup", 144, "1 cup", 144, k));
                    const SaveResult result = SaveRecipe(open.tables(), r);
                    if (result.status != SaveStatus::Saved) {
                        ++failures;
                        std::fprintf(stderr, "%s: %s\n", r.name.c_str(), result.message.c_str());
                    }
                }
            }
            // Engine messages go to stderr, where they show in the test output if a child fails.
            for (const std::string& m : display.messages) std::fprintf(stderr, "engine: %s\n", m.c_str());
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child counts as passing only if it exited normally with status 0.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // With both children done, the tables are opened again. The 400 numbers must be distinct and
    // run from 20000 to 20399 without gaps, and each recipe must hold its own three lines.
    QuietDisplay display;
    StartEngine(&display);
    {
        OpenRecipeTables open(folder.path());
        const std::vector<RecipeEntry> list = RecipesByName(*open.recipes);
        std::set<long> ids;
        std::set<std::string> names;
        for (const RecipeEntry& e : list) {
            ids.insert(e.id);
            names.insert(e.name);
            TRecipeRecord r;
            ASSERT_TRUE(LoadRecipe(open.tables(), e.id, r));
            ASSERT_EQ(r.lines.size(), 3u) << e.name;
            for (int k = 1; k <= 3; ++k) EXPECT_EQ(r.lines[k - 1].food, e.name + "/" + std::to_string(k));
        }
        EXPECT_EQ(list.size(), 2u * kEach);
        EXPECT_EQ(ids.size(), 2u * kEach);
        EXPECT_EQ(names.size(), 2u * kEach);
        EXPECT_EQ(*ids.begin(), 20000);
        EXPECT_EQ(*ids.rbegin(), 20000 + 2 * kEach - 1);
        EXPECT_EQ(Counter(*open.recipes), 20000 + 2 * kEach);
    }
    // The display is a local object about to go out of scope, so the engine's pointer to it is
    // cleared.
    engine::ResetEngine();
    engine::SetDisplay(nullptr);
}

}  // namespace
}  // namespace zelko::recipes::test
