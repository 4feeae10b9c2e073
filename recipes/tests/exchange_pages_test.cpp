// The recipe exchange pages: what the server writes reads back as written, and damaged or
// hostile pages read as nothing rather than as wrong values.
#include "recipes/exchange_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "recipes/exchange_text.h"
#include "recipes/recipe_summary.h"

namespace zelko::recipes {
namespace {

// The texts hold page labels ("Desc:", "ing_1:", "Servings:"), the field separator "#!#",
// escape-like "#13" and CR LF, so a round trip passes only when the page writer escapes every one
// of them.
TRecipeRecord SampleRecipe() {
    TRecipeRecord r;
    r.name = "Chicken Soup #2";
    r.servings = 4;
    r.scale = 6;
    r.description = "Grandma's: Desc: ing_1: #!# soup";
    r.directions = "Boil.\r\nServings: stir #13\tand serve.\r\n";
    TIngredientRecord a;
    a.sort_order = 1;
    a.food = "Chicken, #!# breast";
    a.serving = "2 cups";
    // 288 over 144 makes LineRatio 2 for this line.
    a.serv_scale = 288;
    a.ing_serv = "1 cup";
    a.ing_scale = 144;
    a.nutrients[0] = 231.5;
    a.nutrients[2] = 43.4;
    a.nutrients[3] = 5;
    a.nutrients[51] = 1.2;
    TIngredientRecord b = a;
    b.sort_order = 2;
    b.food = "Salt & pepper";
    b.serving = "1 pinch";
    b.serv_scale = 1;
    b.ing_serv = "1 pinch";
    b.ing_scale = 1;
    b.nutrients = {};
    // A negative value checks that signs survive writing and reading.
    b.nutrients[7] = -0.5;
    r.lines = {a, b};
    r.lines.insert(r.lines.begin(), RecipeSummary(r.lines, r.servings));
    // The page carries each summary value with one decimal, so the expected record is rounded the
    // same way to compare equal with what a read returns.
    for (double& v : r.lines[0].nutrients) v = std::stod(FormatOneDecimal(v));  // as written
    return r;
}

TEST(ExchangePages, LocationAndCategoriesRoundTrip) {
    EXPECT_EQ(ReadLocationBase(WriteLocationPage("http://127.0.0.1:8642")), "http://127.0.0.1:8642");
    // The first bracketed pair wins; an unclosed or reversed pair, or an empty page, reads as no
    // base.
    EXPECT_EQ(ReadLocationBase("x [a] [b]"), "a");
    EXPECT_EQ(ReadLocationBase("x [a"), std::nullopt);
    EXPECT_EQ(ReadLocationBase("x ]a["), std::nullopt);
    EXPECT_EQ(ReadLocationBase(""), std::nullopt);

    const std::vector<std::string> cats = {"Soups", "Main Dishes", "Salads & Sides"};
    EXPECT_EQ(ReadCategories(WriteCategoriesPage(cats))[1], "Main Dishes");
    EXPECT_EQ(ReadCategories(WriteCategoriesPage({})).size(), 0u);
    // An item without a link, a second item cut off before "</a>", and a stray "</a>" before any
    // item give only the complete items.
    EXPECT_EQ(ReadCategories("<li>"), std::vector<std::string>{});
    EXPECT_EQ(ReadCategories("<li><a>One</a><li><a>Two"), std::vector<std::string>{"One"});
    EXPECT_EQ(ReadCategories("</a>><li>"), std::vector<std::string>{});
}

TEST(ExchangePages, SearchResultsRoundTrip) {
    TSearchResults results;
    results.heads = {"cal", "fat", "points"};
    // A name with "&" checks that the writer escapes it and the reader restores it.
    results.rows = {{12345, "Chicken Soup", {"125", "3.5", "2.9"}}, {1, "A & B", {"0", "0", "0"}}};
    const auto read = ReadSearchResults(WriteSearchResultsPage(results));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, results);
    // CellFor finds a cell by its head name; a head that is not on the page gives "err".
    EXPECT_EQ(CellFor(*read, read->rows[0], "fat"), "3.5");
    EXPECT_EQ(CellFor(*read, read->rows[0], "sodium"), "err");

