// The exchange's pages answered from a real store (SQLite in a temporary folder), read back
// with the program's page readers.
#include "exchange_server/exchange_routes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "exchange_server/tests/test_client.h"
#include "exchange_server/tests/upload_forms.h"
#include "recipes/exchange_pages.h"
#include "recipes/exchange_text.h"
#include "tests/support/temp_folder.h"

namespace zelko::exchange {
namespace {

using testing::SampleRecipe;
using testing::UploadBody;

class RoutesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        const auto target = ParseStoreTarget("", m_dir.path(), &error);
        ASSERT_TRUE(target) << error;
        ASSERT_TRUE(m_store.open(*target, &error)) << error;
    }

    HttpResponse Get(const std::string& target) {
        HttpRequest request;
        request.method = "GET";
        const auto q = target.find('?');
        request.path = target.substr(0, q);
        if (q != std::string::npos) request.query = target.substr(q + 1);
        return m_routes.handle(request);
    }

    HttpResponse Post(const std::string& path, const std::string& body) {
        HttpRequest request;
        request.method = "POST";
        request.path = path;
        request.body = body;
        return m_routes.handle(request);
    }

    int Upload(const recipes::TRecipeRecord& recipe, const std::string& category = "0") {
        const HttpResponse r = Post("/RecipeUpload.asp", UploadBody(recipe, category));
        EXPECT_EQ(r.status, 200) << r.body;
        const auto at = r.body.find("recipeid=");
        return at == std::string::npos ? 0 : std::stoi(r.body.substr(at + 9));
    }

    recipes::TSearchResults Search(const std::string& query) {
        const HttpResponse r = Get("/RecipeList.asp?searchnow=yes&" + query);
        EXPECT_EQ(r.status, 200) << r.body;
        auto results = recipes::ReadSearchResults(r.body);
        EXPECT_TRUE(results);
        return results.value_or(recipes::TSearchResults{});
    }

    static std::vector<std::string> Names(const recipes::TSearchResults& results) {
        std::vector<std::string> names;
        for (const auto& row : results.rows) names.push_back(row.name);
        return names;
    }

    zelko::testing::TempFolder m_dir;
    RecipeStore m_store;
    ExchangeRoutes m_routes{m_store, "http://127.0.0.1:8642"};
};

TEST_F(RoutesTest, LocationAndCategories) {
    const HttpResponse location = Get("/recipelocation.html");
    EXPECT_EQ(recipes::ReadLocationBase(location.body), "http://127.0.0.1:8642");
    EXPECT_EQ(location.contentType, "text/html; charset=windows-1252");
    const auto categories = recipes::ReadCategories(Get("/RecipeCats.asp").body);
    ASSERT_GE(categories.size(), 10u);
    EXPECT_NE(std::find(categories.begin(), categories.end(), "Soups"), categories.end());
    EXPECT_EQ(Get("/health").status, 200);
    EXPECT_EQ(Get("/nothing").status, 404);
    EXPECT_EQ(Post("/RecipeCats.asp", "").status, 405);
    EXPECT_EQ(Get("/RecipeUpload.asp").status, 405);
}

