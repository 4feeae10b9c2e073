// The food grid's nutrient columns from the profile's display entries, as the user or an older
// profile file left them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diary/log_columns.h"

namespace zelko::diary {
namespace {

// Feeds LogColumns display entries, some of them malformed, and checks each resulting column's
// field, width, derived flag and source entry index. It then checks that DisplayEntry writes the
// field#width form back. Entries with no field name give no column, so the expected entry indexes
// skip 1 and 7.
TEST(LogColumns, EntriesGiveColumnsWithUsableWidths) {
    const std::string longName(300, 'x');
    const std::vector<std::string> entries = {
        "fat#60", "", "cal", "cal#0", "vc#abc", "vc#-5", "carb#99999", "#45", "prot##", " Sodium #50",
        "fatcal#45", "points", "netcarb#70", longName + "#40"};
    // A width that is missing, zero, negative, unreadable or as large as 99999 comes back as 45. A
    // name is trimmed and lower-cased, duplicate fields each keep a column, and only fatcal,
    // points and netcarb are marked derived.
    const struct {
        std::string field;
        int width;
        bool derived;
        int entry;
    } expected[] = {
        {"fat", 60, false, 0},    {"cal", 45, false, 2},     {"cal", 45, false, 3},
        {"vc", 45, false, 4},     {"vc", 45, false, 5},      {"carb", 45, false, 6},
        {"prot", 45, false, 8},   {"sodium", 50, false, 9},  {"fatcal", 45, true, 10},
        {"points", 45, true, 11}, {"netcarb", 70, true, 12}, {longName, 40, false, 13},
    };
    const std::vector<LogColumn> columns = LogColumns(entries);
    ASSERT_EQ(columns.size(), std::size(expected));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].field, expected[i].field) << i;
        EXPECT_EQ(columns[i].width, expected[i].width) << i;
        EXPECT_EQ(columns[i].derived, expected[i].derived) << i;
        EXPECT_EQ(columns[i].entry, expected[i].entry) << i;
    }
    EXPECT_EQ(DisplayEntry("fat", 72), "fat#72");
}

}  // namespace
}  // namespace zelko::diary