    // A page with heads and no rows is still readable and keeps its heads.
    const auto empty = ReadSearchResults(WriteSearchResultsPage({{"cal"}, {}}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->rows.empty());
    EXPECT_EQ(empty->heads, std::vector<std::string>{"cal"});
}

TEST(ExchangePages, SearchResultsCapsRows) {
    TSearchResults results;
    for (int i = 1; i <= 50; ++i) results.rows.push_back({i, "R" + std::to_string(i), {}});
    // The second argument caps the rows read: 50 are written and 20 come back.
    const auto read = ReadSearchResults(WriteSearchResultsPage(results), 20);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rows.size(), 20u);
}

TEST(ExchangePages, DamagedSearchResults) {
    // Without the list marker a page is unreadable; with it, a damaged or cut-off row is dropped
    // while the page as a whole still reads.
    const std::string m(kRecipeListMarker);
    struct Case {
        std::string page;
        bool readable;
        std::size_t rows;
    } const cases[] = {
        {"", false, 0},
        {"<table><a href=\"x\" onclick=openRecipe(5)>Five</a></tr>", false, 0},  // marker missing
        {m, true, 0},
        {m + "<th>", true, 0},              // head offsets past the end
        {m + "<th><u></u></tr>", true, 0},  // "</u>" before the head's end
        {m + "<a href", true, 0},           // row cut off
        {m + "<a href openRecipe(", true, 0},
        {m + "<a href openRecipe(12", true, 0},
        {m + "<a href openRecipe(123456)>x</a>", true, 0},  // more than five digits
        {m + "<a href openRecipe(0)>x</a>", true, 0},
        {m + "<a href openRecipe(-5)>x</a>", true, 0},
        {m + "<a href openRecipe(5)>x", true, 0},         // no "</a>"
        {m + "<a href openRecipe(5)></a>", true, 0},      // no name
        {m + "<a href openRecipe(5)>x</a><td", true, 1},  // cell past the end
        {m + "<a href openRecipe(5)>x</a><td></td>", true, 1},
        {m + "</table><a href openRecipe(5)>x</a>", true, 0},  // rows after the table end
        {"</tr></a><td<th>" + m + ")>(openRecipe", true, 0},   // markers reversed
    };
    for (const Case& c : cases) {
        const auto read = ReadSearchResults(c.page);
        // Streaming the page names the failing case in the test output.
        EXPECT_EQ(read.has_value(), c.readable) << c.page;
        if (read) {
            EXPECT_EQ(read->rows.size(), c.rows) << c.page;
        }
    }
    // An empty cell is kept as an empty string, and the align attribute is not part of the cell's
    // text.
    const auto cells =
        ReadSearchResults(m + "<a href openRecipe(5)>x</a><td></td><td align=right>7</td></tr>");
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->rows[0].cells, (std::vector<std::string>{"", "7"}));
}

TEST(ExchangePages, RecipePageRoundTripsLabelsAndMarkersInEveryText) {
    const TRecipeRecord recipe = SampleRecipe();
    const std::string page = WriteRecipePage(recipe);
    RecipePageError error;
    const auto read = ReadRecipePage(page, &error);
    ASSERT_TRUE(read) << static_cast<int>(error) << page;
    EXPECT_EQ(error, RecipePageError::kNone);
    EXPECT_EQ(*read, recipe);
}

TEST(ExchangePages, RecipePageWithoutSummaryKeepsNLines) {
    TRecipeRecord recipe = SampleRecipe();
    recipe.lines.erase(recipe.lines.begin());  // ing_0 and ing_1 hold lines; N = 1
    const auto read = ReadRecipePage(WriteRecipePage(recipe));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->lines.size(), 1u);
    EXPECT_EQ(read->lines[0], recipe.lines[0]);
}

TEST(ExchangePages, RecipePageWithNoSummaryAndNoIngredientIsNoRecipe) {
    // N = 0 and ing_0 an ingredient: without a summary first, no line would belong to the recipe,
    // and such a recipe could not be written back.
    TRecipeRecord recipe = SampleRecipe();
    recipe.lines.erase(recipe.lines.begin(), recipe.lines.begin() + 2);  // ing_0 alone, an ingredient
    ASSERT_EQ(recipe.lines.size(), 1u);
    std::string page = WriteRecipePage(recipe);
    RecipePageError error;
    // The read fails with kBadLineCount instead of giving a recipe with no lines.
    EXPECT_FALSE(ReadRecipePage(page, &error));
    EXPECT_EQ(error, RecipePageError::kBadLineCount);
}

