// The new-user wizard's checks and the profile it writes.
#include "profile/new_user.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <set>

#include "platform/file_patterns.h"
#include "platform/ini_file.h"
#include "platform/text_case.h"
#include "profile/create_new_file.h"
#include "profile/diet_preset.h"
#include "profile/open_user.h"
#include "profile/profile_file.h"

namespace zelko::profile {
namespace {

// Digits with at most one "." and at least one digit, within what a single-precision profile
// value holds; nothing otherwise.
std::optional<double> PlainDecimal(std::string_view text) {
    // Signs, blanks and exponents are all rejected here, so from_chars below only ever sees plain
    // digits with an optional point.
    bool digit = false, point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The negated comparison also rejects NaN, and a text too large for a float ("1" followed by
    // 40 zeros) fails here even though a double could hold it.
    if (ec != std::errc() || end != text.data() + text.size() || !(value <= FLT_MAX)) return std::nullopt;
    return value;
}

// Values reaching here are at most FLT_MAX (39 integer digits), so with one decimal they fit the
// 64-byte buffer; any conversion error gives an empty text.
std::string Fixed(double value, int decimals) {
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// Only spaces and tabs count as blank, and an empty name is blank too.
bool IsBlankOnly(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// The name is built in lower case ("user002._zk") to match the lower-cased listing in
// FirstFreeUserNumber.
std::string CandidateName(int number) {
    return ProfileBaseName(number) + std::string(kProfileExtension);
}

}  // namespace

std::string_view WizardModeName(WizardMode mode) {
    return mode == WizardMode::Init ? "INIT" : "NEW";
}

WizardMode WizardModeFor(const std::string& folder) {
    return platform::ListMatchingFiles(folder, kProfilePattern).empty() ? WizardMode::Init : WizardMode::New;
}

// The point must be among the last two characters: "72.5" has its point at index 2 of 4, and 2 + 2
// >= 4 passes; "72.55" gives 4 < 5 and fails; "72." gives 4 >= 3 and passes.
bool PassesNumberTest(std::string_view text) {
    if (!PlainDecimal(text)) return false;
    const auto point = text.find('.');
    return point == std::string_view::npos || point + 2 >= text.size();
}

std::string WizardNumberText(std::string_view text) {
    const std::optional<double> value = PlainDecimal(text);
    return value ? Fixed(*value, 1) : std::string();
}

std::string WizardTargetText(std::string_view text) {
    const std::optional<double> value = PlainDecimal(text);
    // std::nearbyint follows the current rounding mode, by default to nearest with ties to even:
    // 150.5 gives "150", 151.5 gives "152".
    return value ? Fixed(std::nearbyint(*value), 0) : std::string();
}

// Pages 0, 3 and 5 have no checks and always pass; an empty target passes page 4 because it is
// optional.
std::string CheckWizardPage(int page, const WizardAnswers& a) {
    std::string messages;
    auto check = [&messages](bool fails, std::string_view message) {
        if (!fails) return;
        messages += message;
        messages += '\n';
    };
    switch (page) {
        case 1:
            check(IsBlankOnly(a.name), kNameMessage);
            check(a.sex != "Female" && a.sex != "Male", kSexMessage);
            check(!PassesNumberTest(a.age), kAgeMessage);
            check(!PassesNumberTest(a.height), kHeightMessage);
            check(!PassesNumberTest(a.weight), kWeightMessage);
            break;
        case 2:
            check(!PassesNumberTest(a.waist), kWaistMessage);
            break;
        case 4:
            check(!a.target.empty() && !PassesNumberTest(a.target), kTargetMessage);
            break;
        default:
            break;
    }
    return messages;
}

// The listing is lower-cased, so "User002._ZK" also blocks number 2; a start below 1 is raised to
// 1, and one above 999 finds nothing.
std::optional<int> FirstFreeUserNumber(const std::vector<std::string>& fileNames, int from) {
    std::set<std::string> taken;
    for (const std::string& name : fileNames) taken.insert(platform::ToLowerCp1252(name));
    for (int n = from < 1 ? 1 : from; n <= 999; ++n) {
        if (!taken.contains(CandidateName(n))) return n;
    }
    return std::nullopt;
}

std::string NewUserText(const WizardAnswers& a) {
    // Choices out of range count as the preselected ones.
    const WizardAnswers preselected;
    // An out-of-range activity falls back to the default-constructed answer's level 1.
    const int activity = a.activity >= 0 && a.activity <= 4 ? a.activity : preselected.activity;
    TUserRec plan;
    SetDefaultGoalsAndValues(plan);
    // The preselected style 0 is valid, so the second call always applies a preset when the chosen
    // type is rejected.
    if (!ApplyDietPreset(plan, a.dietType)) ApplyDietPreset(plan, preselected.dietType);

    platform::IniFile ini;
    auto put = [&ini](std::string_view section, std::string_view key, std::string_view value) {
        ini.writeString(section, key, value);
    };
    put(kProfileSection, "name", a.name);
    put(kProfileSection, "height", WizardNumberText(a.height));
    put(kProfileSection, "weight", WizardNumberText(a.weight));
    // Only the first letter is stored, "F" or "M"; an empty sex gives an empty value.
    put(kProfileSection, "sex", a.sex.substr(0, 1));
    put(kProfileSection, "age", WizardNumberText(a.age));
    put(kProfileSection, "waist", WizardNumberText(a.waist));
    put(kProfileSection, "wrist_or_hips", "");  // no page asks for it and nothing reads it
    put(kProfileSection, "activity", std::to_string(activity));
    put(kProfileSection, "summarytype", plan.summarytype);
    put(kGoalSection, "target", WizardTargetText(a.target));
    put(kGoalSection, "exercise", "1");
    put(kGoalSection, "style", std::to_string(plan.style));
    put(kGoalSection, "fat", "40");
    put(kGoalSection, "prot", "30");
    put(kGoalSection, "carb", "30");
    put(kGoalSection, "cal_low", "");
    put(kGoalSection, "cal_high", "");
    WriteDietDetails(plan, &ini);
    return ini.text();
}

NewUserResult CreateNewUser(const std::string& folder, const WizardAnswers& answers) {
    NewUserResult result;
    // Every page is checked, not just the current one, so all failing messages are gathered into
    // one text before anything touches the disk.
    for (int page = 0; page <= kWizardLastPage; ++page) result.message += CheckWizardPage(page, answers);
    if (!result.message.empty()) {
        result.status = NewUserStatus::InvalidAnswers;
        return result;
    }

    // The folder is listed and the text built once, before the loop; later attempts only skip
    // ahead within this listing.
    const std::vector<std::string> files = platform::ListMatchingFiles(folder, kProfilePattern);
    const std::string text = NewUserText(answers);
    // Each Exists outcome resumes the search at the next number, so a file created by another
    // program since the listing is passed over; when the search runs past 999 the loop ends with
    // AllNumbersTaken.
    for (std::optional<int> n = FirstFreeUserNumber(files); n; n = FirstFreeUserNumber(files, *n + 1)) {
        const std::string path = platform::JoinPath(folder, CandidateName(*n));
        const CreateResult created = CreateFileIfAbsent(path, text);
        if (created.outcome == CreateOutcome::Exists) continue;
        // A failed write stops at once instead of trying the next number, because a later number
        // would likely fail the same way.
        if (created.outcome == CreateOutcome::Failed) {
            result.status = NewUserStatus::WriteFailed;
            result.message = "The new user could not be saved; nothing was written. " + created.io.message;
            return result;
        }
        result.status = NewUserStatus::Created;
        result.path = path;
        result.lastUser = ProfileBaseName(*n);
        return result;
    }
    result.status = NewUserStatus::AllNumbersTaken;
    result.message = kAllNumbersTakenMessage;
    return result;
}

}  // namespace zelko::profile
