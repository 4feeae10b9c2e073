// Counting the foods each user adds ("fooduse.dbf").
#include "catalogue/food_use.h"

#include <gtest/gtest.h>

#include "catalogue/food_numbers.h"
#include "catalogue/tests/catalogue_fixture.h"
#include "datasets/tables/catalogue_tables.h"

namespace zelko::catalogue::test {
namespace {

// Fixture for the food-use table: the base fixture's `open` builds it from `MakeFoodUseTable`, and
// each test reaches it through `uses()`.
class FoodUseTest : public CatalogueTablesTest {
  protected:
    // The base `SetUp` has to run first, because `open` needs the tables it prepares.
    void SetUp() override {
        CatalogueTablesTest::SetUp();
        m_uses = &open(datasets::tables::MakeFoodUseTable);
    }
    datasets::TTzDbf& uses() { return *m_uses; }
    // Stays null until `SetUp` has run, so `uses()` is only valid inside a test body.
    datasets::TTzDbf* m_uses = nullptr;
};

TEST_F(FoodUseTest, CountsPerPersonAndFood) {
    EXPECT_TRUE(NoteFoodUse(uses(), 1, 101, "20261212"));
    EXPECT_TRUE(NoteFoodUse(uses(), 1, 101, "20261213"));
    EXPECT_TRUE(NoteFoodUse(uses(), 1, 40000, "20261213"));
    EXPECT_TRUE(NoteFoodUse(uses(), 12, 101, "20261213"));
    // The two notes for person 1 and food 101 fall on one row with count 2, so three rows exist:
    // (1,101), (1,40000) and (12,101).
    EXPECT_EQ(LoadFoodUses(uses(), 1), (FoodUses{{101, 2}, {40000, 1}}));
    EXPECT_EQ(LoadFoodUses(uses(), 12), (FoodUses{{101, 1}}));
    EXPECT_TRUE(LoadFoodUses(uses(), 2).empty());
    uses().SetOrderTo(1);
    // The order-1 key is the person right-aligned in three characters, then `NumberKey` of the
    // food; that row keeps the later of its two dates.
    ASSERT_TRUE(uses().FindExact("  1" + NumberKey(101)));
    EXPECT_EQ(uses().GetCField("last"), "20261213");
    EXPECT_EQ(uses().RecCount(), 3u);
}

TEST_F(FoodUseTest, WhatCannotBeStoredIsNotCounted) {
    EXPECT_FALSE(NoteFoodUse(uses(), 1000, 101, "20261213"));  // person wider than its field
    EXPECT_FALSE(NoteFoodUse(uses(), -5, 101, "20261213"));
    EXPECT_FALSE(NoteFoodUse(uses(), 1, 0, "20261213"));
    EXPECT_FALSE(NoteFoodUse(uses(), 1, 1234567, "20261213"));  // number wider than its field
    EXPECT_EQ(uses().RecCount(), 0u);
    // Because nothing for person 1000 was stored, its load comes back empty rather than failing.
    EXPECT_TRUE(LoadFoodUses(uses(), 1000).empty());
}

TEST_F(FoodUseTest, ALockHeldElsewhereCountsNothing) {
    ASSERT_TRUE(NoteFoodUse(uses(), 1, 101, "20261213"));
    // A second table object on the same file and indexes, with its own name, stands in for another
    // program holding locks.
    auto other = std::make_unique<datasets::TTzDbf>("dbOtherProgram");
    other->setDbfFileName(uses().DbfFileName());
    other->DbfFields = uses().DbfFields;
    other->IndexList = uses().IndexList;
    other->open();
    other->SetOrderTo(1);
    ASSERT_TRUE(other->FindExact("  1" + NumberKey(101)));
    // While this row is record-locked elsewhere, the update of its count fails.
    ASSERT_TRUE(other->RLock());
    EXPECT_FALSE(NoteFoodUse(uses(), 1, 101, "20261214"));
    other->UnLock();
    // While `ALock` is held elsewhere, even adding a row for a new food (102) fails.
    ASSERT_TRUE(other->ALock());
    EXPECT_FALSE(NoteFoodUse(uses(), 1, 102, "20261214"));
    other->UnLock();
    other.reset();
    // Neither failed call wrote anything: the row still counts 1 and no row for 102 exists.
    EXPECT_EQ(LoadFoodUses(uses(), 1), (FoodUses{{101, 1}}));
}

}  // namespace
}  // namespace zelko::catalogue::test