TEST_F(RoutesTest, ChickenSoupByTitleDescriptionAndIngredients) {
    recipes::TRecipeRecord soup = SampleRecipe("Chicken Noodle SOUP", 2);
    soup.description = "Hot";
    soup.lines[1].food = "Carrots";
    soup.lines[2].food = "Noodles";
    const int soupId = Upload(soup, "Soups");
    recipes::TRecipeRecord stew = SampleRecipe("Beef stew", 1);
    stew.description = "Better than chicken soup";
    stew.lines[1].food = "Beef";
    Upload(stew, "Main Dishes");
    recipes::TRecipeRecord salad = SampleRecipe("Green salad", 1);
    salad.description = "Fresh";
    salad.lines[1].food = "Chicken breast, soup-style";
    Upload(salad);

    // The program's query for chicken soup in all categories by title.
    const auto byTitle = Search("cat=all&searchtext=chicken+soup&searchtitle=yes");
    EXPECT_EQ(Names(byTitle), std::vector<std::string>{"Chicken Noodle SOUP"});
    EXPECT_EQ(byTitle.rows[0].recipe_id, soupId);
    EXPECT_EQ(Names(Search("cat=all&searchtext=chicken+soup&searchdesc=yes")),
              std::vector<std::string>{"Beef stew"});
    EXPECT_EQ(Names(Search("cat=all&searchtext=CHICKEN+soup&searchingred=yes")),
              std::vector<std::string>{"Green salad"});
    EXPECT_EQ(
        Search("cat=all&searchtext=chicken+soup&searchtitle=yes&searchdesc=yes&searchingred=yes").rows.size(),
        3u);
    // Category 0 ("Select a Category") searches all; a category name only its recipes.
    EXPECT_EQ(Search("cat=0&searchtext=&searchtitle=yes").rows.size(), 3u);
    EXPECT_EQ(Names(Search("cat=main+dishes&searchtext=&searchtitle=yes")),
              std::vector<std::string>{"Beef stew"});
    EXPECT_EQ(Search("cat=Breads&searchtext=&searchtitle=yes").rows.size(), 0u);
    EXPECT_EQ(Search("cat=No+Such&searchtext=&searchtitle=yes").rows.size(), 0u);
}

TEST_F(RoutesTest, EveryDisplayColumnFindsItsCell) {
    Upload(SampleRecipe("Columns", 2));
    const auto results = Search("cat=all&searchtext=columns&searchtitle=yes");
    ASSERT_EQ(results.rows.size(), 1u);
    for (const auto name : recipes::kIngredientNutrientNames) {
        EXPECT_NE(recipes::CellFor(results, results.rows[0], name), "err") << name;
    }
    for (const char* name : {"fatcal", "carbcal", "protcal", "fatper", "carbper", "protper", "points"}) {
        EXPECT_NE(recipes::CellFor(results, results.rows[0], name), "err") << name;
    }
    // (100 + 2 × 200) ÷ 4 = 125 calories per serving.
    EXPECT_EQ(recipes::CellFor(results, results.rows[0], "cal"), "125");
}

TEST_F(RoutesTest, SqlLookingTextIsStoredAndFoundLiterally) {
    for (const char* name : {"'; DROP TABLE recipes; --", "100% juice", "a_b", "back\\slash", "x\"y"}) {
        recipes::TRecipeRecord r = SampleRecipe(name, 1);
        Upload(r);
    }
    EXPECT_EQ(Names(Search("cat=all&searchtext=" + recipes::UrlEncode("'; DROP") + "&searchtitle=yes")),
              std::vector<std::string>{"'; DROP TABLE recipes; --"});
    EXPECT_EQ(Names(Search("cat=all&searchtext=%25&searchtitle=yes")),
              std::vector<std::string>{"100% juice"});
    EXPECT_EQ(Names(Search("cat=all&searchtext=_&searchtitle=yes")), std::vector<std::string>{"a_b"});
    EXPECT_EQ(Names(Search("cat=all&searchtext=%5C&searchtitle=yes")),
              std::vector<std::string>{"back\\slash"});
    EXPECT_EQ(Search("cat=all&searchtext=&searchtitle=yes").rows.size(), 5u);  // the table is still there
}

