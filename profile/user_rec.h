// TUserRec, the loaded user's profile in memory: personal data, weight goal, diet plan
// switches and values, daily-log columns and graph settings. A plain record that windows copy
// whole and hand back. Its member defaults are the values a profile file without the matching
// keys loads with (the lists excepted: they start empty, see SetDefaultLists).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelko::profile {

inline constexpr int kGoalSlots = 25;
inline constexpr int kValueSlots = 25;
inline constexpr int kDisplaySlots = 60;

// A named daily-goal switch; an empty name is a free slot.
struct TGoalEntry {
    std::string name;
    std::uint8_t active = 0;
};

// A named diet value; an empty name is a free slot.
struct TValueEntry {
    std::string name;
    int value = 0;
};

struct TUserRec {
    std::string name;
    std::string password;            // plain text; empty = none
    std::string measure = "English";  // "English" or "Metric"
    std::string sex = "F";           // "M" or "F"
    float age = -1;                  // years; -1 = not given
    float height = 60;               // inches or centimetres
    float weight = 180;              // pounds or kilograms
    float waist = 45;                // inches or centimetres
    int activity = 2;                // 0-4
    std::string showdaytotals = "true";
    std::string summarytype = "basic";
    std::string dailymeals = "five";  // "two" ... "six"
    std::string menumode = "off";
    int lastmenu = 1;
    int lastday = 1;
    float target = 0;                // target weight, a whole number
    int gainlose = 0;                // 0 lose, 1 gain
    int weekly = 2;                  // index into the weekly-rate list of the units
    int style = 0;                   // diet type 0-4
    int exercise = 2;                // exercise program 0-3

    // Slot N of the profile's numbering is element N - 1.
    std::array<TGoalEntry, kGoalSlots> GoalList{};
    std::array<TValueEntry, kValueSlots> ValueList{};
    std::array<std::string, kDisplaySlots> DisplayList{};  // "field#width", empty = free

    std::array<int, 3> dailywidth{200, 45, 80};
    std::array<int, 4> exwidth{150, 60, 60, 90};
    std::array<int, 2> foodselwidth{220, 110};
    std::array<int, 2> recipewidth{100, 250};

    std::string gr_time = "Latest";
    std::string gr_period = "1 Month";
    std::string gr_date_from;        // month/day/year; the loader puts today here when empty
    std::string gr_date_to;
    std::string gr_type1 = "Daily Summary";
    std::string gr_data1 = "Vitamins / Minerals";
    std::string gr_style1 = "Line Graph";
    std::string gr_color1 = "Blue";
    std::string gr_graph2 = "No";
    std::string gr_type2 = "Detail:  Personal";
    std::string gr_data2 = "Weight";
    std::string gr_style2 = "Line Graph";
    std::string gr_color2 = "Red";

    int calorietarget = -1;          // daily calories; -1 until the calculation has run

    // Goal and value names are looked up without regard to case; the first slot of a name
    // counts. An empty name is never found.
    bool GetGoal(std::string_view goal) const;               // false when absent
    void SetGoal(std::string_view goal, bool active);        // nothing when absent
    bool GoalExists(std::string_view goal) const;
    int GetValue(std::string_view value) const;              // -1 when absent
    // Sets a value from typed text: rounded to an integer, unreadable text gives 0; nothing
    // when the name is absent.
    void SetValue(std::string_view value, std::string_view text);
    void SetValue(std::string_view value, int number);
    bool ValueExists(std::string_view value) const;

    // Put an entry in the first free slot; false, changing nothing, when every slot is used
    // or the name is empty.
    bool AddGoal(std::string_view goal, bool active);
    bool AddValue(std::string_view value, int number);
    bool AddDisplay(std::string_view column);

    void ClearGoalsAndValues();
    int DisplayCount() const;  // used display entries
};

// The 21 default goals and 19 default values of a profile without plan settings, in slots
// from 1 (the lists are cleared first).
void SetDefaultGoalsAndValues(TUserRec& rec);
// The 8 default daily-log columns (the display list is cleared first).
void SetDefaultDisplay(TUserRec& rec);

}  // namespace zelko::profile
