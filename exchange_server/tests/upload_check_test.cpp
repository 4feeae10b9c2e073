// Checks of uploaded recipe forms: what is accepted, recomputed, and refused.
#include "exchange_server/upload_check.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "exchange_server/tests/upload_forms.h"
#include "recipes/exchange_text.h"
#include "recipes/recipe_summary.h"

namespace zelko::exchange {
namespace {

using testing::SampleRecipe;
using testing::UploadBody;

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(UploadCheck, AcceptsTheProgramsUploadAndRecomputesTheSummary) {
    recipes::TRecipeRecord sent = SampleRecipe("Chicken Soup", 3);
    sent.lines[0].nutrients[0] = 99999;  // a wrong summary from the sender is not believed
    const auto checked = CheckUpload(FormFields(UploadBody(sent, "Soups")));
    ASSERT_TRUE(std::holds_alternative<UploadedRecipe>(checked)) << std::get<UploadRefusal>(checked).reason;
    const UploadedRecipe& got = std::get<UploadedRecipe>(checked);
    EXPECT_EQ(got.category, "Soups");
    EXPECT_EQ(got.recipe.name, "Chicken Soup");
    EXPECT_EQ(got.recipe.servings, 4);
    EXPECT_EQ(got.recipe.scale, 4);
    EXPECT_EQ(got.recipe.directions, "Chop everything.\r\nBoil for 20 minutes.");
    ASSERT_EQ(got.recipe.lines.size(), 4u);
    EXPECT_EQ(got.recipe.lines[0].sort_order, 0);
    EXPECT_EQ(got.recipe.lines[0].food, "Summary Data for Recipe");
    // 1 + 2 + 3 cups of 100, 200, 300 calories per cup, for 4: (100 + 400 + 900) / 4.
    EXPECT_DOUBLE_EQ(got.recipe.lines[0].nutrients[0], 350);
    EXPECT_EQ(got.recipe.lines[2].food, "Ingredient 2 of Chicken Soup");
    EXPECT_EQ(got.recipe.lines[3].serv_scale, 432);
}

TEST(UploadCheck, TakesUnencodedValuesAndLiteralLineBreaks) {
    // An older program sends ingredient values unencoded and directions with real line breaks.
    std::string body = "recipename=Plain&description=&serves=2&directions=a%0D%0Ab%0Ac&cat=0&fieldnames=";
    for (int i = 0; i < recipes::kLineFieldCount; ++i) body += std::string(recipes::LineFieldName(i)) + "~/~";
    body += "&ingcount=1&ing1=1~/~2% milk~/~1 cup~/~144~/~1 cup~/~144~/~";
    for (int i = 0; i < recipes::kIngredientNutrientCount; ++i) body += "1.5~/~";
    const auto checked = CheckUpload(FormFields(body));
    ASSERT_TRUE(std::holds_alternative<UploadedRecipe>(checked)) << std::get<UploadRefusal>(checked).reason;
    const auto& r = std::get<UploadedRecipe>(checked).recipe;
    EXPECT_EQ(r.directions, "a\r\nb\r\nc");
    EXPECT_EQ(r.lines[1].food, "2% milk");
    EXPECT_DOUBLE_EQ(r.lines[0].nutrients[5], 0.75);  // 1.5 for 2 servings
}

TEST(UploadCheck, RecipeWithoutIngredients) {
    const auto checked =
        CheckUpload(FormFields("recipename=Water&description=Just+water&serves=1&directions="));
    ASSERT_TRUE(std::holds_alternative<UploadedRecipe>(checked));
    const auto& r = std::get<UploadedRecipe>(checked).recipe;
    ASSERT_EQ(r.lines.size(), 1u);  // the summary line alone
    EXPECT_DOUBLE_EQ(r.lines[0].nutrients[0], 0);
}

TEST(UploadCheck, RefusesWithAReason) {
    const recipes::TRecipeRecord sample = SampleRecipe("Soup", 2);
    const std::string good = UploadBody(sample);
    std::string fieldnames;
    for (int i = 0; i < recipes::kLineFieldCount; ++i)
        fieldnames += std::string(recipes::LineFieldName(i)) + "~/~";
    const std::string row1 = testing::UploadRow(sample.lines[1]);
    struct Case {
        std::string body;
        std::string reasonHas;
    } const cases[] = {
        {"", "recipename is missing"},
        {Replace(good, "recipename=Soup", "recipename=++"), "recipename is empty"},
        {Replace(good, "recipename=Soup", "recipename=" + std::string(29, 'x')), "longer than 28"},
        {Replace(good, "recipename=Soup", "recipename=%3Cb%3E"), "\"<\" or \">\""},
        {Replace(good, "recipename=Soup", "recipename=So%00up"), "control character"},
        {Replace(good, "recipename=Soup", "recipename=So%81up"), "undefined"},
        {Replace(good, "recipename=Soup", "recipename=Soup&recipename=Other"), "sent twice"},
        {Replace(good, "description=", "description=" + std::string(66, 'x')), "longer than 65"},
        {Replace(good, "description=", "description=%3Cbr%3E"), "<br>"},
        {Replace(good, "directions=", "directions=a%3Cbr%3Eb"), "<br>"},
        {Replace(good, "directions=", "directions=" + std::string(32001, 'x')), "longer than 32000"},
        {Replace(good, "serves=4", "serves=0"), "serves"},
        {Replace(good, "serves=4", "serves=13"), "serves"},
        {Replace(good, "serves=4", "serves=four"), "serves"},
        {Replace(good, "&serves=4", ""), "serves is missing"},
        {Replace(good, "&ingcount=3", ""), "ingcount is missing"},
        {Replace(good, "ingcount=3", "ingcount=2"), "beyond ingcount"},
        {Replace(good, "ingcount=3", "ingcount=4"), "ing4 is missing"},
        {Replace(good, "ingcount=3", "ingcount=502"), "ingcount"},
        {Replace(good, "ingcount=3", "ingcount=-1"), "ingcount"},
        {Replace(good, "fieldnames=sort_order", "fieldnames=sort_ordr"), "fieldnames"},
        {Replace(good, "fieldnames=" + fieldnames, "fieldnames=" + fieldnames + "extra~/~"), "fieldnames"},
        {Replace(good, "~/~seri~/~", "~/~"), "fieldnames"},
        {Replace(good, row1, row1 + "1~/~"), "59 values"},
        {Replace(good, row1, row1.substr(0, row1.rfind("~/~", row1.size() - 4) + 3)), "57 values"},
        {Replace(good, "&ing2=1~/~", "&ing2=1000~/~"), "sort_order"},
        {Replace(good, "&ing2=1~/~", "&ing2=-1~/~"), "negative"},
        {Replace(good, "&ing2=1~/~", "&ing2=x~/~"), "sort_order"},
        {Replace(good, "~/~144~/~1+cup", "~/~1e3~/~1+cup"), "serv_scale"},
        {Replace(good, "&ing2=1~/~Ingredient", "&ing2=1~/~%3Cfont%3E"), "food"},
        {Replace(good, "~/~1+cups~/~", "~/~" + std::string(31, 'x') + "~/~"), "serving"},
        {Replace(good, "~/~100~/~", "~/~nan~/~"), "cal"},
        {Replace(good, "~/~100~/~", "~/~1e400~/~"), "cal"},
        {Replace(good, "~/~100~/~", "~/~10000000~/~"), "cal"},
        {Replace(good, "~/~100~/~", "~/~1,5~/~"), "cal"},
    };
    for (const Case& c : cases) {
        const auto checked = CheckUpload(FormFields(c.body));
        ASSERT_TRUE(std::holds_alternative<UploadRefusal>(checked)) << "case " << (&c - cases);
        const std::string& reason = std::get<UploadRefusal>(checked).reason;
        EXPECT_NE(reason.find(c.reasonHas), std::string::npos) << "case " << (&c - cases) << ": " << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos);
    }
}

TEST(UploadCheck, RefusesASummaryBeyondItsWidths) {
    // Each line fits, but two of them for one serving give more fat than the column holds.
    recipes::TRecipeRecord r = SampleRecipe("Fat", 2);
    r.servings = 1;
    for (int k = 1; k <= 2; ++k) {
        r.lines[k].serv_scale = r.lines[k].ing_scale;
        r.lines[k].nutrients[3] = 900;
    }
    const auto checked = CheckUpload(FormFields(UploadBody(r)));
    ASSERT_TRUE(std::holds_alternative<UploadRefusal>(checked));
    EXPECT_NE(std::get<UploadRefusal>(checked).reason.find("fat per serving"), std::string::npos);
}

TEST(UploadCheck, FiveHundredLinesAndNoMore) {
    recipes::TRecipeRecord r = SampleRecipe("Big", 500);
    for (auto& line : r.lines) line.nutrients = {};
    EXPECT_TRUE(std::holds_alternative<UploadedRecipe>(CheckUpload(FormFields(UploadBody(r)))));
    r.lines.push_back(r.lines.back());
    r.lines.back().sort_order = 501;
    EXPECT_TRUE(
        std::holds_alternative<UploadRefusal>(CheckUpload(FormFields(UploadBody(r)))));  // ingcount 502
    r.lines.erase(r.lines.begin());  // 501 lines without the summary: ingcount 501 but too many lines
    const auto checked = CheckUpload(FormFields(UploadBody(r)));
    ASSERT_TRUE(std::holds_alternative<UploadRefusal>(checked));
    EXPECT_NE(std::get<UploadRefusal>(checked).reason.find("more than 500"), std::string::npos);
}

}  // namespace
}  // namespace zelko::exchange
