/*
 * Checks the nutrient profile window: a grid of one class of nutrients with daily amounts, and a
 * pane showing the help page of the selected nutrient. The fixture appends seven nutrients in five
 * classes to a fresh table. It writes help pages into two folders, a data folder and a shipped
 * one, which are passed to TwVitamins in that order. Tests switch classes through the tab bar or
 * showClass, select grid rows, and read cells as cell(column, row), with row 0 holding the
 * headings. A page is looked up in HelpFiles of the data folder before the shipped one, and links
 * may only move within that folder.
 */
#include "reports/ui/w_vitamins.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>
#include <QTabBar>

#include "datasets/tables/other_tables.h"
#include "gui/string_grid.h"
#include "gui/testing/test_application.h"
#include "reports/tests/seeded_diary.h"
#include "tests/support/temp_folder.h"

namespace zelko::reports::ui {
namespace {

class VitaminsWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        gui::testing::TestApplication();
        m_nutrients = datasets::tables::MakeNutrientTable(m_seed.folder());
        m_nutrients->open();
        // Each entry gets a new number, starting at 101; its tag names the help page looked up for
        // it.
        for (const auto& [desc, cls, tag] : std::initializer_list<std::array<const char*, 3>>{
                 {"Vitamin C", "Vitamins", "vc"},
                 {"Folic Acid (B8)", "Vitamins", "vb8"},
                 {"Vitamin Q", "Vitamins", "../vc"},  // a tag that names a path elsewhere
                 {"Iron", "Minerals", "iron"},
                 {"Protein (gr)", "Energy", "prot"},
                 {"Protein, other", "Energy", "protx"},
                 {"Tryptophan", "Amino Acids", "tryp"}}) {
            auto& n = *m_nutrients;
            n.ClearRecord();
            n.SetCField("nutr_no", std::to_string(++m_number).c_str());
            n.SetCField("nutrdesc", desc);
            n.SetCField("classname", cls);
            n.SetCField("tagname", tag);
            ASSERT_TRUE(n.ALock());
            n.AppendRec();
            n.UnLock();
        }
        // Both folders get a HelpFiles folder; the vc.htm at the top of the data folder is never
        // the one shown.
        std::filesystem::create_directories(m_data.file("HelpFiles"));
        std::filesystem::create_directories(m_shipped.file("HelpFiles"));
        // vb9.htm holds a relative link and a web link, so the test can follow one and see the
        // other refused.
        m_data.write("HelpFiles/vb9.htm",
                     "<html><body><p>Folate</p><a href=\"vc.htm\">C</a> <a href=\"http://example.com/x.htm\">web</a>"
                     "</body></html>");
        m_data.write("HelpFiles/vc.htm", "<html><body><p>About vitamin C</p></body></html>");
        m_data.write("vc.htm", "<html><body><p>Not a help page</p></body></html>");
        // The shipped folder has its own vc.htm, which the data folder's copy wins over, and the
        // only iron page.
        m_shipped.write("HelpFiles/iron.htm", "<html><body><p>Iron, shipped</p></body></html>");
        m_shipped.write("HelpFiles/vc.htm", "<html><body><p>Shipped C</p></body></html>");
    }

    test::SeededDiary m_seed;
    std::unique_ptr<datasets::TTzDbf> m_nutrients;
    zelko::testing::TempFolder m_data, m_shipped;
    // Pre-incremented, so the first number given out is 101.
    int m_number = 100;
};

// The loaded file's name and the pane's trimmed text in one string, so a single check covers both.
QString Page(const HelpPane* pane) {
    return pane->source().fileName() + ": " + pane->toPlainText().trimmed();
}

