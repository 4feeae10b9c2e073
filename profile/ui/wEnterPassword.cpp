// Enter Password: asked when a protected profile is being opened.
#include "profile/ui/wEnterPassword.h"

namespace zelko::profile::ui {

TwEnterPass::TwEnterPass(QWidget* parent)
    : PasswordWindowBase(parent, "Enter Password",
                         {"The user's data you are trying to view is password protected."},
                         "Enter Password:") {
    setObjectName("wEnterPass");
}

}  // namespace zelko::profile::ui
