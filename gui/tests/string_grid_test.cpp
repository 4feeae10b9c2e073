// The grid of text cells: column-first addressing, fixed rows and columns, read-only columns
// and their look, and which changes count as the user's edits.
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "gui/string_grid.h"
#include "gui/testing/test_application.h"

namespace zelko::gui {
namespace {

using testing::TestApplication;

TEST(StringGrid, CellsAreAddressedColumnFirst) {
    TestApplication();
    StringGrid grid(3, 4);
    grid.setCell(2, 1, "two-one");
    EXPECT_EQ(grid.cell(2, 1), "two-one");
    EXPECT_EQ(grid.item(1, 2)->text(), "two-one");  // QTableWidget's own order is row first
    EXPECT_EQ(grid.cell(1, 2), "");
    // Outside the grid: ignored on writing, empty on reading.
    grid.setCell(3, 0, "x");
    grid.setCell(0, -1, "x");
    EXPECT_EQ(grid.cell(3, 0), "");
    EXPECT_EQ(grid.colCount(), 3);
}

TEST(StringGrid, FixedRowsColumnsAndReadOnlyColumnsAreNeverSelectable) {
    TestApplication();
    StringGrid grid(4, 3);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setReadOnlyColumn(3, true);
    struct Case {
        int col, row;
        bool selectable;
    } cases[] = {{0, 0, false}, {1, 0, false}, {0, 2, false}, {1, 1, true}, {2, 2, true}, {3, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cell " << c.col << "," << c.row);
        EXPECT_EQ(grid.isSelectableCell(c.col, c.row), c.selectable);
        const Qt::ItemFlags flags = grid.item(c.row, c.col)->flags();
        EXPECT_EQ(flags.testFlag(Qt::ItemIsEditable), c.selectable);
        EXPECT_EQ(flags.testFlag(Qt::ItemIsSelectable), c.selectable);
    }
    // Rows added later take the same rules.
    grid.setRowCount(5);
    EXPECT_FALSE(grid.item(4, 3)->flags().testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(grid.item(4, 2)->flags().testFlag(Qt::ItemIsEditable));
    grid.setReadOnlyColumn(3, false);
    EXPECT_TRUE(grid.isSelectableCell(3, 4));
}

TEST(StringGrid, ReadOnlyCellsAreSilverWithGreyRightAndBottomEdges) {
    TestApplication();
    StringGrid grid(2, 2);
    grid.setColWidth(0, 60);
    grid.setColWidth(1, 60);
    grid.setReadOnlyColumn(1, true);
    grid.resize(200, 120);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QImage image = grid.viewport()->grab().toImage();
    const QRect cell = grid.visualRect(grid.model()->index(0, 1));
    EXPECT_EQ(QColor(image.pixel(cell.center())), StringGrid::kReadOnlyFill);
    EXPECT_EQ(QColor(image.pixel(cell.right(), cell.center().y())), StringGrid::kReadOnlyEdge);
    EXPECT_EQ(QColor(image.pixel(cell.center().x(), cell.bottom())), StringGrid::kReadOnlyEdge);
    const QRect plain = grid.visualRect(grid.model()->index(0, 0));
    EXPECT_NE(QColor(image.pixel(plain.center())), StringGrid::kReadOnlyFill);
}

TEST(StringGrid, OnlyTheUsersChangesFireCellEdited) {
    TestApplication();
    StringGrid grid(2, 2);
    QSignalSpy edited(&grid, &StringGrid::cellEdited);
    grid.setCell(1, 1, "filled");
    grid.clearCells();
    grid.setRowCount(3);
    grid.fillQuietly([&] { grid.item(0, 0)->setText("batch"); });
    EXPECT_EQ(edited.count(), 0);

    // Typing into a cell's editor is the user's change.
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setCurrentCell(1, 0);
    grid.editItem(grid.item(1, 0));
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "42");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor commits its text by a queued call
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(0).toInt(), 0);  // column
    EXPECT_EQ(edited.at(0).at(1).toInt(), 1);  // row
    EXPECT_EQ(grid.cell(0, 1), "42");
}

}  // namespace
}  // namespace zelko::gui