TEST_F(VitaminsWindow, PagesCellsAndHelpPages) {
    profile::TUserRec user;
    user.name = "Ann";
    user.sex = "F";
    user.age = 25;
    TwVitamins w(user, *m_nutrients, {m_data.path(), m_shipped.path()});
    EXPECT_EQ(w.windowTitle(), "Nutrient Profile");
    EXPECT_EQ(w.findChild<QLabel*>("lSex")->text(), "Female");
    EXPECT_EQ(w.findChild<QLabel*>("lAge")->text(), "25");
    auto* grid = w.findChild<gui::StringGrid*>("sgNutrients");
    auto* pane = w.findChild<HelpPane*>("wbHelp");
    EXPECT_EQ(pane->size(), QSize(416, 221));

    EXPECT_EQ(grid->cell(0, 0), "Vitamin");
    EXPECT_EQ(grid->cell(1, 0), "Daily");
    EXPECT_EQ(grid->rowCount(), 5);
    // The stored name says B8 and the tag vb8, yet the grid shows B9 and the pane loads vb9.htm
    // for this row.
    EXPECT_EQ(grid->cell(0, 2), "Folic Acid (B9)");
    EXPECT_TRUE(grid->cell(1, 2).endsWith(" ug"));
    EXPECT_EQ(grid->cell(0, 3), "Vitamin Q");
    // Vitamin Q gets no daily amount.
    EXPECT_EQ(grid->cell(1, 3), "n/a");
    // The first row is selected and its page shown, the data folder's before the installation's.
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(Page(pane), "vc.htm: About vitamin C");
    gui::testing::SaveScreenshot(w, "nutrient_profile");

    // Row 2 is the folic acid row; the pane's text includes both link captions.
    grid->setCurrentCell(2, 0);
    EXPECT_EQ(Page(pane), "vb9.htm: Folate\nC web");
    // A web link and a web image are both refused: the page stays, and loadResource gives an empty
    // QVariant.
    emit pane->anchorClicked(QUrl("http://example.com/x.htm"));  // not followed
    EXPECT_EQ(pane->source().fileName(), "vb9.htm");
    EXPECT_FALSE(pane->loadResource(QTextDocument::ImageResource, QUrl("http://example.com/p.png")).isValid());
    emit pane->anchorClicked(QUrl("vc.htm"));  // stays in the pane
    EXPECT_EQ(Page(pane), "vc.htm: About vitamin C");
    emit pane->anchorClicked(QUrl("../vc.htm"));  // outside the help folder
    EXPECT_EQ(Page(pane), "vc.htm: About vitamin C");

    // The ../vc tag points outside HelpFiles, so no page loads and the pane says so, naming the
    // nutrient.
    grid->setCurrentCell(3, 0);
    EXPECT_TRUE(pane->toPlainText().contains("There is no page about Vitamin Q")) << Page(pane).toStdString();

    // Tab 1 lists minerals; the iron page comes from the shipped folder because the data folder
    // has none, and 18 mg is the amount for a woman of 25.
    w.findChild<QTabBar*>("tcClasses")->setCurrentIndex(1);
    EXPECT_EQ(grid->cell(0, 0), "Mineral");
    EXPECT_EQ(grid->cell(0, 1), "Iron");
    EXPECT_EQ(grid->cell(1, 1), "18 mg");
    EXPECT_EQ(Page(pane), "iron.htm: Iron, shipped");

    // Tab 2 has only the name column and shows "Protein (gr)" as "Protein"; the pane names the
    // page file it could not find.
    w.findChild<QTabBar*>("tcClasses")->setCurrentIndex(2);
    EXPECT_EQ(grid->colCount(), 1);
    EXPECT_EQ(grid->cell(0, 0), "Nutrient");
    EXPECT_EQ(grid->cell(0, 1), "Protein");
    EXPECT_EQ(grid->cell(0, 2), "");  // "Protein, other" is not counted in grams
    EXPECT_TRUE(pane->toPlainText().contains("HelpFiles/prot.htm is missing"));
    w.findChild<QTabBar*>("tcClasses")->setCurrentIndex(3);
    EXPECT_EQ(grid->cell(0, 0), "Amino Acid");
    // The last tab leaves the pane empty.
    w.findChild<QTabBar*>("tcClasses")->setCurrentIndex(4);
    EXPECT_EQ(grid->cell(0, 0), "Other Nutrients");
    EXPECT_EQ(pane->toPlainText(), "");
}

// Twenty-five more minerals, all tagged m, for a man of age 0 with no shipped folder.
TEST_F(VitaminsWindow, ManyEntriesGrowTheGridAndAgeZeroHasNoAllowances) {
    for (int i = 0; i < 25; ++i) {
        auto& n = *m_nutrients;
        n.ClearRecord();
        n.SetCField("nutr_no", std::to_string(++m_number).c_str());
        n.SetCField("nutrdesc", ("Mineral " + std::to_string(i)).c_str());
        n.SetCField("classname", "Minerals");
        n.SetCField("tagname", "m");
        ASSERT_TRUE(n.ALock());
        n.AppendRec();
        n.UnLock();
    }
    profile::TUserRec user;
    user.sex = "M";
    user.age = 0;
    TwVitamins w(user, *m_nutrients, {m_data.path(), std::nullopt});
    auto* grid = w.findChild<gui::StringGrid*>("sgNutrients");
    EXPECT_EQ(grid->cell(1, 1), "n/a");  // vitamin C at age 0
    // showClass(1) selects the minerals, as the tab would.
    w.showClass(1);
    EXPECT_EQ(grid->rowCount(), 21);  // 20 entries and the head
    // Age 0 gives n/a for minerals too.
    EXPECT_EQ(grid->cell(1, 1), "n/a");
}

}  // namespace
}  // namespace zelko::reports::ui
