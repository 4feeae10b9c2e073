// The daily-log clipboard: what the copy commands write, how paste reads it back (bad input
// included), the rules that decide a paste, and pasting into the day table.
#include <gmock/gmock.h>

#include "diary/day_lines.h"
#include "diary/diary_fields.h"
#include "diary/log_clipboard.h"
#include "diary/tests/diary_fixture.h"

namespace zelko::diary::test {
namespace {

using ::testing::ElementsAre;

// Builds a food line with subindex 1 and a "1 cup" serving. Calories go in nutrients[0] and 3.5 in
// nutrients[2]; every other nutrient keeps its default.
FoodLine Food(int index, std::string desc, double count = 1, double cal = 100) {
    FoodLine line;
    line.index = index;
    line.subindex = 1;
    line.desc = std::move(desc);
    line.count = count;
    line.size = "1 cup";
    line.nutrients[0] = cal;
    line.nutrients[2] = 3.5;  // prot
    return line;
}

// A food line's 57 values with the given count of values and name.
std::string Values(std::size_t count, std::string_view name = "Soup") {
    // Gives "1", "1", the name, then "1" up to count fields; Values(5) is "1\t1\tSoup\t1\t1". A
    // name that contains tabs adds fields beyond count.
    std::string out = "1\t1\t" + std::string(name);
    for (std::size_t i = 3; i < count; ++i) out += "\t1";
    return out;
}

TEST(LogClipboard, CopyTextsHaveTheirLayouts) {
    const FoodLine soup = Food(3, "Soup\twith tab", 1.25, 210.5);
    const std::string line = FoodLineText(soup);
    // The tab inside desc is turned into a space so the line keeps its field count: 56 tabs means
    // exactly 57 fields.
    EXPECT_TRUE(line.starts_with("3\t1\tSoup with tab\t1.25\t1 cup\t210.5\t0\t3.5\t0\t")) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 56);
    EXPECT_EQ(CopyFoodItemText(soup), "#ZELK#F/" + line);
    // Each meal line gets its own "#ZELK#M/" prefix, and the lines are joined by CR LF.
    EXPECT_EQ(CopyMealText({soup, soup}), "#ZELK#M/" + line + "\r\n#ZELK#M/" + line);
    EXPECT_EQ(CopyDayFoodText({soup}), "#ZELK#D/" + line);
    const ExerciseRow walk{"Walking", "240", "30", "120"};
    EXPECT_EQ(CopyExerciseText(walk), "#ZELK#E/240\t30\t120\tWalking\r\n");
    // Only the first row carries "#ZELK#"; later rows start with the kind letter alone. The row
    // holding only 300 in its second value is not copied, while the row holding only 50 in its
    // last value is.
    EXPECT_EQ(CopyAllExercisesText({walk, {"", "300", "", ""}, {"", "", "", "50"}}),
              "#ZELK#E/240\t30\t120\tWalking\r\nE/\t\t50\t\r\n");
    EXPECT_EQ(CopyWeightText("68.4"), "#ZELK#W/68.4");
    // Copy Day (all values) on a day without food still starts with the marker.
    EXPECT_EQ(CopyDayAllText({}, {walk, {"", "", "", ""}}, "150"),
              "#ZELK#G/240\t30\t120\tWalking\r\nG/\t\t\t\r\nX/150");
}

TEST(LogClipboard, WhatIsCopiedReadsBackTheSame) {
    const std::vector<FoodLine> lines = {Food(1, "Toast", 2, 80), Food(6, "Nuts", 0.5, 170.5), Food(7, "Tea", 1, 0)};
    std::vector<ExerciseRow> rows = {{"Walking", "240", "30", "120"}, {"", "", "", ""}};
    // A round trip through the all-values copy: three food lines, one exercise row and the weight
    // are expected back as five lines.
    const ParsedClipboard parsed = ParseClipboard(CopyDayAllText(lines, rows, "68.4"));
    EXPECT_TRUE(parsed.ours);
    EXPECT_EQ(parsed.skipped, 0);
    ASSERT_EQ(parsed.lines.size(), 5u);  // the empty exercise row is dropped quietly
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Food lines from an all-values copy read back as kind 'A', with every field equal to the
        // original.
        EXPECT_EQ(parsed.lines[i].kind, 'A');
        EXPECT_EQ(parsed.lines[i].food, lines[i]);
    }
    EXPECT_EQ(parsed.lines[3].kind, 'G');
    EXPECT_EQ(parsed.lines[3].exercise, rows[0]);
    EXPECT_EQ(parsed.lines[4].weight, "68.4");
    // All three meal lines are counted as kind 'M'.
    EXPECT_EQ(ParseClipboard(CopyMealText(lines)).count('M'), 3);
}

