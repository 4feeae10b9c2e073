// The food selector's grid columns from the user's display list.
#include "catalogue/selector_columns.h"

#include <gtest/gtest.h>

namespace zelko::catalogue::test {
namespace {

TEST(SelectorColumns, DisplayEntriesWithoutDerivedValues) {
    const std::vector<std::string> display = {"cal#50",    "",        "fatper#40",  "prot",    "VC#0",
                                              "points#30", "fiber#x", "carbcal#45", " fat #60"};
    std::string text;
    for (const SelectorColumn& c : SelectorColumns(display, 230, 120)) {
        text += c.field + "/" + c.caption + "/" + std::to_string(c.width) + " ";
    }
    // Trace: an empty first column comes first, then food and serving with the widths passed in.
    // Empty and derived entries (fatper, points, carbcal) are dropped. Names are lowered and
    // trimmed, and a missing, zero or unreadable width becomes 45.
    EXPECT_EQ(text, "//0 food/Food Name/230 serving/Serving/120 cal//50 prot//45 vc//45 fiber//45 fat//60 ");
}

}  // namespace
}  // namespace zelko::catalogue::test
