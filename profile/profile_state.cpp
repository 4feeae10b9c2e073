// The loaded user and its unsaved-changes flag.
#include "profile/profile_state.h"

#include <utility>

#include "platform/file_patterns.h"

namespace zelko::profile {

ProfileState::ProfileState(std::string folder) : m_folder(std::move(folder)) {}

void ProfileState::profileEdited() {
    // Inside a LoadingScope this does nothing, so filling fields while showing a loaded profile
    // leaves ProfileDirty unchanged.
    if (!loading()) m_dirty = true;
}

void ProfileState::replaceUser(const TUserRec& rec) {
    m_user = rec;
    // This follows the same rule as an edit, so a replacement made during loading is not counted
    // as a change.
    profileEdited();
}

LoadResult ProfileState::LoadUser(std::string_view name, const PasswordPrompt& askPassword,
                                  std::chrono::year_month_day today) {
    // The scope covers the whole load, and it ends when this method returns.
    LoadingScope scope(*this);
    LoadResult result = profile::LoadUser(name, m_folder, askPassword, today, &m_user);
    if (result.loaded()) {
        m_currentUser = result.currentUser;
        m_personNumber = result.personNumber;
        // A load ends any kept menu-mode user, so LeaveMenuMode later has no older person to
        // restore.
        m_keptPerson = -1;
        m_loaded = true;
        m_dirty = false;
        // The stamp is taken right after loading, which gives ChangedByAnother its reference.
        rememberFile();
    }
    return result;
}

std::string ProfileState::UserToSave() const {
    // In menu mode the kept person's file is the target. With no kept person the result is empty,
    // and SaveUser refuses.
    if (inMenuMode()) return m_keptPerson >= 0 ? ProfileBaseName(m_keptPerson) : std::string();
    return m_currentUser;
}

SaveResult ProfileState::SaveUser() {
    const std::string base = UserToSave();
    if (!m_loaded || base.empty()) return {false, "No user is loaded; there is no profile to save."};
    SaveResult result = profile::SaveUser(m_user, profilePath());
    if (result.saved) {
        m_dirty = false;
        rememberFile();
    }
    return result;
}

std::string ProfileState::profilePath() const {
    // The file may be spelled in another case than the name (User012._zk for user012).
    const std::string file = UserToSave() + std::string(kProfileExtension);
    // If no file matches regardless of case, the name as built is used, so a first save creates
    // it.
    const std::string actual = platform::FindFileNoCase(m_folder, file).value_or(file);
    return platform::JoinPath(m_folder, actual);
}

void ProfileState::rememberFile() {
    m_fileStamp = platform::StampOf(profilePath());
}

bool ProfileState::ChangedByAnother() const {
    if (!m_loaded || UserToSave().empty()) return false;
    return platform::ChangedSince(m_fileStamp, profilePath());
}

void ProfileState::EnterMenuMode() {
    // Without this guard, a second entry would overwrite the kept person with 999.
    if (inMenuMode()) return;
    m_keptPerson = m_personNumber;
    m_currentUser = kMenuUser;
    m_personNumber = 999;
}

void ProfileState::LeaveMenuMode() {
    if (!inMenuMode()) return;
    // If no person was kept, CurrentUser becomes empty and PersonNumber becomes -1.
    m_currentUser = m_keptPerson >= 0 ? ProfileBaseName(m_keptPerson) : std::string();
    m_personNumber = m_keptPerson;
    m_keptPerson = -1;
}

}  // namespace zelko::profile