TEST(LogClipboard, BadInputIsSkippedCountedOrRefused) {
    struct Case {
        const char* what;
        std::string text;
        bool ours;
        std::size_t lines;
        int skipped;
        bool refused = false;
    };
    const std::string nul = "#ZELK#F/" + Values(57, std::string("So\0up", 5));
    // count and cal given as "nan" (four of the values in place of the name).
    const std::string nan = "#ZELK#M/" + Values(54, "Soup\tnan\t1 cup\tnan");
    std::string manyLines = "#ZELK#";
    // A single marker followed by lines that begin with the kind letter only; the case below
    // expects all of them parsed and none refused.
    for (int i = 0; i < 100000; ++i) manyLines += "G/1\t2\t3\tR\n";  // 900 KB
    // ours means the marker and kind were recognised, lines counts lines read, skipped counts
    // lines dropped as unreadable, and refused means the whole text was turned away with a
    // message. Only exactly 57 food values is accepted; 56 or 58 is skipped.
    const std::vector<Case> cases = {
        {"no marker", "Toast\t1", false, 0, 0},
        {"unknown kind", "#ZELK#Q/1", false, 0, 0},
        {"marker only", "#ZELK#", false, 0, 0},
        {"56 values", "#ZELK#M/" + Values(56), true, 0, 1},
        {"58 values", "#ZELK#M/" + Values(58), true, 0, 1},
        {"57 values", "#ZELK#M/" + Values(57), true, 1, 0},
        {"nan reads as 0", nan, true, 1, 0},
        {"10 KB name", "#ZELK#F/" + Values(57, std::string(10240, 'n')), true, 1, 0},
        {"NUL in a name", nul, true, 1, 0},
        {"short exercise line", "#ZELK#E/100\t10\r\nE/100\t10\t17\tRun\r\n", true, 1, 1},
        {"empty exercise rows", "#ZELK#G/\t\t\t\r\nG/\r\n", true, 0, 0},
        {"LF alone ends a line", "#ZELK#E/1\t2\t3\tA\nE/4\t5\t6\tB\n", true, 2, 0},
        {"marker repeated", "#ZELK#M/" + Values(57) + "\r\n#ZELK#M/" + Values(57), true, 2, 0},
        {"junk line", "#ZELK#W/150\r\nhello\r\n", true, 1, 1},
        {"100,000 lines", manyLines, true, 100000, 0},
        {"over 1 MB", "#ZELK#E/" + std::string(kMaxClipboardBytes, 'x'), true, 0, 0, true},
    };
    for (const Case& c : cases) {
        const ParsedClipboard p = ParseClipboard(c.text);
        EXPECT_EQ(p.ours, c.ours) << c.what;
        EXPECT_EQ(p.lines.size(), c.lines) << c.what;
        EXPECT_EQ(p.skipped, c.skipped) << c.what;
        EXPECT_EQ(!p.refusal.empty(), c.refused) << c.what;
    }
    const ParsedClipboard longName = ParseClipboard("#ZELK#F/" + Values(57, std::string(10240, 'n')));
    // A 10 KB name is cut to 100 characters rather than making the line unreadable.
    EXPECT_EQ(longName.lines[0].food.desc.size(), 100u);
    // A NUL inside the name becomes a space.
    EXPECT_EQ(ParseClipboard(nul).lines[0].food.desc, "So up");
    // "nan" in count and cal reads as 0 rather than skipping the line.
    EXPECT_EQ(ParseClipboard(nan).lines[0].food.count, 0);
    EXPECT_EQ(ParseClipboard(nan).lines[0].food.nutrients[0], 0);
    // No message for zero skipped lines, and singular or plural wording for one or more.
    EXPECT_EQ(SkippedLinesMessage(0), "");
    EXPECT_EQ(SkippedLinesMessage(1), "1 pasted line could not be read and was left out.");
    EXPECT_EQ(SkippedLinesMessage(3), "3 pasted lines could not be read and were left out.");
}

