// The loaded user as the main window holds it: the profile record, CurrentUser and
// PersonNumber, the ProfileDirty flag and the loading mark, and the user kept while menu mode
// borrows CurrentUser. Windows bind their fields to user() and report edits with
// profileEdited(); while a profile is being shown after loading, edits are not changes.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/file_stamp.h"
#include "profile/open_user.h"
#include "profile/user_rec.h"

namespace zelko::profile {

// CurrentUser while menu mode is on: menus are kept under person 999.
inline constexpr std::string_view kMenuUser = "999";

class ProfileState {
public:
    // folder: the program's (data) folder holding the profile files.
    explicit ProfileState(std::string folder);

    const TUserRec& user() const { return m_user; }
    // For edits; follow each edit of a profile field with profileEdited().
    TUserRec& user() { return m_user; }
    const std::string& CurrentUser() const { return m_currentUser; }
    int PersonNumber() const { return m_personNumber; }
    bool ProfileDirty() const { return m_dirty; }
    bool loaded() const { return m_loaded; }
    bool loading() const { return m_loadingDepth > 0; }
    const std::string& folder() const { return m_folder; }

    // A profile field was changed by the user: sets ProfileDirty, unless a profile is being
    // loaded (filling the page's fields then fires their change events).
    void profileEdited();
    // A record handed back by another window on OK or Save replaces the loaded one and counts
    // as a change.
    void replaceUser(const TUserRec& rec);

    // While alive, the state is loading: profileEdited() does nothing. Nest freely.
    class LoadingScope {
    public:
        explicit LoadingScope(ProfileState& state) : m_state(&state) { ++m_state->m_loadingDepth; }
        ~LoadingScope() { --m_state->m_loadingDepth; }
        LoadingScope(const LoadingScope&) = delete;
        LoadingScope& operator=(const LoadingScope&) = delete;

    private:
        ProfileState* m_state;
    };
    LoadingScope loadingScope() { return LoadingScope(*this); }

    // Loads the named profile (see profile::LoadUser). On success the record, CurrentUser and
    // PersonNumber are replaced and ProfileDirty is cleared (the caller clears DayDirty and
    // shows the profile inside a loadingScope()); otherwise nothing changes.
    LoadResult LoadUser(std::string_view name, const PasswordPrompt& askPassword, std::chrono::year_month_day today);

    // The base name of the file SaveUser writes: CurrentUser, or in menu mode the user kept on
    // entering it. Empty when no user is loaded.
    std::string UserToSave() const;
    // Writes the loaded profile to UserToSave()'s file. ProfileDirty is cleared only when the
    // file was written.
    SaveResult SaveUser();
    // Whether the profile's file is no longer what this program loaded or last saved: another
    // copy of the program saved it since (or removed it). False when no user is loaded.
    bool ChangedByAnother() const;

    // Menu mode borrows CurrentUser ("999", PersonNumber 999) and keeps the user's number for
    // saving the profile and for coming back.
    void EnterMenuMode();
    void LeaveMenuMode();
    bool inMenuMode() const { return m_currentUser == kMenuUser; }

private:
    std::string profilePath() const;
    void rememberFile();

    std::string m_folder;
    platform::FileStamp m_fileStamp;
    TUserRec m_user;
    std::string m_currentUser;
    int m_personNumber = -1;
    int m_keptPerson = -1;
    bool m_dirty = false;
    bool m_loaded = false;
    int m_loadingDepth = 0;
};

}  // namespace zelko::profile
