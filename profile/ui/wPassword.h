// Verify Password (wVerifyPassword): asked when a changed password is being saved; and the
// function the dialog service shows both password windows with.
#pragma once

#include <QString>
#include <optional>

#include "gui/dialogs.h"
#include "profile/ui/password_window.h"

namespace zelko::profile::ui {

class TwVerifyPassword final : public PasswordWindowBase {
    Q_OBJECT
  public:
    explicit TwVerifyPassword(QWidget* parent = nullptr);
};

// Shows the password window asked for; the typed text on OK, nothing on Cancel.
std::optional<QString> AskPassword(gui::PasswordWindow window, QWidget* parent);

}  // namespace zelko::profile::ui
