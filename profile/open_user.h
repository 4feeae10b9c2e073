// Profile files of the program's folder: which file a user name means, the user's number, and
// loading and saving a profile file as a whole. The windows add the dialogs and the display
// around these (see ProfileState for the loaded user and its unsaved-changes flag).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.h"
#include "platform/io_result.h"
#include "profile/profile_file.h"
#include "profile/user_rec.h"

namespace zelko::profile {

inline constexpr std::string_view kProfileExtension = "._zk";
inline constexpr std::string_view kProfilePattern = "*._zk";
inline constexpr std::string_view kUserListPattern = "user*._zk";

// One line of the Open User window: a profile file and the user's name in it.
struct UserListEntry {
    std::string path;  // the folder and the file name
    std::string name;  // "name" of section "profile"; empty when absent or the file is unreadable
};

// The users of the folder: every regular file (or link to one) matching "user*._zk", in the
// order a case-insensitive file system lists them, read afresh at each call. A file that
// vanishes between the listing and its reading is left out; one that cannot be read is kept
// with an empty name, so that opening it can say why it fails. No limit on the count.
std::vector<UserListEntry> BuildUserList(const std::string& folder);

// The name a user list shows for a profile document.
std::string UserListName(const platform::IniFile& ini);

// The user's number from the base name of the profile file (CurrentUser): an empty name counts
// as "001"; a name of exactly 7 characters gives its characters 5 to 7 ("user001" gives 1);
// any other name is read whole ("999" gives 999). -1 when that text is not a number 0-999.
int PersonNumber(std::string_view currentUser);

// "user" followed by the number in three digits: 7 gives "user007".
std::string ProfileBaseName(int personNumber);

// The file name without folder and extension: "/data/user001._zk" gives "user001".
std::string ProfileBaseNameOf(std::string_view path);

// The profile file that a name passed to LoadUser stands for, or nothing when there is none.
// A name shorter than 7 characters is a number ("5" means User005); a name without "." gets
// "._zk"; a name without a folder is looked up in the program's folder. Names match files
// without regard to case. An empty name or "999" means the first profile file of the folder
// in name order whose name carries a user number.
std::optional<std::string> ResolveProfilePath(std::string_view name, const std::string& folder);

struct LoadResult {
    LoadStatus status = LoadStatus::NoProfile;
    std::string path;         // the file read
    std::string currentUser;  // its base name, on Loaded
    int personNumber = -1;    // on Loaded
    std::string message;      // the text to show the user; empty when nothing is to be said

    bool loaded() const { return status == LoadStatus::Loaded; }
};

// Loads a profile into *rec. Only on Loaded is *rec replaced; every other outcome leaves it as
// it was, so the previous user stays loaded. A missing file is NoProfile without a message.
LoadResult LoadUser(std::string_view name, const std::string& folder, const PasswordPrompt& askPassword,
                    std::chrono::year_month_day today, TUserRec* rec);

inline constexpr std::string_view kBadPasswordCharactersMessage =
    "Your password may contain only letters, digits and punctuation, without blanks or accented "
    "letters; save has been cancelled.";

struct SaveResult {
    bool saved = false;
    std::string message;  // why not, for the user
};

// Writes the record to the profile file at path in one atomic replacement: the keys of the
// profile change, everything else in the file stays. A file that exists but cannot be read is
// not touched, and a failed write leaves the old file whole. A password with characters that
// scrambling cannot give back is refused before anything is written.
SaveResult SaveUser(const TUserRec& rec, const std::string& path);

}  // namespace zelko::profile
