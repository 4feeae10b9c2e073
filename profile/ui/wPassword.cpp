// Verify Password: asked when a changed password is being saved.
#include "profile/ui/wPassword.h"

#include <QDialog>

#include "profile/ui/wEnterPassword.h"

namespace zelko::profile::ui {

// Title, the three explanation paragraphs and the field's caption go to PasswordWindowBase.
TwVerifyPassword::TwVerifyPassword(QWidget* parent)
    : PasswordWindowBase(
          parent, "Verify Password",
          {"You have changed your password.  Please re-enter your password below to verify it.",
           "(You will  need your password from now on to view your data in Zelko!)",
           "NOTE:  If you want to remove your password later, just erase it on the personal "
           "Profile tab in Zelko!."},
          "Re-Enter Password:") {
    setObjectName("wVerifyPassword");
    // Keeps the window at least 420 pixels wide.
    setMinimumWidth(420);
}

// Any value other than Enter gives the verify window. The unique_ptr deletes the dialog when the
// function returns; an OK with an empty field gives an empty string, not nullopt.
std::optional<QString> AskPassword(gui::PasswordWindow window, QWidget* parent) {
    std::unique_ptr<PasswordWindowBase> dialog;
    if (window == gui::PasswordWindow::Enter) {
        dialog = std::make_unique<TwEnterPass>(parent);
    } else {
        dialog = std::make_unique<TwVerifyPassword>(parent);
    }
    // exec runs modally; Cancel or Escape gives nullopt.
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    return dialog->password();
}

}  // namespace zelko::profile::ui
