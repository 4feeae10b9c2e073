// The exercise list: the basic list scaled to the weight, adding to the daily exercise grid with
// the owner's messages, and the favourites read, reloaded and deleted in "dbexercise.dbf".
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "catalogue/exercise_list.h"
#include "catalogue/ui/ex_sel.h"
#include "catalogue/ui/tests/window_fixture.h"
#include "gui/string_grid.h"

namespace zelko::catalogue::ui::test {
namespace {

using gui::testing::SaveScreenshot;

class ExerciseListTest : public CatalogueWindowTest {
  protected:
    void SetUp() override {
        CatalogueWindowTest::SetUp();
        // GTEST_SKIP in the base SetUp only leaves that function, so this check stops the fixture
        // from building a grid and window when the base has skipped.
        if (IsSkipped()) return;
        log = std::make_unique<gui::StringGrid>(4, 2);
        log->setFixedRows(1);
        w = std::make_unique<TwExercise>(dialogs, nullptr);
        // Counts every cellEdited signal. The adding test expects zero, showing that Add writes
        // cells without going through the path a user's typing takes.
        QObject::connect(log.get(), &gui::StringGrid::cellEdited, [this] { ++typed; });
    }
    void TearDown() override {
        // Resets happen in reverse order of creation: the window first, then the grid it was
        // opened on, and both before the base fixture closes the tables.
        w.reset();
        log.reset();
        CatalogueWindowTest::TearDown();
    }
    // The figure shown for an activity.
    QString shownCalories(const QString& activity) const {
        // Row 0 is the heading ("Activity" / "Cal./Hour"), so the scan starts at 1. It matches
        // column 0 exactly and returns column 1. "(none)" gives a failed EXPECT a readable value.
        for (int r = 1; r < w->ExerciseGrid->rowCount(); ++r) {
            if (w->ExerciseGrid->cell(0, r) == activity) return w->ExerciseGrid->cell(1, r);
        }
        return "(none)";
    }
    std::vector<QString> logRows() const {
        std::vector<QString> rows;
        // Joins activity and calories with a space, giving for example "Walking (3 mph) 427".
        for (int r = 1; r < log->rowCount(); ++r) rows.push_back(log->cell(0, r) + " " + log->cell(1, r));
        return rows;
    }

