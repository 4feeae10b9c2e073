// The daily-log settings mapping and the column chooser's model.
#include "profile/display_options.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zelko::profile {
namespace {

TEST(LogSettings, ReadsTheProfileIntoChoices) {
    struct Case {
        const char* dailymeals;
        const char* meals;
    } const meals[] = {{"six", "Six"},  {"Six", "Six"}, {"four", "Four"},  {"THREE", "Three"},
                       {"two", "Five"}, {"", "Five"},   {"seven", "Five"}, {"five", "Five"}};
    // Meal counts match without regard to case ("THREE" gives "Three"), and any other text shows
    // "Five", including "two", "seven" and the empty string.
    for (const Case& c : meals) {
        TUserRec rec;
        rec.dailymeals = c.dailymeals;
        EXPECT_EQ(ReadLogSettings(rec).meals, c.meals) << c.dailymeals;
    }
    // Only the exact lowercase "true" shows "Yes". Both "TRUE" and " true" with a leading blank
    // show "No".
    struct Totals {
        const char* showdaytotals;
        const char* shown;
    } const totals[] = {{"true", "Yes"}, {"TRUE", "No"}, {"false", "No"}, {"", "No"}, {" true", "No"}};
    for (const Totals& c : totals) {
        TUserRec rec;
        rec.showdaytotals = c.showdaytotals;
        EXPECT_EQ(ReadLogSettings(rec).dailyTotals, c.shown) << c.showdaytotals;
    }
    // Summary kinds must match exactly in lowercase. "Zone" with a capital letter, an empty string
    // or an unlisted kind all show "Basic".
    struct Kind {
        const char* summarytype;
        const char* shown;
    } const kinds[] = {{"basic", "Basic"},
                       {"calorie counter", "Calorie Counter"},
                       {"healthy heart", "Healthy Heart"},
                       {"points", "Points"},
                       {"zone", "Zone"},
                       {"gram counter", "Gram Counter"},
                       {"Zone", "Basic"},
                       {"", "Basic"},
                       {"atkins", "Basic"}};
    for (const Kind& c : kinds) {
        TUserRec rec;
        rec.summarytype = c.summarytype;
        EXPECT_EQ(ReadLogSettings(rec).summary, c.shown) << c.summarytype;
    }
}

TEST(LogSettings, SaveWritesTheStoredForms) {
    TUserRec rec;
    rec.dailymeals = "two";
    WriteLogSettings(ReadLogSettings(rec), rec);
    EXPECT_EQ(rec.dailymeals, "Five");  // an unknown count is saved as the choice shown

    // The braces fill LogSettingsChoice by position: meals, then dailyTotals, then summary. "No"
    // is stored as "false" and the shown kind is stored in lowercase.
    WriteLogSettings({"Three", "No", "Calorie Counter"}, rec);
    EXPECT_EQ(rec.dailymeals, "Three");
    EXPECT_EQ(rec.showdaytotals, "false");
    EXPECT_EQ(rec.summarytype, "calorie counter");
    WriteLogSettings({"Six", "Yes", "Gram Counter"}, rec);
    EXPECT_EQ(rec.dailymeals, "Six");
    EXPECT_EQ(rec.showdaytotals, "true");
    EXPECT_EQ(rec.summarytype, "gram counter");
    // Every choice survives the round trip.
    for (std::string_view meals : kMealChoices) {
        // Writes every meal and summary combination with totals fixed at "No", then reads it back,
        // so each choice has a stored form that maps back to itself.
        for (std::string_view kind : kSummaryChoices) {
            const LogSettingsChoice choice{std::string(meals), "No", std::string(kind)};
            WriteLogSettings(choice, rec);
            const LogSettingsChoice back = ReadLogSettings(rec);
            EXPECT_EQ(back.meals, choice.meals);
            EXPECT_EQ(back.summary, choice.summary);
            EXPECT_EQ(back.dailyTotals, "No");
        }
    }
    // Choices that are not in the lists are stored as the fallbacks "Five", "false" and "basic",
    // the same values reading would show for unknown text.
    WriteLogSettings({"Eight", "Maybe", "Atkins"}, rec);
    EXPECT_EQ(rec.dailymeals, "Five");
    EXPECT_EQ(rec.showdaytotals, "false");
    EXPECT_EQ(rec.summarytype, "basic");
}

// Entries have the form "field#width". The width is kept only when the text after a single '#' is
// all digits and within range. So "cal#999" keeps 999, while "cal#0", "cal#99999", "cal# 50",
// "cal#4.5" and "cal#12#3" all fall back to 45. The field is the text before the first '#', which
// makes "#45" give an empty field.
TEST(DisplayWidth, BadWidthsCountAsTheDefault) {
    struct Case {
        const char* entry;
        const char* field;
        int width;
    } const cases[] = {{"cal#60", "cal", 60},   {"cal", "cal", 45},      {"cal#0", "cal", 45},
                       {"cal#abc", "cal", 45},  {"cal#-5", "cal", 45},   {"cal#99999", "cal", 45},
                       {"cal#999", "cal", 999}, {"cal#1", "cal", 1},     {"#45", "", 45},
                       {"cal##", "cal", 45},    {"cal#12#3", "cal", 45}, {"cal# 50", "cal", 45},
                       {"cal#", "cal", 45},     {"cal#4.5", "cal", 45}};
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayField(c.entry), c.field) << c.entry;
        EXPECT_EQ(DisplayWidth(c.entry), c.width) << c.entry;
    }
}