TEST(LogClipboard, PasteRules) {
    const std::string food = CopyFoodItemText(Food(1, "Toast"));
    const std::string meal = CopyMealText({Food(2, "Soup")});
    const std::string dayFood = CopyDayFoodText({Food(2, "Soup")});
    const std::string all = CopyDayAllText({}, {{"Run", "600", "10", "100"}}, "150");
    const std::string exercise = CopyExerciseText({"Run", "600", "10", "100"});
    const std::string weight = CopyWeightText("150");
    struct Case {
        const char* what;
        std::string text;
        PasteTarget target;
        PasteStep step;
        std::string clears;  // m meal, d day food, e exercise, w weight
    };
    // Only onFoodTab is set: the food tab with no food on the day, in the meal, in exercise or in
    // weight.
    const PasteTarget emptyFoodTab{.onFoodTab = true};
    // The clears letters name what the plan empties before pasting. Whether a paste asks first
    // depends on whether the thing it would replace already holds data.
    const std::vector<Case> cases = {
        {"not ours", "hello", emptyFoodTab, PasteStep::Beep, ""},
        {"food item", food, {.onFoodTab = true, .dayHasFood = true, .mealHasFood = true}, PasteStep::PasteOneFood, ""},
        {"food item on Personal", food, {}, PasteStep::Refuse, ""},
        {"meal on Exercise", meal, {}, PasteStep::Refuse, ""},
        {"day food on an empty day", dayFood, emptyFoodTab, PasteStep::Paste, "d"},
        {"day food over food", dayFood, {.onFoodTab = true, .dayHasFood = true}, PasteStep::AskReplace, "d"},
        {"meal over another meal's food", meal, {.onFoodTab = true, .dayHasFood = true}, PasteStep::Paste, "m"},
        {"meal over the meal's food", meal, {.onFoodTab = true, .dayHasFood = true, .mealHasFood = true},
         PasteStep::AskReplace, "m"},
        {"exercise over exercise", exercise, {.exerciseHasData = true}, PasteStep::AskReplace, "e"},
        {"exercise over food", exercise, {.onFoodTab = true, .dayHasFood = true}, PasteStep::Paste, "e"},
        {"weight over weight", weight, {.weightNotEmpty = true}, PasteStep::AskReplace, "w"},
        {"all values over a weight", all, {.weightNotEmpty = true}, PasteStep::AskReplace, "dew"},
        {"all values on an empty day", all, {}, PasteStep::Paste, "dew"},
    };
    for (const Case& c : cases) {
        const PastePlan plan = PlanPaste(ParseClipboard(c.text), c.target);
        EXPECT_EQ(plan.step, c.step) << c.what;
        std::string clears;
        if (plan.clearMeal) clears += 'm';
        if (plan.clearDayFood) clears += 'd';
        if (plan.clearExercise) clears += 'e';
        if (plan.clearWeight) clears += 'w';
        // Beep, Refuse and PasteOneFood cases are checked for their step only; their clear flags
        // are not compared.
        if (c.step != PasteStep::Beep && c.step != PasteStep::Refuse && c.step != PasteStep::PasteOneFood) {
            EXPECT_EQ(clears, c.clears) << c.what;
        }
    }
    // A single food item pasted outside the food tab is refused with the kNeedFoodTab message.
    EXPECT_EQ(PlanPaste(ParseClipboard(food), {}).message, kNeedFoodTab);
}

class PasteTest : public DiaryTest {
protected:
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (day().GoTop(); !day().dEOF(); day().Skip(1))
            out.push_back(std::to_string(day().GetLongField("index")) + "/" +
                          std::to_string(day().GetLongField("subindex")) + " " + Trimmed(day().GetCField("desc")));
        return out;
    }
    // Parses the text, plans it against the target, then pastes into the day table with the yes/no
    // answer, the current meal, person 1 and a fixed date.
    PasteOutcome paste(const std::string& text, bool replace, int meal, PasteTarget target = {.onFoodTab = true}) {
        const ParsedClipboard parsed = ParseClipboard(text);
        return PasteFoodLines(day(), parsed, PlanPaste(parsed, target), replace, meal, 1, "20261212");
    }
};