    std::unique_ptr<gui::StringGrid> log;  // the daily exercise grid, heading row and one blank row
    std::unique_ptr<TwExercise> w;
    int typed = 0;
};

TEST_F(ExerciseListTest, TheBasicListIsScaledToTheWeightAtEveryOpening) {
    struct Case {
        double weight;
        bool metric;
        const char* walking3;
    };
    // 90.7185 kg is 200 lb, so it shows 427, the same as 200 lb. A weight of 0 or -5 shows 320,
    // the same figure as 150 lb. Reopening one window for every case checks that the scaling
    // starts again from the basic list each time and never builds on the last one.
    for (const Case& c : {Case{200, false, "427"}, Case{0, false, "320"}, Case{-5, false, "320"},
                          Case{150, false, "320"}, Case{90.7185, true, "427"}}) {
        w->Open(&owner, *exercises, *log, c.weight, c.metric);
        EXPECT_EQ(shownCalories("Walking (3 mph)"), c.walking3) << c.weight << (c.metric ? " kg" : " lb");
    }
    // 51 rows are the heading plus 50 activities. The tests below rely on row 43 being Walking (3
    // mph), row 3 Basketball and row 50, the last row, Yoga.
    EXPECT_EQ(w->ExerciseGrid->rowCount(), 51);
    EXPECT_EQ(w->ExerciseGrid->cell(0, 0), "Activity");
    EXPECT_EQ(w->ExerciseGrid->cell(1, 0), "Cal./Hour");
    EXPECT_EQ(w->cbList->currentText(), "Basic List");
    w->show();
    EXPECT_EQ(w->windowTitle(), "Add Exercise");
    SaveScreenshot(*w, "exercise_list_basic");
}

TEST_F(ExerciseListTest, AddingFillsTheBlankLastRowThenAppendsWithoutTyping) {
    w->Open(&owner, *exercises, *log, 200, false);
    w->ExerciseGrid->setCurrentCell(43, 0);  // Walking (3 mph)
    w->AddClick();
    w->ExerciseGrid->setCurrentCell(3, 0);  // Basketball
    w->AddClick();
    // The first add fills the grid's blank last row and the second appends a row. Each add sends
    // the owner two messages.
    EXPECT_EQ(logRows(), (std::vector<QString>{"Walking (3 mph) 427", "Basketball 733"}));
    EXPECT_EQ(typed, 0);
    EXPECT_EQ(owner.received, (std::vector<Received>{{gui::MSG_SHOW_LOG_TAB, 10},
                                                     {gui::MSG_LOG_CHANGED, 10},
                                                     {gui::MSG_SHOW_LOG_TAB, 10},
                                                     {gui::MSG_LOG_CHANGED, 10}}));
    // A double-click adds and closes.
    w->show();
    // The double-click signal is emitted directly rather than made with the mouse. The window must
    // be shown first so that closing it shows up as isVisible turning false.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->ExerciseGrid->setCurrentCell(50, 0);
    emit w->ExerciseGrid->cellDoubleClicked(50, 0);
    EXPECT_EQ(logRows().back(), "Yoga 381");
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ExerciseListTest, FavoritesAreListedReloadedAndDeletedByTheirOwnNumber) {
    w->Open(&owner, *exercises, *log, 150, false);
    w->show();
    // Index 1 shows the favourites. With none stored, the grid and Add button are hidden and the
    // label explains why.
    w->cbList->setCurrentIndex(1);
    EXPECT_TRUE(w->ExerciseGrid->isHidden());
    EXPECT_TRUE(w->btAdd->isHidden());
    EXPECT_TRUE(w->lbNoFavorites->text().startsWith("No Favorites have been added."));
    SaveScreenshot(*w, "exercise_list_no_favorites");

    // Copied from the daily log elsewhere; the owner's word switches to the favourites.
    const std::vector<Exercise> copied = {{"Gardening", 300}, {"Rowing", 600}, {"Climbing", 700}};
    ASSERT_EQ(AddFavoriteExercises(*exercises, copied), 10);
    // Going back to the basic list and then sending message 1025 checks that the message itself
    // switches the window to the favourites and reloads them. That gives 4 rows: the heading plus
    // the three copied foods.
    w->cbList->setCurrentIndex(0);
    EXPECT_TRUE(gui::SendWindowMessage(w.get(), 1025));
    EXPECT_TRUE(w->showsFavorites());
    ASSERT_EQ(w->ExerciseGrid->rowCount(), 4);
    EXPECT_EQ(w->ExerciseGrid->cell(0, 2), "Rowing");
    SaveScreenshot(*w, "exercise_list_favorites");

    // A row with a negative number in the table is not listed, and does not move the deletion.
    exercises->ClearRecord();
    // A row with a negative ex_id is written straight into the table under the table lock. The
    // unchanged count of 4 rows shows that FillFavorites leaves it out.
    exercises->SetLongField("ex_id", -4);
    exercises->SetCField("activity", "Broken row");
    ASSERT_TRUE(exercises->ALock());
    exercises->AppendRec();
    exercises->UnLock();
    w->FillFavorites();
    ASSERT_EQ(w->ExerciseGrid->rowCount(), 4);

    // Row 2 is Rowing. Gardening and Climbing must stay, in order, which shows the deletion is
    // matched by the favourite's own number even with the broken row in the table. The current row
    // then moves up to 1.
    w->ExerciseGrid->setCurrentCell(2, 0);
    dialogs.answer(gui::Answer::Yes);
    w->DeleteClick();
    EXPECT_EQ(dialogs.shown().back().text, "Delete: Rowing");
    const std::vector<FavoriteExercise> left = LoadFavoriteExercises(*exercises);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].activity, "Gardening");
    EXPECT_EQ(left[1].activity, "Climbing");
    EXPECT_EQ(w->ExerciseGrid->currentRow(), 1);

    for (int i = 0; i < 2; ++i) {
        w->ExerciseGrid->setCurrentCell(1, 0);
        dialogs.answer(gui::Answer::Yes);
        w->DeleteClick();
    }
    EXPECT_TRUE(LoadFavoriteExercises(*exercises).empty());
    EXPECT_TRUE(w->ExerciseGrid->isHidden());
    EXPECT_TRUE(w->btAdd->isHidden());
    // Three Yes answers were scripted and three deletions asked. This checks that every one was
    // used.
    EXPECT_TRUE(dialogs.scriptUsedUp());
}

}  // namespace
}  // namespace zelko::catalogue::ui::test
