// The small windows from the main window: Quick Tips from the profile captions, the BMI and
// body-fat information windows from the Diet Plan page, the start-up banner and the engine's
// message window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/banner.h"
#include "app/engine_display.h"
#include "app/menu_main.h"
#include "app/quick_tips.h"
#include "app/tests/support/harness.h"
#include "diet/ui/f_BMIInfo.h"
#include "diet/ui/f_BodyFatInfo.h"
#include "diet/ui/plan_page.h"
#include "gui/click_label.h"
#include "profile/ui/profile_page.h"
#include "tests/support/profiles.h"

namespace zelko::app::testing {
namespace {

using diet::ui::TwBMIInfo;
using diet::ui::TwBodyFatInfo;
using zelko::testing::ProfileFileText;

TEST(Windows, QuickTipsOpenFromTheCaptionsAndFocusTheField) {
    MainHarness h;
    h.folder.write("user001._zk", ProfileFileText({}));
    TwMain& w = h.start();
    profile::ui::ProfilePage* p = w.profilePage();
    const struct {
        gui::ClickLabel* caption;
        const char* tip;
        QWidget* field;
        const char* says;
    } cases[] = {
        {p->lbPassword, "password", p->edPassword, "private"},
        {p->lbActivity, "activity", p->edActivity, "Level 5"},
        {p->lbDietType, "diettype", p->edDietType, "Carb Counting"},
        {p->lbExercise, "exercise", p->edExercise, "450 calories"},
    };
    // The window must be active, because focus only moves to the field, and hasFocus only reports
    // it, inside an active window.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (const auto& c : cases) {
        QString text;
        // For each case, the script reads the tip text and checks that a label named after the tip
        // exists. It then shows the window for a screenshot.
        h.dialogs.onDialog([&](QDialog& tips) {
            text = static_cast<TwQuickTips&>(tips).tipText();
            const QLabel* panel = tips.findChild<QLabel*>(c.tip);
            EXPECT_NE(panel, nullptr) << c.tip;
            tips.show();
            SaveScreenshot(tips, std::string("quick_tips_") + c.tip);
            return QDialog::Accepted;
        });
        // Clearing here means shown() counts only the dialog opened by this caption.
        h.dialogs.clear();
        QTest::mouseClick(c.caption, Qt::LeftButton);
        ASSERT_EQ(h.dialogs.shown().size(), 1u) << c.tip;
        EXPECT_EQ(h.dialogs.shown()[0].caption, "wQuickTips");
        EXPECT_TRUE(text.contains(c.says)) << c.tip;
        EXPECT_TRUE(c.field->hasFocus()) << c.tip;
    }
    // An unknown tip name gives empty text.
    EXPECT_TRUE(QuickTipText("nothing").isEmpty());
}

TEST(Windows, BmiWindowPointsAtTheValueOfThePlanPage) {
    MainHarness h;
    h.folder.write("user001._zk", ProfileFileText({}));  // BMI 25
    TwMain& w = h.start();
    // The pointer is copied out while the dialog still exists, so it can be checked after the
    // dialog closes.
    diet::ScalePointer pointer;
    h.dialogs.onDialog([&](QDialog& info) {
        pointer = static_cast<diet::ui::TwBMIInfo&>(info).scale()->pointer();
        info.show();
        SaveScreenshot(info, "bmi_info");
        return QDialog::Accepted;
    });
    QTest::mouseClick(w.planPage()->lbBMICaption, Qt::LeftButton);
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown()[0].text, "Body Mass Index");
    EXPECT_TRUE(pointer.shown);
    EXPECT_EQ(pointer.text, "25");
    EXPECT_EQ(pointer.pointerY, 108);  // 30 + (25 - 15) x 7.75, halves to even
    EXPECT_EQ(pointer.textY, 90);
}

TEST(Windows, BodyFatWindowUsesTheScaleOfTheSex) {
    MainHarness h;
    h.folder.write("user001._zk", ProfileFileText({}));  // a woman with 29 %
    TwMain& w = h.start();
    diet::ScalePointer pointer;
    h.dialogs.onDialog([&](QDialog& info) {
        pointer = static_cast<diet::ui::TwBodyFatInfo&>(info).scale()->pointer();
        info.show();
        SaveScreenshot(info, "body_fat_info_female");
        return QDialog::Accepted;
    });
    QTest::mouseClick(w.planPage()->lbBodyFatCaption, Qt::LeftButton);
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown()[0].text, "Body Fat Percent");
    EXPECT_EQ(pointer.text, "29 %");
    EXPECT_EQ(pointer.pointerY, 160);  // 45 + (29 - 10) x 170 / 28
}

TEST(Windows, BannerShowsOurPicture) {
    TestApplication();
    // The banner must have a picture loaded. showNow displays it at once so the screenshot
    // captures it.
    StartupBanner banner;
    EXPECT_FALSE(banner.pixmap().isNull());
    EXPECT_EQ(banner.windowTitle(), "Zelko! 3.2");
    banner.showNow();
    SaveScreenshot(banner, "banner");
}

TEST(Windows, EngineMessageWindowShowsItsLatestTextAndGoes) {
    TestApplication();
    // The dialogs are passed to the display, but at the end none has gone through them. The
    // message window is a top-level label, not a scripted dialog.
    ScriptedDialogs dialogs;
    QtEngineDisplay display(dialogs);
    // Looks through the top-level widgets for one named "wTzMsg" and returns null if the window
    // was never created.
    auto messageWindow = []() -> QLabel* {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == "wTzMsg") return qobject_cast<QLabel*>(top);
        }
        return nullptr;
    };
    // Many quick steps of a progress row: the window keeps up with the last one.
    display.showMessage(std::string(100, '|'), "Indexing foods30.MDX...");
    // Each string is one bar shorter than the last, from 99 down to 60. After the loop the label
    // must show the last one, 60 bars, with the title unchanged.
    for (int left = 99; left >= 60; --left)
        display.showMessage(std::string(std::size_t(left), '|'), "Indexing foods30.MDX...");
    QLabel* window = messageWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Indexing foods30.MDX...");
    EXPECT_EQ(window->text(), QString(60, '|'));
    display.hideMessage();
    EXPECT_FALSE(window->isVisible());
    // A borderless message right after shows at once.
    display.showMessage("Packing diary.dbf", "");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->text(), "Packing diary.dbf");
    // An empty title gives a frameless window.
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    display.hideMessage();
    EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
}  // namespace zelko::app::testing
