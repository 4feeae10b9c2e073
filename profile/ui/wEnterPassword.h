// Enter Password (wEnterPass): asked when a protected profile is being opened.
#pragma once

#include "profile/ui/password_window.h"

namespace zelko::profile::ui {

class TwEnterPass final : public PasswordWindowBase {
    Q_OBJECT
  public:
    explicit TwEnterPass(QWidget* parent = nullptr);
};

}  // namespace zelko::profile::ui