// A nutrient table of our own: rows of every class, deliberately not in page order.
std::vector<NutrientRow> MadeRows(int vitamins) {
    // A class name with trailing blanks ("Energy   ") still lands on its page after trimming.
    // Lowercase "energy" and the unknown "Sweets" match no page, so carb and sugar2 are never
    // offered.
    std::vector<NutrientRow> rows = {
        {"Amino Acids", "tryp", "Tryptophan"}, {"Energy   ", "cal", "Calories  "},
        {"Energy", "fat", "Total Fat"},        {"Energy", "prot", "Protein"},
        {"Minerals", "calc", "Calcium"},       {"Minerals", "iron", "Iron"},
        {"Other", "caf", "Caffeine"},          {"Sweets", "sugar2", "Not a class"},
        {"energy", "carb", "Wrong case"},
    };
    // Appends v1..vN to the Vitamins class. With 23 vitamins that class is three rows past the
    // 20-row page limit.
    for (int i = 1; i <= vitamins; ++i) {
        rows.push_back({"Vitamins", "v" + std::to_string(i), "Vitamin " + std::to_string(i)});
    }
    return rows;
}

// Keeps the non-empty DisplayList slots in order, which is the form Save leaves behind.
std::vector<std::string> Written(const TUserRec& rec) {
    std::vector<std::string> out;
    for (const std::string& item : rec.DisplayList) {
        if (!item.empty()) out.push_back(item);
    }
    return out;
}

// With MadeRows(23) the pages hold Energy 3 (cal, fat, prot), Vitamins 20, Minerals 2, and one row
// each on pages 3 and 4. An empty record leaves every entry unchecked at the default width 45.
TEST(DisplayOptions, PagesTakeTheirClassesUpToTwentyRows) {
    DisplayOptions options;
    options.Load(MadeRows(23), TUserRec{});
    ASSERT_EQ(options.page(0).size(), 3u);
    EXPECT_EQ(options.page(0)[0].field, "cal");
    EXPECT_EQ(options.page(0)[0].description, "Calories");  // trimmed
    EXPECT_EQ(options.page(1).size(), 20u);                 // v21 ... v23 left out
    EXPECT_EQ(options.page(1).back().field, "v20");
    EXPECT_EQ(options.page(2).size(), 2u);
    EXPECT_EQ(options.page(3).size(), 1u);
    EXPECT_EQ(options.page(4).size(), 1u);
    for (int p = 0; p < DisplayOptions::kPageCount; ++p) {
        for (const DisplayEntry& e : options.page(p)) {
            EXPECT_FALSE(e.checked);
            EXPECT_EQ(e.width, 45);
        }
    }
}

