// The small windows: Quick Tips from the profile captions, the BMI and body-fat information
// windows with their scales, the password windows, the start-up banner and the engine's
// message window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/banner.h"
#include "app/click_label.h"
#include "app/engine_display.h"
#include "app/info_windows.h"
#include "app/menu_main.h"
#include "app/password_windows.h"
#include "app/plan_page.h"
#include "app/profile_page.h"
#include "app/quick_tips.h"
#include "app/tests/support/harness.h"
#include "app/tests/support/profiles.h"

namespace zelko::app::testing {
namespace {

TEST(Windows, QuickTipsOpenFromTheCaptionsAndFocusTheField) {
    MainHarness h;
    h.folder.write("user001._zk", ProfileFileText({}));
    TwMain& w = h.start();
    ProfilePage* p = w.profilePage();
    const struct {
        ClickLabel* caption;
        const char* tip;
        QWidget* field;
        const char* says;
    } cases[] = {
        {p->lbPassword, "password", p->edPassword, "private"},
        {p->lbActivity, "activity", p->edActivity, "Level 5"},
        {p->lbDietType, "diettype", p->edDietType, "Carb Counting"},
        {p->lbExercise, "exercise", p->edExercise, "450 calories"},
    };
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (const auto& c : cases) {
        QString text;
        h.dialogs.onDialog([&](QDialog& tips) {
            text = static_cast<TwQuickTips&>(tips).tipText();
            const QLabel* panel = tips.findChild<QLabel*>(c.tip);
            EXPECT_NE(panel, nullptr) << c.tip;
            tips.show();
            SaveScreenshot(tips, std::string("quick_tips_") + c.tip);
            return QDialog::Accepted;
        });
        h.dialogs.clear();
        QTest::mouseClick(c.caption, Qt::LeftButton);
        ASSERT_EQ(h.dialogs.shown().size(), 1u) << c.tip;
        EXPECT_EQ(h.dialogs.shown()[0].caption, "wQuickTips");
        EXPECT_TRUE(text.contains(c.says)) << c.tip;
        EXPECT_TRUE(c.field->hasFocus()) << c.tip;
    }
    EXPECT_TRUE(QuickTipText("nothing").isEmpty());
}

TEST(Windows, BmiWindowPointsAtTheValueOfThePlanPage) {
    MainHarness h;
    h.folder.write("user001._zk", ProfileFileText({}));  // BMI 25
    TwMain& w = h.start();
    diet::ScalePointer pointer;
    h.dialogs.onDialog([&](QDialog& info) {
        pointer = static_cast<TwBMIInfo&>(info).scale()->pointer();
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

    // Values beyond the scale hold the pointer at its ends; no value shows "??" and no pointer.
    const struct {
        const char* bmi;
        bool shown;
        int y;
    } cases[] = {{"12.5", true, kBmiScaleTop}, {"55", true, kBmiScaleBottom}, {"??", false, 0}, {"", false, 0}};
    for (const auto& c : cases) {
        TwBMIInfo info(c.bmi);
        EXPECT_EQ(info.scale()->pointer().shown, c.shown) << c.bmi;
        if (c.shown) {
            EXPECT_EQ(info.scale()->pointer().pointerY, c.y) << c.bmi;
        }
    }
    TwBMIInfo unknown("??");
    unknown.show();
    SaveScreenshot(unknown, "bmi_info_unknown");
}

TEST(Windows, BodyFatWindowUsesTheScaleOfTheSex) {
    MainHarness h;
    h.folder.write("user001._zk", ProfileFileText({}));  // a woman with 29 %
    TwMain& w = h.start();
    diet::ScalePointer pointer;
    h.dialogs.onDialog([&](QDialog& info) {
        pointer = static_cast<TwBodyFatInfo&>(info).scale()->pointer();
        info.show();
        SaveScreenshot(info, "body_fat_info_female");
        return QDialog::Accepted;
    });
    QTest::mouseClick(w.planPage()->lbBodyFatCaption, Qt::LeftButton);
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown()[0].text, "Body Fat Percent");
    EXPECT_EQ(pointer.text, "29 %");
    EXPECT_EQ(pointer.pointerY, 160);  // 45 + (29 - 10) x 170 / 28

    TwBodyFatInfo man(diet::Sex::Male, 20);
    EXPECT_EQ(man.scale()->pointer().pointerY, 154);  // 45 + (20 - 2) x 170 / 28
    man.show();
    SaveScreenshot(man, "body_fat_info_male");
    TwBodyFatInfo none(diet::Sex::Female, 0);
    EXPECT_FALSE(none.scale()->pointer().shown);
    EXPECT_EQ(none.scale()->pointer().text, "?? %");
}

TEST(Windows, PasswordWindowsHaveOneMaskedFieldAndNoCloseButton) {
    TestApplication();
    TwEnterPass enter;
    TwVerifyPassword verify;
    for (PasswordWindowBase* window : {static_cast<PasswordWindowBase*>(&enter), static_cast<PasswordWindowBase*>(&verify)}) {
        EXPECT_EQ(window->field()->objectName(), "edPassword2");
        EXPECT_EQ(window->field()->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
        window->show();
        QTest::keyClicks(window->field(), "Tulip7");
        EXPECT_EQ(window->password(), "Tulip7");
        QTest::keyClick(window->field(), Qt::Key_Return);  // OK is the default button
        EXPECT_EQ(window->result(), QDialog::Accepted);
    }
    EXPECT_EQ(enter.windowTitle(), "Enter Password");
    EXPECT_EQ(verify.windowTitle(), "Verify Password");
    bool explains = false;
    for (const QLabel* label : verify.findChildren<QLabel*>()) {
        explains = explains || label->text().startsWith("You have changed your password.");
    }
    EXPECT_TRUE(explains);

    TwEnterPass cancelled;
    cancelled.show();
    QTest::keyClick(cancelled.field(), Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    verify.show();
    SaveScreenshot(verify, "verify_password");
}

TEST(Windows, BannerShowsOurPicture) {
    TestApplication();
    StartupBanner banner;
    EXPECT_FALSE(banner.pixmap().isNull());
    EXPECT_EQ(banner.windowTitle(), "Zelko! 3.2");
    banner.showNow();
    SaveScreenshot(banner, "banner");
}

TEST(Windows, EngineMessageWindowShowsItsLatestTextAndGoes) {
    TestApplication();
    ScriptedDialogs dialogs;
    QtEngineDisplay display(dialogs);
    auto messageWindow = []() -> QLabel* {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == "wTzMsg") return qobject_cast<QLabel*>(top);
        }
        return nullptr;
    };
    // Many quick steps of a progress row: the window keeps up with the last one.
    display.showMessage(std::string(100, '|'), "Indexing foods30.MDX...");
    for (int left = 99; left >= 60; --left) display.showMessage(std::string(std::size_t(left), '|'), "Indexing foods30.MDX...");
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
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    display.hideMessage();
    EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
}  // namespace zelko::app::testing