TEST(ExchangePages, RecipePageFontRule) {
    // A hand-built page: values wrapped in font tags, a description with "<br>" inside and "#!# "
    // before its end, directions that begin with "#!#", and a summary line alone.
    const std::string page =
        "Name: <font color=red>Red Soup </font><br>Servings: <font size=2>3</font><br>Scale: 3<br>"
        "Desc: a<br>b#!# <br>Directions: #!#x<br>Numingredients: 0<br>"
        "ing_0: <font>[0#!#Summary Data for Recipe#!##!#0#!##!#0" +
        [] {
            std::string s;
            // Six leading fields plus these 52 nutrients make the 58 fields a line needs; 57 and
            // 59 are rejected in the damaged cases below.
            for (int i = 0; i < 52; ++i) s += "#!#1.5";
            return s;
        }() +
        "]</font><br>";
    RecipePageError error;
    const auto read = ReadRecipePage(page, &error);
    ASSERT_TRUE(read) << static_cast<int>(error);
    // The font tags are dropped and the trailing blank is trimmed.
    EXPECT_EQ(read->name, "Red Soup");
    EXPECT_EQ(read->servings, 3);
    // "<br>" reads as CR LF and the text ends at "#!#", which is why the directions read as empty.
    EXPECT_EQ(read->description, "a\r\nb");
    EXPECT_EQ(read->directions, "");
    ASSERT_EQ(read->lines.size(), 1u);
    EXPECT_DOUBLE_EQ(read->lines[0].nutrients[51], 1.5);
}

TEST(ExchangePages, DamagedRecipePagesReadAsNothing) {
    // Each case changes one spot of a good page, so the expected error names the check that the
    // change trips.
    const std::string good = WriteRecipePage(SampleRecipe());
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string page = good;
        const auto at = page.find(from);
        // A replacement that no longer matches the written page is reported, rather than the good
        // page being tested again unnoticed.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) page.replace(at, from.size(), to);
        return page;
    };
    using E = RecipePageError;
    struct Case {
        std::string page;
        E error;
    } const cases[] = {
        {"", E::kNoName},
        {"<html>Error 404</html>", E::kNoName},
        {good.substr(0, good.find("Numingredients")), E::kMissingLabel},  // cut off
        {good.substr(0, good.find("ing_2:") + 8), E::kBadLine},           // cut inside the last line
        {replaced("Servings: 4", "Servings: 0"), E::kBadServings},
        {replaced("Servings: 4", "Servings: 13"), E::kBadServings},
        {replaced("Servings: 4", "Servings: four"), E::kBadServings},
        {replaced("Scale: 6", "Scale: 31"), E::kBadServings},
        {replaced("Numingredients: 2", "Numingredients: 501"), E::kBadLineCount},
        {replaced("Numingredients: 2", "Numingredients: -1"), E::kBadLineCount},
        {replaced("Numingredients: 2", "Numingredients: 3"), E::kMissingLabel},
        {replaced("Numingredients: 2", "Numingredients: x"), E::kBadLineCount},
        {replaced("Numingredients", "NumIngredients"), E::kMissingLabel},
        {replaced("Directions: ", "Directions- "), E::kMissingLabel},
        {replaced("#!# <br>\nDirections", " <br>\nDirections"), E::kMissingLabel},  // no end of Desc
        {replaced("#!#1.2]", "]"), E::kBadLine},                                    // 57 fields
        {replaced("#!#1.2]", "#!#1.2#!#1]"), E::kBadLine},                          // 59 fields
        {replaced("#!#1.2]", "#!#100000]"), E::kValueTooWide},                      // N 7 1
        {replaced("[1#!#", "[1000#!#"), E::kValueTooWide},                          // sort_order N 3
        {replaced("Name: Chicken Soup #2", "Name: " + std::string(29, 'x')), E::kValueTooWide},
        {replaced("ing_1: [", "ing_l: ["), E::kMissingLabel},
        {replaced("[1#!#", "[one#!#"), E::kBadLine},
        {replaced("#!#1.2]", "#!#1,2]"), E::kBadLine},
        {replaced("ing_1: [", "ing_1: "), E::kBadLine},
        {replaced("Name: Chicken Soup #2", "Name: <font>x"), E::kMissingLabel},
    };
    for (const Case& c : cases) {
        RecipePageError error = E::kNone;
        // The case's index in the array identifies it in the failure message.
        EXPECT_FALSE(ReadRecipePage(c.page, &error)) << "case " << (&c - cases);
        EXPECT_EQ(error, c.error) << "case " << (&c - cases);
    }
}

TEST(ExchangePages, PreviewEscapesEveryText) {
    TRecipeRecord recipe = SampleRecipe();
    recipe.name = "<script>alert(1)</script>";
    recipe.lines[1].food = "<img src=http://x/>";
    const std::string page = WritePreviewPage(recipe);
    // Neither the name's nor a food's raw tag may reach the preview.
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos);
    // The name's tag appears as entities instead.
    EXPECT_NE(page.find("&lt;script&gt;"), std::string::npos);
    // The CR LF in the directions becomes "<br>" on the preview.
    EXPECT_NE(page.find("Boil.<br>Servings: stir"), std::string::npos);
    // The page declares Windows-1252, so bytes above 127 display as the characters they stand for.
    EXPECT_NE(page.find("charset=windows-1252"), std::string::npos);
}

}  // namespace
}  // namespace zelko::recipes
