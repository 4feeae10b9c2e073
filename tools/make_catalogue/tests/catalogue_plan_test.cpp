// From SR24 foods to catalogue rows: names, serving texts, nutrients per serving, numbering,
// tabs and groups, and the word keys.
#include "tools/make_catalogue/catalogue_plan.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace zelko::tools {
namespace {

// Gives the index into FoodRow::nutrients that belongs to a column name. An unknown name records a
// failure and returns 0, so the test goes on and checks the first column instead.
int Column(std::string_view name) {
    for (std::size_t i = 0; i < catalogue::kNutrientNames.size(); ++i) {
        if (catalogue::kNutrientNames[i] == name) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no column " << name;
    return 0;
}

// Builds SrFood by aggregate order: uid, name, measures, nutrients.
SrFood Food(std::string uid, std::string name, std::vector<SrMeasure> measures = {},
            std::vector<std::pair<std::string, double>> nutrients = {}) {
    return SrFood{std::move(uid), std::move(name), std::move(measures), std::move(nutrients)};
}

// The cases show that surrounding blanks go and that a cut falls back to the last word boundary,
// dropping a trailing ", ". Width 13 gives "Beef, chuck, " and so "Beef, chuck". Without a usable
// boundary the text is cut hard at the width.
TEST(CutAtWord, KeepsWholeWordsWithinTheWidth) {
    struct Case {
        const char* text;
        std::size_t width;
        const char* cut;
    } const cases[] = {
        {"Butter, salted", 72, "Butter, salted"},
        {"  padded  ", 72, "padded"},
        {"Beef, chuck, arm pot roast", 18, "Beef, chuck, arm"},
        {"Beef, chuck, arm pot roast", 13, "Beef, chuck"},   // the cut lands on ", " and drops it
        {"Beef, chuck, arm pot roast", 12, "Beef, chuck"},
        {"Supercalifragilistic", 10, "Supercalif"},         // no boundary: a hard cut
        {"a Supercalifragilistic", 10, "a Supercal"},        // a boundary too early is not taken
        {"1 cup (1\" pieces)", 7, "1 cup"},
    };
    for (const Case& c : cases) {
        const std::string cut = CutAtWord(c.text, c.width);
        EXPECT_EQ(cut, c.cut) << c.text << " / " << c.width;
        EXPECT_LE(cut.size(), c.width);
    }
}

// Amounts near a kitchen fraction print as one: 0.33 and 0.333 give 1/3, and 2.999 gives 3. Others
// print as decimals, such as 3.527. Zero and negative amounts read as 1.
TEST(AmountText, WholeNumbersAndKitchenFractions) {
    struct Case {
        double amount;
        const char* text;
    } const cases[] = {
        {1, "1"},       {10, "10"},      {0.5, "1/2"},    {1.5, "1 1/2"}, {0.25, "1/4"},  {0.75, "3/4"},
        {1.25, "1 1/4"}, {0.333, "1/3"}, {0.33, "1/3"},   {0.667, "2/3"}, {1.333, "1 1/3"}, {0.167, "1/6"},
        {0.2, "1/5"},   {0.125, "1/8"},  {2.999, "3"},    {4.002, "4"},   {3.527, "3.527"}, {1.94, "1.94"},
        {0.99, "0.99"}, {0.35, "0.35"},  {0, "1"},        {-2, "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(AmountText(c.amount), c.text) << c.amount;
}

// Keys are four lower-case characters padded with blanks. "w/o" splits at '/' into "w   " and "o
// ". Words that start with a non-letter, such as "2%", "9\"" and the parts of "1/8", give no key,
// and a repeated key is listed once in first-seen order.
TEST(WordKeys, SplitsLikeTheFoodSelector) {
    using Keys = std::vector<std::string>;
    EXPECT_EQ(WordKeys("Butter, salted"), (Keys{"butt", "salt"}));
    EXPECT_EQ(WordKeys("Cheese, cottage, w/o salt (2%)"), (Keys{"chee", "cott", "w   ", "o   ", "salt"}));
    EXPECT_EQ(WordKeys("Chicken; chick-peas"), (Keys{"chic", "peas"})) << "a key is listed once per food";
    EXPECT_EQ(WordKeys("McDONALD'S, Big Mac"), (Keys{"mcdo", "big ", "mac "}));
    EXPECT_EQ(WordKeys("Pie, 9\" crust, 1/8 of pie"), (Keys{"pie ", "crus", "of  "}));
    EXPECT_EQ(WordKeys(" , ;()"), Keys{});
}

// The first measure, 1 cup = 227 g, makes the factor 2.27. Energy is 717 × 2.27 = 1627.59, protein
// 0.85 × 2.27 = 1.9295, and copper 0.016 mg × 2.27 × 1000 = 36.32 ug. "Water" has no column and is
// dropped.
TEST(FoodToRow, ServingTextAndNutrientsPerServing) {
    const SrFood butter = Food("01001", "Butter, salted", {{1, "cup", 227}, {1, "tbsp", 14.2}},
                               {{"Energy", 717}, {"Protein", 0.85}, {"B1 (Thiamine)", 0.005}, {"Copper", 0.016},
                                {"Vitamin E", 2.32}, {"TRP", 0.012}, {"Water", 15.87}});
    const FoodRow row = FoodToRow(butter);
    EXPECT_EQ(row.food, "Butter, salted");
    EXPECT_EQ(row.serving, "1 cup");
    EXPECT_NEAR(row.nutrients[Column("cal")], 1627.59, 1e-9);  // stored with one decimal: 1627.6
    EXPECT_NEAR(row.nutrients[Column("prot")], 1.9295, 1e-9);
    EXPECT_NEAR(row.nutrients[Column("vb1")], 0.01135, 1e-12);
    EXPECT_NEAR(row.nutrients[Column("copp")], 36.32, 1e-9);  // mg to ug
    EXPECT_NEAR(row.nutrients[Column("ve")], 2.32 * 2.27 * 1.49, 1e-9);  // mg to IU
    EXPECT_NEAR(row.nutrients[Column("tryp")], 0.02724, 1e-12);
    EXPECT_EQ(row.nutrients[Column("fat")], 0.0) << "no data is stored as 0";
    EXPECT_EQ(row.nutrients[Column("gl_index")], 0.0);

    // With no measure, the serving is 100 g and the values stay per 100 g. "fl oz" is written
    // "fluid oz" and "Tbsp" is lower-cased. A measure of 0 g is skipped for the next one: 60 g
    // gives 200 × 0.6 = 120. A long measure name is cut at a word within kServingWidth.
    struct Case {
        std::vector<SrMeasure> measures;
        const char* serving;
        double cal;  // from 200 kcal per 100 g
    } const cases[] = {
        {{}, "100 grams", 200},
        {{{8, "fl oz", 240}}, "8 fluid oz", 480},
        {{{1, "Tbsp", 15}}, "1 tbsp", 30},
        {{{1, "flounder fillet", 100}}, "1 flounder fillet", 200},
        {{{0.5, "cup, chopped", 50}}, "1/2 cup, chopped", 100},
        {{{1, "cup", 0}, {2, "slice", 60}}, "2 slice", 120},  // a measure without weight is passed over
        {{{1, "piece, cooked, excluding refuse (yield from 1 lb raw meat)", 85}}, "1 piece, cooked, excluding", 170},
    };
    for (const Case& c : cases) {
        const FoodRow r = FoodToRow(Food("99999", "x", c.measures, {{"Energy", 200}}));
        EXPECT_EQ(r.serving, c.serving);
        EXPECT_LE(r.serving.size(), kServingWidth);
        EXPECT_DOUBLE_EQ(r.nutrients[Column("cal")], c.cal) << c.serving;
    }
}

// The name is cut back to the last whole word within kFoodNameWidth, here ending at "trimmed".
TEST(FoodToRow, LongNamesAreCutAtAWord) {
    const std::string name =
        "Beef, rib, eye, small end (ribs 10-12), separable lean and fat, trimmed to 0\" fat, select, cooked, broiled";
    const FoodRow row = FoodToRow(Food("13001", name));
    EXPECT_EQ(row.food, "Beef, rib, eye, small end (ribs 10-12), separable lean and fat, trimmed");
    EXPECT_LE(row.food.size(), kFoodNameWidth);
}

// The input is out of order on purpose. The plan must sort by uid, number the foods 1 to 5, and
// give each food the tab of its group.
TEST(PlanCatalogue, NumbersFoodsInUsdaOrderAndPlacesEveryFood) {
    std::vector<SrFood> foods = {Food("11001", "Alfalfa seeds"), Food("01001", "Butter, salted"),
                                 Food("23001", "Beef, top sirloin"), Food("90240", "Mollusks, scallop"),
                                 Food("09003", "Apples, raw")};
    const CataloguePlan plan = PlanCatalogue(foods);
    ASSERT_EQ(plan.foods.size(), 5u);
    const char* order[] = {"01001", "09003", "11001", "23001", "90240"};
    std::map<int, const GroupRow*> groups;
    for (const GroupRow& g : plan.groups) groups[g.group] = &g;
    for (std::size_t i = 0; i < plan.foods.size(); ++i) {
        const FoodRow& f = plan.foods[i];
        EXPECT_EQ(f.uid, order[i]);
        EXPECT_EQ(f.item, static_cast<int>(i + 1));
        ASSERT_TRUE(groups.count(f.group)) << f.food;
        EXPECT_EQ(groups[f.group]->tab, f.tab);
    }
    EXPECT_EQ(groups[plan.foods[0].group]->name, "Dairy and Egg Products");
    // 23001 and 90240 share the catch-all group, so four groups hold the five foods.
    EXPECT_EQ(groups[plan.foods[3].group]->name, "Other Foods") << "a number outside the USDA groups";
    EXPECT_EQ(plan.foods[3].group, plan.foods[4].group);
    EXPECT_EQ(plan.groups.size(), 4u) << "only groups that hold foods";
    for (const TabRow& t : plan.tabs) EXPECT_NE(t.tab, kReservedTab);
    // The word rows in uid order: butter 2, apples 2, alfalfa 2, beef 3 (beef, top, sirl),
    // mollusks 2.
    EXPECT_EQ(plan.words.size(), 2u + 2u + 2u + 3u + 2u);

    // A second food with uid 01001 must make PlanCatalogue throw.
    foods.push_back(Food("01001", "Butter, again"));
    EXPECT_THROW(PlanCatalogue(foods), SourceError);
}

TEST(PlanCatalogue, SplitsLargeGroupsByTheLeadingWords) {
    std::vector<SrFood> foods;
    // n is shared by the add calls, so the uids under one prefix stay distinct. It runs from 11001
    // to 11450, then restarts for 13001 to 13430.
    int n = 1;
    auto add = [&](const std::string& prefix, const std::string& name, int count) {
        for (int i = 0; i < count; ++i) {
            char uid[8];
            std::snprintf(uid, sizeof uid, "%s%03d", prefix.c_str(), n++);
            foods.push_back(Food(uid, name + ", kind " + std::to_string(i)));
        }
    };
    // Vegetables: 450 foods under several leading words.
    add("11", "Beans", 150);
    add("11", "Cabbage", 20);
    add("11", "Potatoes", 200);
    add("11", "Squash", 80);
    // Beef: 430 foods that all begin "Beef", told apart by their second part.
    n = 1;
    add("13", "Beef, chuck", 200);
    add("13", "Beef, rib", 130);
    add("13", "Beef, round", 100);
    // Vegetables (450) and Beef (430) are both meant to be too large for one group. The expected
    // names show that Beef, whose foods all begin with "Beef", is split by its second part.
    const CataloguePlan plan = PlanCatalogue(foods);

    std::map<int, std::set<std::string>> leadingWords;
    std::map<int, int> sizes;
    for (const FoodRow& f : plan.foods) {
        // The leading words are the text before ", kind", for example "Beef, chuck" or "Potatoes".
        leadingWords[f.group].insert(f.food.substr(0, f.food.find(", kind")));
        ++sizes[f.group];
    }
    std::vector<std::string> names;
    for (const GroupRow& g : plan.groups) {
        names.push_back(g.name);
        EXPECT_LE(sizes[g.group], static_cast<int>(kLargestGroup)) << g.name;
        for (int reserved : kReservedGroups) EXPECT_NE(g.group, reserved);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Beef: chuck", "Beef: rib to round", "Vegetables: Beans to Cabbage",
                                               "Vegetables: Potatoes to Squash"}));
    // A leading word never straddles two groups.
    std::map<std::string, int> groupOfWord;
    // emplace fails when a leading word was already seen in another group, so a split inside one
    // leading word shows up here.
    for (const auto& [group, words] : leadingWords) {
        for (const std::string& w : words) EXPECT_TRUE(groupOfWord.emplace(w, group).second) << w;
    }
}

}  // namespace
}  // namespace zelko::tools
