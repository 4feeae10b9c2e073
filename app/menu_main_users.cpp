// The main window's users: File / Open User, File / New User, and the start-up's fallbacks
// when the last user cannot be loaded or there is none.
#include <QDialog>

#include "app/menu_main.h"
#include "datasets/UTzFDS.h"
#include "diary/day_log.h"
#include "gui/dialogs.h"
#include "gui/text_convert.h"
#include "gui/wait_cursor.h"
#include "profile/ui/open_user.h"
#include "profile/ui/wiz_u.h"

namespace zelko::app {

bool TwMain::SaveBeforeSwitch() {
    if (!m_profile.loaded() || (!m_dayDirty && !m_profile.ProfileDirty())) return true;
    // As File / Save: the day is written and reloaded, then the profile is saved. A profile that
    // cannot be saved (its new password not verified) keeps its user, edits and all.
    GoDate(m_currentDate);
    if (m_dayDirty) return false;  // the day could not be written: its user stays
    return SaveUser();
}

void TwMain::OpenUserClick() {
    if (!m_env.features.openUser) return;
    profile::ui::TwOpenUser window(m_env.dataFolder, this);
    if (dialogs().execDialog(window) != QDialog::Accepted) return;
    if (!SaveBeforeSwitch()) return;
    // An empty path loads the first profile of the folder; any failure keeps the current user.
    if (!LoadUser(window.chosenPath())) return;
    // Saves leave the records they no longer need deleted; opening a user clears them away.
    if (m_tables.dbDiary().active()) {
        const std::string message = diary::PackDiary(m_tables.dbDiary());
        if (!message.empty()) dialogs().showMessage(gui::MessageKind::Warning, gui::toQt(message));
    }
}

void TwMain::NewUserClick() {
    if (!m_env.features.newUserWizard) return;
    if (!SaveBeforeSwitch()) return;
    writeSettings({{std::string(platform::kLastUserKey), m_profile.CurrentUser()}});
    std::string created;
    {
        profile::ui::TwWiz wizard(m_env.dataFolder, dialogs(), this);
        dialogs().execDialog(wizard);
        created = wizard.createdUser();
    }
    // Cancelled, or no number left: nothing was written and the current user stays.
    if (!created.empty() && created != m_profile.CurrentUser()) LoadUser(created);
}

bool TwMain::StartupOpenUser() {
    if (!m_env.features.openUser) return false;
    gui::NormalCursor normal;
    profile::ui::TwOpenUser window(m_env.dataFolder, this);
    if (dialogs().execDialog(window) != QDialog::Accepted) return false;
    return LoadUser(window.chosenPath());
}

void TwMain::StartupNewUser() {
    std::string created;
    if (m_env.features.newUserWizard) {
        gui::NormalCursor normal;
        profile::ui::TwWiz wizard(m_env.dataFolder, dialogs(), this);
        dialogs().execDialog(wizard);
        created = wizard.createdUser();
    }
    // The user the wizard wrote; failing that (no wizard, or cancelled while other profiles
    // exist) the first profile of the folder, if any.
    if (!created.empty() && LoadUser(created)) return;
    LoadUser("");
}

}  // namespace zelko::app