TEST_F(RoutesTest, FullRecipeReadsBackAsUploaded) {
    recipes::TRecipeRecord sent = SampleRecipe("Caf\xE9 au lait \x80", 3);
    sent.description = "Tab\tless? No: tabs are refused here";
    sent.description = "With #!# and ### and caf\xE9";
    sent.directions = "Line 1\r\n\tLine 2 with #13 and \xE9\r\nLine 3";
    const int id = Upload(sent, "Beverages");
    ASSERT_GT(id, 0);
    const HttpResponse page = Get("/RecipeDisplay.asp?recipeid=" + std::to_string(id) + "&display=full");
    ASSERT_EQ(page.status, 200);
    recipes::RecipePageError error;
    const auto got = recipes::ReadRecipePage(page.body, &error);
    ASSERT_TRUE(got) << static_cast<int>(error);
    EXPECT_EQ(got->name, sent.name);
    EXPECT_EQ(got->description, sent.description);
    EXPECT_EQ(got->directions, sent.directions);
    EXPECT_EQ(got->servings, 4);
    EXPECT_EQ(got->scale, 4);
    ASSERT_EQ(got->lines.size(), 4u);
    for (std::size_t k = 1; k < 4; ++k) {
        EXPECT_EQ(got->lines[k].food, sent.lines[k].food);
        EXPECT_EQ(got->lines[k].serving, sent.lines[k].serving);
        for (int i = 0; i < recipes::kIngredientNutrientCount; ++i) {
            EXPECT_NEAR(got->lines[k].nutrients[i], sent.lines[k].nutrients[i], 0.051);
        }
    }
    EXPECT_NEAR(got->lines[0].nutrients[0], sent.lines[0].nutrients[0], 0.051);

    const HttpResponse preview = Get("/RecipeDisplay.asp?recipeid=" + std::to_string(id));
    EXPECT_EQ(preview.status, 200);
    EXPECT_NE(preview.body.find("Caf\xE9 au lait"), std::string::npos);  // Windows-1252 bytes
    EXPECT_EQ(preview.body.find("Name:"), std::string::npos);

    EXPECT_EQ(Get("/RecipeDisplay.asp?recipeid=99999&display=full").status, 404);
    for (const char* bad : {"0", "100000", "-1", "1x", "", "123456"}) {
        EXPECT_EQ(Get(std::string("/RecipeDisplay.asp?recipeid=") + bad).status, 400) << bad;
    }
}

TEST_F(RoutesTest, RefusedUploadStoresNothing) {
    std::string body = UploadBody(SampleRecipe("Refused", 2));
    body.replace(body.find("serves=4"), 8, "serves=0");
    const HttpResponse r = Post("/RecipeUpload.asp", body);
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(r.body.find('\n'), r.body.size() - 1);  // one line
    EXPECT_EQ(m_store.count(), 0);
}

TEST_F(RoutesTest, DatabaseDownGives503AndComesBack) {
    // The database goes away and cannot be opened again: its folder is gone.
    m_store.close();
    const std::string moved = m_dir.path() + ".gone";
    ASSERT_EQ(std::rename(m_dir.path().c_str(), moved.c_str()), 0);
    EXPECT_EQ(Get("/health").status, 503);
    EXPECT_EQ(Get("/RecipeCats.asp").status, 503);
    EXPECT_EQ(Get("/RecipeList.asp?cat=all&searchtext=a&searchtitle=yes").status, 503);
    EXPECT_EQ(Get("/RecipeDisplay.asp?recipeid=1").status, 503);
    EXPECT_EQ(Post("/RecipeUpload.asp", UploadBody(SampleRecipe("Down", 1))).status, 503);
    EXPECT_EQ(Get("/recipelocation.html").status, 200);  // needs no database
    // Back again: the store reopens it (at most once a second).
    ASSERT_EQ(std::rename(moved.c_str(), m_dir.path().c_str()), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(Get("/health").status, 200);
}

TEST_F(RoutesTest, SearchTextLimits) {
    EXPECT_EQ(Get("/RecipeList.asp?cat=all&searchtitle=yes&searchtext=" + std::string(201, 'a')).status, 400);
    EXPECT_EQ(Get("/RecipeList.asp?cat=all&searchtitle=yes&searchtext=a+b+c+d+e+f+g+h+i+j+k").status, 400);
    EXPECT_EQ(Get("/RecipeList.asp?cat=all&searchtitle=yes&searchtext=a%00").status, 400);
    EXPECT_EQ(Get("/RecipeList.asp?cat=all&searchtitle=yes&searchtext=%FF%81").status, 200);
}

}  // namespace
}  // namespace zelko::exchange
