// The new-user wizard's logic: its mode, the checks of its pages, the first free user number
// and the new profile file. The wizard window binds its fields to WizardAnswers and calls these.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelko::profile {

// "INIT" when the folder holds no "*._zk" file at all (the first start: the wizard cannot be
// cancelled), else "NEW".
enum class WizardMode { Init, New };
std::string_view WizardModeName(WizardMode mode);
WizardMode WizardModeFor(const std::string& folder);

inline constexpr int kWizardLastPage = 5;

// The wizard's fields, as typed or chosen.
struct WizardAnswers {
    std::string name;
    std::string sex;  // "Female" or "Male"; empty while none is chosen
    std::string height;
    std::string weight;
    std::string age;
    std::string waist;
    std::string target;  // optional
    int activity = 1;    // activity level index 0-4 (Level 2 is preselected); others count as 1
    int dietType = 0;    // the diet type's style 0-4 ("Calorie Counting" is preselected); others count as 0
};

// The number test of the wizard's fields: digits and at most one ".", which is the last or the
// second-to-last character (72, 72. and 72.5 pass; 72.55 fails), holding at least one digit and
// reading as a number a profile can hold ("." and "7.." fail).
bool PassesNumberTest(std::string_view text);

// A number field as the profile file holds it: one decimal ("180.0", "5.0", "72.5"); empty when
// the text is not a number.
std::string WizardNumberText(std::string_view text);

// The target weight as the profile file holds it: a whole number, halves rounded to the even
// neighbour (150.5 gives 150), since the profile reads the target as a whole number; empty when
// the text is empty or not a number.
std::string WizardTargetText(std::string_view text);

inline constexpr std::string_view kNameMessage = "Please enter a value for Your Name";
inline constexpr std::string_view kSexMessage = "Please enter either Male or Female for Sex";
inline constexpr std::string_view kAgeMessage = "Please enter a number for Age";
inline constexpr std::string_view kHeightMessage = "Please enter a number for Height (up to 1 decimal)";
inline constexpr std::string_view kWeightMessage = "Please enter a number value for Weight (up to 1 decimal)";
inline constexpr std::string_view kWaistMessage = "Please enter a number for Waist (up to 1 decimal)";
inline constexpr std::string_view kTargetMessage = "Please enter a number for Your target weight";

// The check of one page (0-5): the messages of every failing condition in the page's order,
// each followed by a line break, to be shown together in one box; empty when the page passes.
// A name of blanks only counts as empty.
std::string CheckWizardPage(int page, const WizardAnswers& answers);

// The first N from `from` to 999 whose "user" + N in three digits + "._zk" is not among the
// file names (compared without regard to case); nothing when all are taken.
std::optional<int> FirstFreeUserNumber(const std::vector<std::string>& fileNames, int from = 1);

// The profile file the wizard writes for the answers: section "profile" with the personal data
// and the diet type's summary kind, section "goal" with the target, exercise program 1 and the
// diet type's style, and section "Diet Details" with the default goals and values after the
// diet type's preset.
std::string NewUserText(const WizardAnswers& answers);

inline constexpr std::string_view kAllNumbersTakenMessage =
    "No more users can be added: all 999 user numbers are in use.";

enum class NewUserStatus {
    Created,
    InvalidAnswers,   // a page check fails; the message holds its texts
    AllNumbersTaken,  // nothing was written
    WriteFailed,      // nothing was left behind; the message says why
};

struct NewUserResult {
    NewUserStatus status = NewUserStatus::WriteFailed;
    std::string path;      // the file written
    std::string lastUser;  // its base name ("user002"): the value to store as "LastUser" and to load
    std::string message;   // for the user, when not Created

    bool created() const { return status == NewUserStatus::Created; }
};

// "Done": writes the new profile under the first free user number of the folder. The file is
// only ever created, never replaced: a number whose file appeared since the listing is passed
// over for the next. The caller then stores lastUser as "LastUser" and loads that user.
NewUserResult CreateNewUser(const std::string& folder, const WizardAnswers& answers);

}  // namespace zelko::profile
