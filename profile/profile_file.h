// The profile file's contents: reading a TUserRec from a profile's INI document with every
// default, the completion of older goal lists and the password check, and writing a TUserRec
// back into the document while keeping whatever else the file holds.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ini_file.h"
#include "profile/user_rec.h"

namespace zelko::profile {

// Sections of the profile file.
inline constexpr std::string_view kProfileSection = "profile";
inline constexpr std::string_view kGoalSection = "goal";
inline constexpr std::string_view kDietDetailsSection = "Diet Details";

inline constexpr std::string_view kNoPasswordMessage = "No Password entered; user's data cannot be viewed.";
inline constexpr std::string_view kWrongPasswordMessage =
    "The password you entered is not correct; user's data cannot be viewed.";

enum class LoadStatus {
    Loaded,
    NoProfile,         // no file to load (none in the folder, or it is gone): say nothing
    PasswordNotGiven,  // the password window was cancelled
    PasswordWrong,
    ReadError,         // the file exists but cannot be read
    BadName,           // the file's name carries no user number
};

// Asks the user for the password of a protected profile (the Enter Password window). Returns
// the typed text, or nothing when the window was cancelled.
using PasswordPrompt = std::function<std::optional<std::string>()>;

// Fills *rec from the document. The prompt is called only when the profile holds a password.
// On Loaded, *rec holds the whole profile (calorie target -1); otherwise *rec is unchanged and
// *message (when given) receives the text to show.
LoadStatus ReadProfile(const platform::IniFile& ini, const PasswordPrompt& askPassword,
                       std::chrono::year_month_day today, TUserRec* rec, std::string* message = nullptr);

// Writes the record into the document in the profile's key order. The section "Diet Details"
// is rebuilt from the used goal and value slots; the display entries are renumbered from 1
// and stale higher display keys removed. Other sections, keys and comments are kept. With a
// password, the weight and waist are stored only scrambled. The password must satisfy
// IsScramblable (see SaveUser).
void WriteProfile(const TUserRec& rec, platform::IniFile* ini);

// Replaces the section "Diet Details" with the used goal slots (name and active flag) and then
// the used value slots (name and number), each under its slot number, gaps kept.
void WriteDietDetails(const TUserRec& rec, platform::IniFile* ini);

// The short date text month/day/year without leading zeros: 3/7/2005.
std::string ShortDateText(std::chrono::year_month_day date);

}  // namespace zelko::profile
