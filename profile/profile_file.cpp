// Reading and writing the profile's keys.
#include "profile/profile_file.h"

#include <cfloat>
#include <cmath>
#include <iterator>

#include "platform/text_case.h"
#include "diet/formats.h"
#include "diet/profile_choices.h"
#include "profile/number_text.h"
#include "profile/scramble.h"

namespace zelko::profile {

using diet::FormatSingle;
using diet::FormatWhole1;
using diet::FormatWhole2;
namespace {

using platform::EqualNoCase;
using platform::IniFile;
using platform::ToLowerCp1252;

constexpr std::string_view kProfile = kProfileSection;
constexpr std::string_view kGoal = kGoalSection;
constexpr std::string_view kDietDetails = kDietDetailsSection;
constexpr std::string_view kDisplay = "Display";
constexpr std::string_view kGraph = "Graph";
constexpr std::string_view kStoredSuffix = "xxx";  // closes the scrambled weight and waist

// An integer key whose value indexes a fixed list: out of range reads as the default.
int ReadChoice(const IniFile& ini, std::string_view section, std::string_view key, int def, int last) {
    // Any stored number below 0 or above `last` falls back to `def`. For example, activity 7 with
    // a last index of 4 reads as the default activity.
    const int v = ini.readStrictInt(section, key, def);
    return (v >= 0 && v <= last) ? v : def;
}

float ToSingle(double v) {
    // NaN, infinity and magnitudes beyond FLT_MAX become 0 rather than being narrowed, so 1e40
    // reads as 0.0f.
    return (std::isfinite(v) && std::fabs(v) <= FLT_MAX) ? static_cast<float>(v) : 0.0f;
}

// The weight or waist kept scrambled: the number before the closing "xxx".
float ScrambledNumber(const IniFile& ini, std::string_view key, std::string_view password) {
    // The key is the decoded password itself, so it must be the same text that WriteProfile used
    // when it scrambled var1 and var2.
    std::string plain = UnscrambleText(ini.readString(kProfile, key, ""), password);
    // This drops as many trailing characters as the suffix has, without looking at what they are.
    // A text shorter than the suffix becomes empty before it is converted.
    plain.resize(plain.size() >= kStoredSuffix.size() ? plain.size() - kStoredSuffix.size() : 0);
    return ToSingle(StoredNumber(plain));
}

// Moves the entries from slot `at` on up by one, into the first free slot behind them (the
// last slot's entry falls off only when none is free), and puts the entry at `at`.
template <typename Entry, std::size_t N>
void InsertAt(std::array<Entry, N>& list, std::size_t at, Entry entry) {
    // The scan stops at the last slot whether or not that slot is empty. For example, with N = 5,
    // at = 1, slots 1 and 2 filled and slot 3 empty, free is 3; slot 2 moves to 3, slot 1 moves to
    // 2, and the entry lands in 1.
    std::size_t free = at;
    while (free < N - 1 && !list[free].name.empty()) ++free;
    for (std::size_t i = free; i > at; --i) list[i] = std::move(list[i - 1]);
    list[at] = std::move(entry);
}

template <typename Entry, std::size_t N>
void RemoveNamed(std::array<Entry, N>& list, std::string_view name, Entry* removed) {
    // The name match ignores case, and only the first matching slot is emptied. When nothing
    // matches, *removed keeps whatever the caller put there.
    for (auto& entry : list) {
        if (!entry.name.empty() && EqualNoCase(entry.name, name)) {
            *removed = std::move(entry);
            entry = {};
            return;
        }
    }
}

// Goals and values that later versions added, the rules that keep the exclusive switches
// consistent, and the move of older layouts (without "fiber" in goal slot 9) to the current one.
void CompleteGoalsAndValues(TUserRec& rec) {
    // A goal that already exists skips its values too, so a missing value of an existing goal is
    // not added here. Values are added only under names not yet present.
    auto addGoal = [&rec](const char* goal, bool active, std::initializer_list<TValueEntry> values) {
        if (rec.GoalExists(goal)) return;
        rec.AddGoal(goal, active);
        for (const auto& v : values) {
            if (!rec.ValueExists(v.name)) rec.AddValue(v.name, v.value);
        }
    };
    addGoal("calzelk", true, {});
    addGoal("caloveride", false, {{"caloverideval", 1800}});
    addGoal("usrda", false, {});
    addGoal("cholesterol", false, {{"cholvalue", 300}});
    addGoal("points", false, {});
    addGoal("pointsnorm", true, {});
    addGoal("points100", false, {});
    addGoal("pointsmanual", false, {{"pointsvalue", 24}});
    addGoal("gramdiet", false, {{"gramfat", 60}, {"gramcarb", 180}, {"gramprot", 135}});

    // Exactly one of the two calorie switches must be on. Both on or both off resets the pair to
    // calzelk alone.
    if (rec.GetGoal("calzelk") == rec.GetGoal("caloveride")) {
        rec.SetGoal("calzelk", true);
        rec.SetGoal("caloveride", false);
    }
    const bool norm = rec.GetGoal("pointsnorm"), hundred = rec.GetGoal("points100"),
               manual = rec.GetGoal("pointsmanual");
    // If all three points switches are equal (all on or all off), they become pointsnorm alone.
    if (norm == hundred && hundred == manual) {
        rec.SetGoal("pointsnorm", true);
        rec.SetGoal("points100", false);
        rec.SetGoal("pointsmanual", false);
    }

    // Older layout: "fiber" goes into goal slot 9 and value slot 14, and what stood there and
    // behind moves up one slot, so no goal or value of the old file is lost.
    constexpr std::size_t kFiberGoalSlot = 8, kFiberValueSlot = 13;
    // This runs only when slot 8 does not already hold fiber, so a file already in the current
    // layout is left as it is.
    if (!EqualNoCase(rec.GoalList[kFiberGoalSlot].name, "fiber")) {
        // This entry survives only if RemoveNamed finds no fiber elsewhere. Otherwise the old
        // entry, with its own active flag, replaces it.
        TGoalEntry fiber{"fiber", 1};
        RemoveNamed(rec.GoalList, "fiber", &fiber);
        InsertAt(rec.GoalList, kFiberGoalSlot, std::move(fiber));
        // The fiber value is added only during this move and only when no value of that name
        // exists, with a number of 25.
        if (!rec.ValueExists("fiber")) InsertAt(rec.ValueList, kFiberValueSlot, TValueEntry{"fiber", 25});
    }
}

void ReadGoalsAndValues(const IniFile& ini, TUserRec& rec) {
    // Clearing first means nothing from a previously loaded profile can mix into the slots read
    // here.
    rec.ClearGoalsAndValues();
    // A file with no goal_1 key is treated as having no goal list at all, even if higher slots
    // exist.
    if (!ini.hasKey(kDietDetails, "goal_1")) {
        SetDefaultGoalsAndValues(rec);
    } else {
        for (int n = 1; n <= kGoalSlots; ++n) {
            const std::string slot = std::to_string(n);
            const std::string goal = ini.readString(kDietDetails, "goal_" + slot, "");
            // Empty and duplicate goal names are skipped. A goal counts as active only when its
            // flag reads Y, in either case; a missing flag counts as N.
            if (!goal.empty() && !rec.GoalExists(goal)) {
                rec.AddGoal(goal, EqualNoCase(ini.readString(kDietDetails, "goal_" + slot + "active", "N"), "Y"));
            }
            const std::string value = ini.readString(kDietDetails, "val_" + slot, "");
            // Values are added without a duplicate check, and a missing or unreadable number
            // becomes 0.
            if (!value.empty()) rec.AddValue(value, ini.readStrictInt(kDietDetails, "val_" + slot + "number", 0));
        }
    }
    // This runs after the defaults as well as after a read list, so both paths end with the added
    // goals and the fiber slot.
    CompleteGoalsAndValues(rec);
}

void ReadDisplay(const IniFile& ini, TUserRec& rec) {
    // The display list is emptied first so that only the disp_ keys read now are shown.
    rec.DisplayList.fill({});
    for (int n = 1; n <= kDisplaySlots; ++n) {
        rec.AddDisplay(ini.readString(kDisplay, "disp_" + std::to_string(n), ""));
    }
    // If fewer than two columns are read, the whole display list is replaced by the defaults.
    if (rec.DisplayCount() < 2) SetDefaultDisplay(rec);

    // A default-built record supplies the fallback for every width, so a missing key keeps the
    // standard column width.
    const TUserRec defaults;
    auto width = [&ini](const char* key, int def) { return ini.readStrictInt(kDisplay, key, def); };
    rec.dailywidth = {width("dailywidth_1", defaults.dailywidth[0]), width("dailywidth_2", defaults.dailywidth[1]),
                      width("dailywidth_3", defaults.dailywidth[2])};
    rec.exwidth = {width("exwidth_1", defaults.exwidth[0]), width("exwidth_2", defaults.exwidth[1]),
                   width("exwidth_3", defaults.exwidth[2]), width("exwidth_4", defaults.exwidth[3])};
    // The food-selector and recipe columns must stay wide enough to be grabbed again.
    auto atLeast10 = [](int w) { return w < 10 ? 10 : w; };
    // A stored width of 4 reads as 10, while a width of 120 is kept.
    rec.foodselwidth = {atLeast10(width("foodselwidth_1", defaults.foodselwidth[0])),
                        atLeast10(width("foodselwidth_2", defaults.foodselwidth[1]))};
    rec.recipewidth = {atLeast10(width("recipewidth_1", defaults.recipewidth[0])),
                       atLeast10(width("recipewidth_2", defaults.recipewidth[1]))};
}

void ReadGraph(const IniFile& ini, std::chrono::year_month_day today, TUserRec& rec) {
    const TUserRec d;
    const std::string todayText = ShortDateText(today);
    auto text = [&ini](const char* key, const std::string& def) { return ini.readString(kGraph, key, def); };
    rec.gr_time = text("gr_time", d.gr_time);
    rec.gr_period = text("gr_period", d.gr_period);
    rec.gr_date_from = text("gr_date_from", todayText);
    rec.gr_date_to = text("gr_date_to", todayText);
    // A key that is present but empty would otherwise bypass the default, so empty dates also
    // become today's short date text.
    if (rec.gr_date_from.empty()) rec.gr_date_from = todayText;
    if (rec.gr_date_to.empty()) rec.gr_date_to = todayText;
    rec.gr_type1 = text("gr_type1", d.gr_type1);
    rec.gr_data1 = text("gr_data1", d.gr_data1);
    rec.gr_style1 = text("gr_style1", d.gr_style1);
    rec.gr_color1 = text("gr_color1", d.gr_color1);
    rec.gr_graph2 = text("gr_graph2", d.gr_graph2);
    rec.gr_type2 = text("gr_type2", d.gr_type2);
    rec.gr_data2 = text("gr_data2", d.gr_data2);
    rec.gr_style2 = text("gr_style2", d.gr_style2);
    rec.gr_color2 = text("gr_color2", d.gr_color2);
}

}  // namespace

std::string ShortDateText(std::chrono::year_month_day date) {
    // to_string writes no leading zeros, which gives month, day and year in that order with single
    // digits where they occur.
    return std::to_string(static_cast<unsigned>(date.month())) + "/" + std::to_string(static_cast<unsigned>(date.day())) +
           "/" + std::to_string(static_cast<int>(date.year()));
}

LoadStatus ReadProfile(const IniFile& ini, const PasswordPrompt& askPassword, std::chrono::year_month_day today,
                       TUserRec* out, std::string* message) {
    // The message is written only when the caller passed somewhere to put it. The status is
    // returned unchanged so that each failure is a single return.
    auto fail = [message](LoadStatus status, std::string_view text) {
        if (message) *message = text;
        return status;
    };
    // The record is built locally and moved into *out only at the end, so an early return leaves
    // the caller's record untouched.
    TUserRec rec;
    const TUserRec d;

    const std::string stored = ini.readString(kProfile, "password", "");
    // With no stored password, the plain weight and waist keys are used and the prompt is never
    // called.
    if (stored.empty()) {
        rec.weight = ini.readStrictFloat(kProfile, "weight", d.weight);
        rec.waist = ini.readStrictFloat(kProfile, "waist", d.waist);
    } else {
        // An empty prompt function is treated the same as a cancelled window.
        const std::optional<std::string> typed = askPassword ? askPassword() : std::nullopt;
        if (!typed) return fail(LoadStatus::PasswordNotGiven, kNoPasswordMessage);
        const std::string plain = UnscrambleText(stored, kPasswordKey);
        // Both sides are lowercased, so the password check ignores letter case.
        if (ToLowerCp1252(plain) != ToLowerCp1252(*typed)) return fail(LoadStatus::PasswordWrong, kWrongPasswordMessage);
        // The decoded stored text, not the typed one, is kept and used as the key. A password
        // typed in a different case therefore still unscrambles var1 and var2 correctly.
        rec.password = plain;
        rec.weight = ScrambledNumber(ini, "var1", plain);
        rec.waist = ScrambledNumber(ini, "var2", plain);
    }

    rec.name = ini.readString(kProfile, "name", "");
    rec.measure = ini.readString(kProfile, "measure", d.measure);
    // A present but empty measure key would bypass the default, so it is replaced here.
    if (rec.measure.empty()) rec.measure = d.measure;
    rec.age = ini.readStrictFloat(kProfile, "age", d.age);
    rec.height = ini.readStrictFloat(kProfile, "height", d.height);
    // Only an exact uppercase M reads as male. Any other text, including m, becomes F.
    rec.sex = ini.readString(kProfile, "sex", d.sex) == "M" ? "M" : "F";
    rec.activity = ReadChoice(ini, kProfile, "activity", d.activity, 4);
    rec.showdaytotals = ini.readString(kProfile, "showdaytotals", d.showdaytotals);
    rec.summarytype = ini.readString(kProfile, "summarytype", d.summarytype);
    // Lowercasing before the check lets Three match three. Any word outside two to six reverts to
    // the default.
    rec.dailymeals = ToLowerCp1252(ini.readString(kProfile, "dailymeals", d.dailymeals));
    const bool knownMeals = rec.dailymeals == "two" || rec.dailymeals == "three" || rec.dailymeals == "four" ||
                            rec.dailymeals == "five" || rec.dailymeals == "six";
    if (!knownMeals) rec.dailymeals = d.dailymeals;
    rec.menumode = ToLowerCp1252(ini.readString(kProfile, "menumode", d.menumode));
    rec.lastmenu = ini.readStrictInt(kProfile, "lastmenu", d.lastmenu);
    rec.lastday = ini.readStrictInt(kProfile, "lastday", d.lastday);

    rec.target = static_cast<float>(ini.readStrictInt(kGoal, "target", 0));
    rec.exercise = ReadChoice(ini, kGoal, "exercise", d.exercise, 3);
    rec.style = ReadChoice(ini, kGoal, "style", d.style, 4);
    rec.gainlose = ReadChoice(ini, kGoal, "gainlose", d.gainlose, 1);
    // The weekly-rate list is longer in metric units (24 items) than in English ones (14).
    const int lastWeekly = int(diet::WeeklyRateItems(diet::UnitsOfMeasure(rec.measure)).size()) - 1;
    // This depends on rec.measure, which was read above, so measure must be read before weekly.
    rec.weekly = ReadChoice(ini, kGoal, "weekly", d.weekly, lastWeekly);
    rec.calorietarget = -1;

    // The order matters: ReadGoalsAndValues and ReadDisplay clear their own lists first, and all
    // three fill rec before it is published.
    ReadGoalsAndValues(ini, rec);
    ReadDisplay(ini, rec);
    ReadGraph(ini, today, rec);

    *out = std::move(rec);
    return LoadStatus::Loaded;
}

void WriteDietDetails(const TUserRec& rec, IniFile* ini) {
    // The section is erased first, so a slot emptied since loading leaves no stale goal_ or val_
    // keys behind.
    ini->eraseSection(kDietDetails);
    for (int n = 1; n <= kGoalSlots; ++n) {
        const TGoalEntry& goal = rec.GoalList[static_cast<std::size_t>(n - 1)];
        // Keys use the slot's own number. If goal slot 3 is empty, no goal_3 keys are written, but
        // goal_4 still appears under 4.
        if (goal.name.empty()) continue;
        ini->writeString(kDietDetails, "goal_" + std::to_string(n), goal.name);
        ini->writeString(kDietDetails, "goal_" + std::to_string(n) + "active", goal.active ? "Y" : "N");
    }
    for (int n = 1; n <= kValueSlots; ++n) {
        const TValueEntry& value = rec.ValueList[static_cast<std::size_t>(n - 1)];
        if (value.name.empty()) continue;
        ini->writeString(kDietDetails, "val_" + std::to_string(n), value.name);
        ini->writeString(kDietDetails, "val_" + std::to_string(n) + "number", std::to_string(value.value));
    }
}

void WriteProfile(const TUserRec& rec, IniFile* ini) {
    auto put = [ini](std::string_view section, std::string_view key, std::string_view value) {
        ini->writeString(section, key, value);
    };
    auto putInt = [&put](std::string_view section, std::string_view key, int value) {
        put(section, key, std::to_string(value));
    };

    put(kProfile, "name", rec.name);
    // With a password, weight and waist hold -1, and the real numbers are stored only in var1 and
    // var2. These are scrambled under the password and closed by the suffix that ScrambledNumber
    // strips.
    if (!rec.password.empty()) {
        // The password itself is scrambled with the fixed key, which is what ReadProfile
        // unscrambles before comparing.
        put(kProfile, "password", ScrambleText(rec.password, kPasswordKey));
        put(kProfile, "weight", "-1");
        put(kProfile, "waist", "-1");
        put(kProfile, "var1", ScrambleText(FormatWhole1(rec.weight) + std::string(kStoredSuffix), rec.password));
        // Two decimals, as the waist is shown, so a quarter inch survives the round trip.
        put(kProfile, "var2", ScrambleText(FormatWhole2(rec.waist) + std::string(kStoredSuffix), rec.password));
    } else {
        // Writing an empty password makes ReadProfile take its plain branch on the next load.
        put(kProfile, "password", "");
        put(kProfile, "weight", FormatSingle(rec.weight));
        put(kProfile, "waist", FormatSingle(rec.waist));
        // Copies scrambled under a removed password mean nothing any more.
        ini->eraseKey(kProfile, "var1");
        ini->eraseKey(kProfile, "var2");
    }
    put(kProfile, "age", FormatSingle(rec.age));
    put(kProfile, "height", FormatSingle(rec.height));
    put(kProfile, "sex", rec.sex);
    put(kProfile, "measure", rec.measure);
    putInt(kProfile, "activity", rec.activity);
    put(kProfile, "showdaytotals", rec.showdaytotals);
    put(kProfile, "summarytype", rec.summarytype);
    put(kProfile, "dailymeals", rec.dailymeals);
    put(kProfile, "menumode", rec.menumode);
    putInt(kProfile, "lastmenu", rec.lastmenu);
    putInt(kProfile, "lastday", rec.lastday);

    put(kGoal, "target", FormatSingle(rec.target));
    putInt(kGoal, "exercise", rec.exercise);
    putInt(kGoal, "style", rec.style);
    putInt(kGoal, "gainlose", rec.gainlose);
    putInt(kGoal, "weekly", rec.weekly);

    WriteDietDetails(rec, ini);

    // Display columns are renumbered without gaps. Columns in slots 1 and 3 become disp_1 and
    // disp_2.
    int written = 0;
    for (const std::string& column : rec.DisplayList) {
        if (!column.empty()) put(kDisplay, "disp_" + std::to_string(++written), column);
    }
    // Keys above the last column written are removed, so a shorter list does not pick up stale
    // columns on the next read.
    for (int n = written + 1; n <= kDisplaySlots; ++n) ini->eraseKey(kDisplay, "disp_" + std::to_string(n));
    putInt(kDisplay, "dailywidth_1", rec.dailywidth[0]);
    putInt(kDisplay, "dailywidth_2", rec.dailywidth[1]);
    putInt(kDisplay, "dailywidth_3", rec.dailywidth[2]);
    putInt(kDisplay, "exwidth_1", rec.exwidth[0]);
    putInt(kDisplay, "exwidth_2", rec.exwidth[1]);
    putInt(kDisplay, "exwidth_3", rec.exwidth[2]);
    putInt(kDisplay, "exwidth_4", rec.exwidth[3]);
    putInt(kDisplay, "foodselwidth_1", rec.foodselwidth[0]);
    putInt(kDisplay, "foodselwidth_2", rec.foodselwidth[1]);
    putInt(kDisplay, "recipewidth_1", rec.recipewidth[0]);
    putInt(kDisplay, "recipewidth_2", rec.recipewidth[1]);

    put(kGraph, "gr_time", rec.gr_time);
    put(kGraph, "gr_period", rec.gr_period);
    put(kGraph, "gr_date_from", rec.gr_date_from);
    put(kGraph, "gr_date_to", rec.gr_date_to);
    put(kGraph, "gr_type1", rec.gr_type1);
    put(kGraph, "gr_data1", rec.gr_data1);
    put(kGraph, "gr_style1", rec.gr_style1);
    put(kGraph, "gr_color1", rec.gr_color1);
    put(kGraph, "gr_graph2", rec.gr_graph2);
    put(kGraph, "gr_type2", rec.gr_type2);
    put(kGraph, "gr_data2", rec.gr_data2);
    put(kGraph, "gr_style2", rec.gr_style2);
    put(kGraph, "gr_color2", rec.gr_color2);
}

}  // namespace zelko::profile
