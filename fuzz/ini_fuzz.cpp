// Fuzzes the INI reader and the profile on top of it: any bytes, taken as a profile file, give
// a user-list name and either a loaded profile or a refused password, never a crash; a loaded
// profile written back and read again keeps its values. The same bytes as a typed name go
// into a new user's profile and read back exactly (line breaks and NULs as blanks) without
// adding keys; as a typed number they pass the wizard's number test only when they format
// to one decimal.
// Input: byte 0 is the length of the password typed at the prompt (taken from the end of the
// data; 255 cancels the prompt); the rest is the file, the name and the number.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ini_file.h"
#include "profile/new_user.h"
#include "profile/open_user.h"
#include "profile/profile_file.h"
#include "profile/scramble.h"

using namespace zelko;
using namespace zelko::profile;

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

constexpr std::chrono::year_month_day kToday{std::chrono::year{2005}, std::chrono::month{3},
                                             std::chrono::day{7}};

bool Storable(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

int Number(const TGoalEntry& goal) {
    return goal.active;
}
int Number(const TValueEntry& value) {
    return value.value;
}

// The used slots in order, or nothing when a name holds what a file line cannot.
template <typename Entry, std::size_t N>
std::optional<std::vector<std::pair<std::string, int>>> Packed(const std::array<Entry, N>& list) {
    std::vector<std::pair<std::string, int>> used;
    for (const Entry& e : list) {
        if (!Storable(e.name)) return std::nullopt;
        if (!e.name.empty()) used.emplace_back(e.name, Number(e));
    }
    return used;
}

void CheckProfile(const platform::IniFile& ini, const PasswordPrompt& prompt) {
    (void)UserListName(ini);
    TUserRec rec;
    if (ReadProfile(ini, prompt, kToday, &rec) != LoadStatus::Loaded) return;
    if (!IsScramblable(rec.password)) return;

    platform::IniFile again = ini;
    WriteProfile(rec, &again);
    TUserRec back;
    const std::string password = rec.password;
    const LoadStatus status = ReadProfile(
        platform::IniFile::Parse(again.text()), [&password] { return std::optional<std::string>(password); },
        kToday, &back);
    Check(status == LoadStatus::Loaded);
    if (Storable(rec.name)) Check(back.name == rec.name);
    if (rec.password.empty()) {
        Check(back.weight == rec.weight && back.waist == rec.waist);
    }
    Check(back.age == rec.age && back.height == rec.height && back.sex == rec.sex);
    Check(back.activity == rec.activity && back.style == rec.style && back.exercise == rec.exercise);
    Check(back.gainlose == rec.gainlose && back.weekly == rec.weekly);
    Check(back.dailymeals == rec.dailymeals);
    // Slots are written with their gaps and read back packed, so compare the used slots in order.
    if (const auto goals = Packed(rec.GoalList)) Check(Packed(back.GoalList) == goals);
    if (const auto values = Packed(rec.ValueList)) Check(Packed(back.ValueList) == values);
}

void CheckTypedName(std::string_view name) {
    WizardAnswers a;
    a.name = std::string(name);
    a.sex = "Female";
    a.height = a.weight = a.age = a.waist = "60";
    const platform::IniFile ini = platform::IniFile::Parse(NewUserText(a));
    std::string expected(name);
    for (char& c : expected) {
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    }
    Check(ini.readString(kProfileSection, "name", "?") == expected);
    Check(ini.keyNames(kProfileSection).size() == 9);
    Check(ini.readString(kProfileSection, "weight", "") == "60.0");
}

void CheckNumber(std::string_view text) {
    const std::string number = WizardNumberText(text);
    if (PassesNumberTest(text)) {
        Check(number.size() >= 3 && number[number.size() - 2] == '.');
        Check(!WizardTargetText(text).empty());
    }
    if (number.empty()) Check(!PassesNumberTest(text) && WizardTargetText(text).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t typedLength = data[0] == 255 ? 0 : std::min<std::size_t>(data[0], bytes.size());
    const std::string typed(bytes.substr(bytes.size() - typedLength));
    const PasswordPrompt prompt = [&]() -> std::optional<std::string> {
        if (data[0] == 255) return std::nullopt;
        return typed;
    };

    CheckProfile(platform::IniFile::Parse(bytes), prompt);
    if (bytes.size() <= 4096) CheckTypedName(bytes);
    if (bytes.size() <= 64) CheckNumber(bytes);
    return 0;
}