TEST(DisplayOptions, SaveOrdersByPageAndKeepsWidths) {
    // The record mixes entries that survive with entries that must vanish. iron keeps 70 from its
    // first occurrence, cal#0 becomes 45, tryp without a width becomes 45 and v3 keeps 120. v22 is
    // past the page cap, while nosuch, sugar2 and carb match no offered row, so all four are
    // dropped. The slot index 59 also shows that the list has at least 60 slots.
    TUserRec rec;
    rec.DisplayList[0] = "iron#70";
    rec.DisplayList[1] = "v22#50";     // left out of its page: gone after Save
    rec.DisplayList[5] = "cal#0";      // width 45
    rec.DisplayList[7] = "nosuch#80";  // unknown: gone
    rec.DisplayList[9] = "tryp";
    rec.DisplayList[10] = "iron#70";  // a duplicate is written once
    rec.DisplayList[59] = "v3#120";
    rec.DisplayList[20] = "sugar2#30";  // a row of an unknown class is not offered
    rec.DisplayList[21] = "carb#30";
    DisplayOptions options;
    options.Load(MadeRows(23), rec);
    options.SetChecked(0, 2, true);  // prot, new: width 45
    ASSERT_FALSE(options.SaveProblem());
    TUserRec out = rec;
    options.Save(out);
    // Save writes in page order, then row order: cal and prot (page 0), v3 (page 1), iron (page
    // 2), tryp (page 3). The order of the original slots is not kept.
    EXPECT_EQ(Written(out), (std::vector<std::string>{"cal#45", "prot#45", "v3#120", "iron#70", "tryp#45"}));
    // Every slot after the five written entries is empty, so stale entries copied from rec do not
    // survive Save.
    for (std::size_t i = 5; i < out.DisplayList.size(); ++i) EXPECT_TRUE(out.DisplayList[i].empty()) << i;
}

TEST(DisplayOptions, SelectNoneClearsOnlyTheCurrentPage) {
    TUserRec rec;
    rec.DisplayList[0] = "cal#45";
    rec.DisplayList[1] = "v2#45";
    // v19 is on the Vitamins page (page 1) even though the chooser shows only part of a 20-row
    // page at a time.
    rec.DisplayList[2] = "v19#45";  // scrolled out of view on a page of 20
    rec.DisplayList[3] = "calc#45";
    DisplayOptions options;
    options.Load(MadeRows(23), rec);
    options.SetAll(1, false);
    for (const DisplayEntry& e : options.page(1)) EXPECT_FALSE(e.checked) << e.field;
    EXPECT_TRUE(options.page(0)[0].checked);
    EXPECT_TRUE(options.page(2)[0].checked);
    options.SetAll(1, true);
    // 22 is the 20 vitamin rows plus cal and calc, which are still checked on pages 0 and 2.
    // Indexes 25 and -1 are outside page 1's 20 entries, so they change nothing.
    EXPECT_EQ(options.CheckedCount(), 22);
    options.SetChecked(1, 25, true);  // no such entry: nothing
    options.SetChecked(1, -1, true);
    EXPECT_EQ(options.CheckedCount(), 22);
}

TEST(DisplayOptions, RefusesMoreThanSixtyOrFewerThanTwoColumns) {
    // Builds exactly 20 fields for each of the five page names, 100 in all, so every page is full.
    std::vector<NutrientRow> rows;
    for (int p = 0; p < DisplayOptions::kPageCount; ++p) {
        for (int i = 0; i < 20; ++i) {
            const std::string field = "f" + std::to_string(p) + "_" + std::to_string(i);
            rows.push_back(
                {std::string(DisplayOptions::kPageNames[static_cast<std::size_t>(p)]), field, field});
        }
    }
    DisplayOptions options;
    options.Load(rows, TUserRec{});
    EXPECT_EQ(options.SaveProblem(), "Please choose at least two columns.");
    options.SetChecked(0, 0, true);
    EXPECT_EQ(options.SaveProblem(), "Please choose at least two columns.");
    options.SetChecked(0, 1, true);
    EXPECT_FALSE(options.SaveProblem());
    // Checking all of pages 0..2 gives 60 entries, which includes the two already checked on page
    // 0. One more on page 3 makes 61, and filling page 4 makes 60 + 1 + 20 = 81.
    for (int p = 0; p < 3; ++p) options.SetAll(p, true);
    EXPECT_FALSE(options.SaveProblem());  // exactly 60
    options.SetChecked(3, 4, true);
    EXPECT_EQ(options.SaveProblem(),
              "You can show at most 60 columns; please clear some of the 61 checked items.");
    options.SetAll(4, true);
    EXPECT_EQ(options.SaveProblem(),
              "You can show at most 60 columns; please clear some of the 81 checked items.");
    // Save itself never writes past the list's slots.
    TUserRec out;
    // Even with 81 entries checked, Save writes only 60, in page order. The last slot therefore
    // holds page 2's final row f2_19, and the page 3 and page 4 entries are not written.
    options.Save(out);
    EXPECT_EQ(Written(out).size(), 60u);
    EXPECT_EQ(out.DisplayList[59], "f2_19#45");
}

