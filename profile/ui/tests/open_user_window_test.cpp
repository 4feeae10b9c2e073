// The Open User window on real folders: its lines, the choice by button, double-click and
// keys, and folders full of strange files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "gui/testing/test_application.h"
#include "profile/ui/open_user.h"
#include "tests/support/profiles.h"
#include "tests/support/temp_folder.h"

namespace zelko::profile::ui {
namespace {

using gui::testing::SaveScreenshot;
using gui::testing::TestApplication;
using zelko::testing::ProfileFileText;
using zelko::testing::ProfileSetup;
using zelko::testing::TempFolder;

// Writes a profile file built from a setup that sets only the name.
void WriteProfile(const TempFolder& folder, const std::string& file, const std::string& name) {
    ProfileSetup setup;
    setup.name = name;
    folder.write(file, ProfileFileText(setup));
}

// visualItemRect is in viewport coordinates, so the clicks made at this point go to the list's
// viewport.
QPoint RowCentre(const QListWidget* list, int row) {
    return list->visualItemRect(list->item(row)).center();
}

TEST(OpenUserWindow, ListsEveryUserAndOpensTheChosenLine) {
    TestApplication();
    TempFolder folder;
    WriteProfile(folder, "user001._zk", "Anna");
    // Lines are kept per file and not per name, and rows follow the files' order, as the paths
    // checked below show.
    WriteProfile(folder, "user002._zk", "Anna");             // two users of one name: two lines
    folder.write("user003._zk", "[profile]\nweight=150\n");  // no name: an empty line

    TwOpenUser window(folder.path());
    EXPECT_EQ(window.objectName(), "wOpenUser");
    EXPECT_EQ(window.windowTitle(), "Open User...");
    EXPECT_EQ(window.lbNames->objectName(), "lbNames");
    EXPECT_EQ(window.lbNames->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(window.btOpen->isDefault());
    EXPECT_EQ(window.btOpen->text(), "&Open");
    EXPECT_EQ(window.btCancel->text(), "&Cancel");
    bool captioned = false;
    for (const QLabel* label : window.findChildren<QLabel*>())
        captioned |= label->text() == "Select user to Open:";
    EXPECT_TRUE(captioned);
    ASSERT_EQ(window.lbNames->count(), 3);
    EXPECT_EQ(window.lbNames->item(0)->text(), "Anna");
    EXPECT_EQ(window.lbNames->item(1)->text(), "Anna");
    EXPECT_EQ(window.lbNames->item(2)->text(), "");
    // Nothing is selected when the window opens.
    EXPECT_TRUE(window.lbNames->selectedItems().isEmpty());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A fixed-size dialog.
    const QSize size = window.size();
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    SaveScreenshot(window, "open_user");

    // Open with nothing chosen: the empty path, which loads the first profile.
    QTest::mouseClick(window.btOpen, Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.chosenPath(), "");
    // Accepting does not change the fixed size.
    EXPECT_EQ(window.size(), size);

    const std::string paths[] = {folder.file("user001._zk"), folder.file("user002._zk"),
                                 folder.file("user003._zk")};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // A click and Enter (which presses the default "&Open").
        TwOpenUser byKey(folder.path());
        byKey.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&byKey));
        QTest::mouseClick(byKey.lbNames->viewport(), Qt::LeftButton, {}, RowCentre(byKey.lbNames, row));
        QTest::keyClick(byKey.lbNames, Qt::Key_Return);
        EXPECT_EQ(byKey.result(), QDialog::Accepted);
        EXPECT_EQ(byKey.chosenPath(), paths[row]);
        // A double-click opens as well.
        TwOpenUser byDoubleClick(folder.path());
        byDoubleClick.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&byDoubleClick));
        const QPoint at = RowCentre(byDoubleClick.lbNames, row);
        // The single click first selects the row, as a user's first click would, before the
        // double-click opens it.
        QTest::mouseClick(byDoubleClick.lbNames->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(byDoubleClick.lbNames->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(byDoubleClick.result(), QDialog::Accepted);
        EXPECT_EQ(byDoubleClick.chosenPath(), paths[row]);
    }

    // Escape cancels, whatever is chosen.
    TwOpenUser cancelled(folder.path());
    cancelled.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cancelled));
    // A chosen row makes no difference: Escape still rejects.
    cancelled.lbNames->setCurrentRow(1);
    QTest::keyClick(cancelled.lbNames, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);

    // The list is read when the window is made: files added since are there the next time.
    WriteProfile(folder, "user004._zk", "Dora");
    TwOpenUser later(folder.path());
    ASSERT_EQ(later.lbNames->count(), 4);
    EXPECT_EQ(later.lbNames->item(3)->text(), "Dora");
}

TEST(OpenUserWindow, StrangeFilesGiveOneLineEachAndNoCrash) {
    TestApplication();
    TempFolder folder;
    std::string junk;
    // 5000 bytes made by a fixed formula, not a profile file.
    for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 151 + 3) & 0xFF);
    folder.write("user001._zk", junk);
    std::string big = "[profile]\nname=Big\n";
    big.resize(10 * 1024 * 1024, 'x');
    folder.write("user002._zk", big);
    folder.write("user003._zk", "[profile]\nname=Tab\there\x01\x1f end\n");
    folder.write("user004._zk", "[profile]\nname==[x]=\n");
    folder.write("user006._zk", "[profile]\nname=" + std::string(300, 'W') + "\n");
    folder.write("user007._zk", "[profile]\nname=Caf\xE9 \x80\n");  // Windows-1252 letters
    // A folder and a link to a file that does not exist carry the profile file pattern but cannot
    // be read as profiles.
    std::filesystem::create_directory(folder.file("user005._zk"));
    ASSERT_EQ(symlink(folder.file("nowhere._zk").c_str(), folder.file("user008._zk").c_str()), 0);

    TwOpenUser window(folder.path());
    // Rows and entries stay paired one to one, which lets a chosen row be mapped to its entry's
    // path.
    ASSERT_EQ(static_cast<std::size_t>(window.lbNames->count()), window.entries().size());
    // At least the six readable files give a line each; the folder and the dangling link may or
    // may not add one.
    EXPECT_GE(window.lbNames->count(), 6);
    for (int row = 0; row < window.lbNames->count(); ++row) {
        const QString line = window.lbNames->item(row)->text();
        // Control characters in a name never reach the list: every shown character is at or above
        // the space character.
        for (const QChar c : line) EXPECT_GE(c.unicode(), 0x20) << row;
    }
    bool cafe = false;
    for (int row = 0; row < window.lbNames->count(); ++row) {
        // The name written with non-UTF-8 bytes must be shown as this text.
        cafe |= window.lbNames->item(row)->text() == QString::fromUtf8("Caf\u00e9 \u20ac");
    }
    EXPECT_TRUE(cafe);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.lbNames->setCurrentRow(window.lbNames->count() - 1);
    QTest::mouseClick(window.btOpen, Qt::LeftButton);
    // Choosing the last row opens the path of the last entry.
    EXPECT_EQ(window.chosenPath(), window.entries().back().path);
}

}  // namespace
}  // namespace zelko::profile::ui