TEST_F(PasteTest, PastedTwiceTheLinesStayApart) {
    openTables();
    LoadDay(tables(), 1, "20261212", 0);
    const std::string toast = CopyFoodItemText(Food(1, "Toast"));
    // The second paste of the same line takes subindex 2 instead of overwriting the first, so
    // editing 3/2 below leaves 3/1 unchanged.
    EXPECT_EQ(paste(toast, false, 3).added, 1);
    EXPECT_EQ(paste(toast, false, 3).added, 1);
    EXPECT_THAT(lines(), ElementsAre("3/1 Toast", "3/2 Toast"));
    f_UpdateVFile(day(), 3, 2, "Brown toast", "desc", 1, 1, "20261212");
    EXPECT_THAT(lines(), ElementsAre("3/1 Toast", "3/2 Brown toast"));
}

TEST_F(PasteTest, DayLinesGoBackToTheirMealsAndNoMealKindBecomesBreakfast) {
    openTables();
    LoadDay(tables(), 1, "20261212", 0);
    paste(CopyFoodItemText(Food(4, "Apple")), false, 4);
    FoodLine odd = Food(5, "Kind five");
    FoodLine far = Food(10, "Kind ten");
    // Day-food lines ignore the current meal (2) and go back to their own index. Kinds 5 and 10,
    // which are not meals, become breakfast 1/1 and 1/2, and Pear follows Apple as 4/2.
    const PasteOutcome out = paste(CopyDayFoodText({Food(2, "Soup"), odd, far, Food(4, "Pear")}), false, 2);
    EXPECT_EQ(out.added, 4);
    EXPECT_EQ(out.message, "");
    EXPECT_THAT(lines(), ElementsAre("4/1 Apple", "2/1 Soup", "1/1 Kind five", "1/2 Kind ten", "4/2 Pear"));
    // Yes to the question replaces every food line of the day.
    paste(CopyDayFoodText({Food(7, "Late")}), true, 2, {.onFoodTab = true, .dayHasFood = true});
    EXPECT_THAT(lines(), ElementsAre("7/1 Late"));
    // A meal replaces only the current meal's lines.
    paste(CopyMealText({Food(1, "A"), Food(1, "B")}), false, 3);
    // Answering yes for a meal paste clears only meal 3; the earlier 7/1 line stays, and C takes
    // 3/1.
    paste(CopyMealText({Food(2, "C")}), true, 3, {.onFoodTab = true, .dayHasFood = true, .mealHasFood = true});
    EXPECT_THAT(lines(), ElementsAre("7/1 Late", "3/1 C"));
}

TEST_F(PasteTest, LinesThatDoNotFitAreLeftOutAndCounted) {
    openTables();
    LoadDay(tables(), 1, "20261212", 0);
    // A cal of 1e308 and a count of 1000 are expected not to fit the day table, so these lines are
    // refused when pasted.
    FoodLine huge = Food(1, "Huge", 1, 1e308);
    FoodLine many = Food(1, "Many", 1000);
    std::string text = CopyMealText({Food(1, "Fine"), huge, many});
    // A 56-value line is skipped at parse time. One skipped plus two refused gives the 3 in the
    // message.
    text += "\r\n#ZELK#M/" + Values(56);
    const PasteOutcome out = paste(text, false, 1);
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.refused, 2);
    EXPECT_EQ(out.message, "3 pasted lines could not be read and were left out.");
    EXPECT_THAT(lines(), ElementsAre("1/1 Fine"));
    // Only meal 1 received a line; the refused lines reached neither meal 1 nor meal 2.
    EXPECT_EQ(FoodLinesOf(day(), 1).size(), 1u);
    EXPECT_EQ(FoodLinesOf(day(), 2).size(), 0u);
}

}  // namespace
}  // namespace zelko::diary::test