TEST(DisplayOptions, BadNutrientRowsAndEntries) {
    // Rows with an empty field, an empty class or a '#' in the field are dropped, and the second
    // "cal" is ignored. A row with an empty description is still kept. The 100 Minerals rows are
    // cut to the 20-row cap.
    std::vector<NutrientRow> rows = {{"Energy", "", "Nameless"},
                                     {"Energy", "cal", "Calories"},
                                     {"Energy", "cal", "Again"},
                                     {"", "fat", "No class"},
                                     {"Energy", "prot", ""},
                                     {"Other", std::string(300, 'x'), "Long"},
                                     {"Energy", "na#45", "A name the list cannot hold"}};
    for (int i = 0; i < 100; ++i) rows.push_back({"Minerals", "m" + std::to_string(i), "M"});
    TUserRec rec;
    // All 60 slots first name prot, then three are overwritten. The 300-character field keeps a
    // default width of 45 because its width "abc" is bad. "#45" has no field, and "na#45" names a
    // row that was dropped. The count comes to 2 because prot is checked once despite its 57
    // copies.
    for (std::string& item : rec.DisplayList) item = "prot#30";  // 60 copies of one entry
    rec.DisplayList[0] = std::string(300, 'x') + "#abc";
    rec.DisplayList[1] = "#45";
    rec.DisplayList[2] = "na#45";
    DisplayOptions options;
    options.Load(rows, rec);
    ASSERT_EQ(options.page(0).size(), 2u);  // cal once, prot
    EXPECT_EQ(options.page(2).size(), 20u);
    EXPECT_TRUE(options.page(4)[0].checked);
    EXPECT_EQ(options.page(4)[0].width, 45);
    EXPECT_EQ(options.CheckedCount(), 2);
    TUserRec out;
    options.Save(out);
    // Each checked entry is written once, in page order: prot from page 0, then the long "Other"
    // field from page 4.
    EXPECT_EQ(Written(out), (std::vector<std::string>{"prot#30", std::string(300, 'x') + "#45"}));

    // Loading an empty table clears the pages filled by the previous Load.
    options.Load({}, rec);  // an empty table: empty pages
    for (int p = 0; p < DisplayOptions::kPageCount; ++p) EXPECT_TRUE(options.page(p).empty());
}

TEST(DisplayOptions, ReloadingForgetsTheLastOpening) {
    TUserRec rec;
    rec.DisplayList[0] = "cal#45";
    DisplayOptions options;
    // The second Load rebuilds every page from the record, so the checks made with SetAll are lost
    // and only cal from the record remains.
    options.Load(MadeRows(3), rec);
    options.SetAll(1, true);
    options.Load(MadeRows(3), rec);
    EXPECT_EQ(options.CheckedCount(), 1);
}

// The cases fit maximum = count − kBoxes + 1 with eleven boxes, so 12 entries give 2 and 20 give
// 10. Below 12 entries the bar is hidden and its maximum stays 1.
TEST(ChooserScroll, ShownFromTwelveEntries) {
    struct Case {
        int count;
        bool visible;
        int maximum;
    } const cases[] = {{0, false, 1}, {11, false, 1}, {12, true, 2}, {20, true, 10}};
    for (const Case& c : cases) {
        const ChooserScroll s = ScrollFor(c.count);
        EXPECT_EQ(s.visible, c.visible) << c.count;
        EXPECT_EQ(s.maximum, c.maximum) << c.count;
        // At the last offset the last box shows the last entry.
        if (s.visible) {
            EXPECT_EQ(s.maximum + DisplayOptions::kBoxes - 1, c.count);
        }
    }
}

}  // namespace
}  // namespace zelko::profile
