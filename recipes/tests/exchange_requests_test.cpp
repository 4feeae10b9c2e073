// Addresses and queries of the recipe exchange.
#include "recipes/exchange_requests.h"

#include <gtest/gtest.h>

namespace zelko::recipes {
namespace {

TEST(ExchangeRequests, SearchQueries) {
    struct Case {
        const char* category;
        const char* text;
        bool title, desc, ingred;
        // The expected query: search flags follow in the order title, desc, ingred and appear only
        // when set, and blanks become "+".
        const char* query;
    } const cases[] = {
        // Chicken soup in all categories by title: the same bytes as ever.
        {"all", "chicken soup", true, false, false,
         "searchnow=yes&cat=all&searchtext=chicken+soup&searchtitle=yes"},
        {"Select a Category", "", true, false, false, "searchnow=yes&cat=0&searchtext=&searchtitle=yes"},
        {"Main Dishes", "pie", false, true, true,
         "searchnow=yes&cat=Main+Dishes&searchtext=pie&searchdesc=yes&searchingred=yes"},
        // "&", "#", "%" and "+" would cut or change the query unencoded.
        {"all", "mac & cheese #2 100%+", true, true, true,
         "searchnow=yes&cat=all&searchtext=mac+%26+cheese+%232+100%25%2B&searchtitle=yes&searchdesc=yes&"
         "searchingred=yes"},
    };
    for (const Case& c : cases) {
        // The placeholder "Select a Category" is sent as cat=0, and an empty search text still
        // sends "searchtext=".
        EXPECT_EQ(SearchQuery(c.category, c.text, c.title, c.desc, c.ingred), c.query) << c.text;
    }
}

TEST(ExchangeRequests, Addresses) {
    // The base has no trailing slash; each address appends its own path starting with "/".
    const std::string base = "http://127.0.0.1:8642";
    EXPECT_EQ(CategoriesAddress(base), base + "/RecipeCats.asp");
    // The search address is the list page, "?" and the same query SearchQuery builds.
    EXPECT_EQ(SearchAddress(base, "all", "soup", true, false, false),
              base + "/RecipeList.asp?searchnow=yes&cat=all&searchtext=soup&searchtitle=yes");
    EXPECT_EQ(PreviewAddress(base, 12345), base + "/RecipeDisplay.asp?recipeid=12345");
    // The full recipe address is the preview address with "&display=full" added.
    EXPECT_EQ(FullRecipeAddress(base, 7), base + "/RecipeDisplay.asp?recipeid=7&display=full");
    EXPECT_EQ(UploadAddress(base), base + "/RecipeUpload.asp");
}

}  // namespace
}  // namespace zelko::recipes
