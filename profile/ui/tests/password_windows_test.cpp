// The two password windows on their own.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "gui/testing/test_application.h"
#include "profile/ui/wEnterPassword.h"
#include "profile/ui/wPassword.h"

namespace zelko::profile::ui {
namespace {

using gui::testing::SaveScreenshot;
using gui::testing::TestApplication;

// Both windows go through the same steps by way of their shared base class; each is shown, takes
// typed text, reads it back and ends accepted on Return.
TEST(PasswordWindows, PasswordWindowsHaveOneMaskedFieldAndNoCloseButton) {
    TestApplication();
    TwEnterPass enter;
    TwVerifyPassword verify;
    // The casts give the initializer list one element type, so one loop covers both classes.
    for (PasswordWindowBase* window :
         {static_cast<PasswordWindowBase*>(&enter), static_cast<PasswordWindowBase*>(&verify)}) {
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
    // The label that explains the verify window is found by how its text starts, among all of the
    // window's labels.
    for (const QLabel* label : verify.findChildren<QLabel*>()) {
        explains = explains || label->text().startsWith("You have changed your password.");
    }
    EXPECT_TRUE(explains);

    // A fresh window is used because the earlier one has already been accepted; Escape must end it
    // as rejected.
    TwEnterPass cancelled;
    cancelled.show();
    QTest::keyClick(cancelled.field(), Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    // The verify window is shown again for the screenshot because Return hid it when it was
    // accepted.
    verify.show();
    SaveScreenshot(verify, "verify_password");
}

}  // namespace
}  // namespace zelko::profile::ui
