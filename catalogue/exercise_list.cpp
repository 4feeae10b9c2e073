// The exercise list.
#include "catalogue/exercise_list.h"

#include <algorithm>
#include <cmath>

#include "catalogue/field_fit.h"
#include "catalogue/food_catalogue.h"
#include "catalogue/food_numbers.h"
#include "datasets/UTzFDS.h"

namespace zelko::catalogue {
namespace {

// The tag is selected before each scan and lookup, so records come in ex_id order and the counter
// row, with ex_id 0, is found by its number key.
constexpr int kTagEX1 = 1;  // Str(ex_id, 10)
// This is the lowest number a favourite can get. The counter row is created holding it, and
// AddFavoriteExercises raises any counter below it.
constexpr long kFirstFavoriteNumber = 10;
// Kilogram weights are converted to pounds with this factor before scaling.
constexpr double kPoundsPerKilogram = 2.2046;
// The basic figures are per hour at this weight. It also replaces a weight that is zero, negative
// or NaN, which leaves every figure unchanged.
constexpr double kReferencePounds = 150;

// On an all-space string, find_first_not_of gives npos, so the min with size erases everything.
// The second erase then gets npos + 1, which is 0, and leaves the empty string as it is.
std::string Trimmed(std::string s) {
    s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Shows deleted records as absent for as long as it lives.
class DeletedHidden {
  public:
    // The previous setting is kept so that the destructor restores it on every return path,
    // including the early returns of the functions that use this.
    explicit DeletedHidden(datasets::TTzDbf& table) : m_table(table), m_was(table.HideDeletedRecs) {
        table.HideDeletedRecs = true;
    }
    ~DeletedHidden() { m_table.HideDeletedRecs = m_was; }
    DeletedHidden(const DeletedHidden&) = delete;
    DeletedHidden& operator=(const DeletedHidden&) = delete;

  private:
    datasets::TTzDbf& m_table;
    bool m_was;
};

// Scans every visible record in the current order and leaves the table at its end. The counter's
// ex_id of 0 never raises the result, and an empty table gives 0.
long HighestFavoriteNumber(datasets::TTzDbf& table) {
    long highest = 0;
    for (table.GoTop(); !table.dEOF(); table.Skip(1))
        highest = std::max<long>(highest, table.GetLongField("ex_id"));
    return highest;
}

// The new row's calories field holds the next number to hand out. When the append lock is refused,
// nothing is written and the result is false.
bool AppendCounter(datasets::TTzDbf& table) {
    if (!table.ALock()) return false;
    table.ClearRecord();
    table.SetLongField("ex_id", 0);
    table.SetLongField("calories", kFirstFavoriteNumber);
    table.AppendRec();
    table.UnLock();
    return true;
}

}  // namespace

const std::array<BasicExercise, 50> kBasicExercises = {{
    {"Aerobics (low impact)", 580},
    {"Aerobics (high intensity)", 690},
    {"Basketball", 550},
    {"Bicycling (6 mph)", 240},
    {"Bicycling (8 mph)", 310},
    {"Bicycling (10 mph)", 360},
    {"Bicycling (12 mph)", 410},
    {"Bicycling (15 mph)", 530},
    {"Bicycling (20 mph)", 740},
    {"Bowling", 240},
    {"Dancing (slow)", 200},
    {"Dancing (fast)", 420},
    {"Football", 525},
    {"Hiking (low intensity)", 250},
    {"Hiking (high intensity)", 400},
    {"Hockey", 580},
    {"Ice Skating", 500},
    {"Jumping Rope", 150},
    {"Racquetball", 540},
    {"Running (5 mph)", 700},
    {"Running (5 1/2 mph)", 740},
    {"Running (6 mph)", 820},
    {"Running (6 1/2 mph)", 880},
    {"Running (7 mph)", 920},
    {"Running (7 1/2 mph)", 960},
    {"Running (8 mph)", 1000},
    {"Running (9 mph)", 1140},
    {"Running (10 mph)", 1280},
    {"Scuba Diving", 500},
    {"Skiing (Cross-Country, leisurely)", 600},
    {"Skiing (Cross-Country, competitive)", 1200},
    {"Skiing (Downhill)", 400},
    {"Snow Shoeing", 580},
    {"Soccer", 550},
    {"Stairmaster", 600},
    {"Step Aerobics", 500},
    {"Swimming (25 yds/min)", 275},
    {"Swimming (50 yds/min)", 500},
    {"Tennis", 420},
    {"Volleyball", 250},
    {"Walking (2 mph)", 240},
    {"Walking (2 1/2 mph)", 280},
    {"Walking (3 mph)", 320},
    {"Walking (3 1/2 mph)", 360},
    {"Walking (4 mph)", 400},
    {"Walking (4 1/2 mph)", 440},
    {"Weight Training (low intensity)", 210},
    {"Weight Training (medium intensity)", 300},
    {"Weight Training (high intensity)", 450},
    {"Yoga", 286},
}};

std::vector<Exercise> BasicExerciseList(double weight, bool metric) {
    double pounds = metric ? weight * kPoundsPerKilogram : weight;
    // The negated comparison also catches NaN.
    if (!(pounds > 0)) pounds = kReferencePounds;
    std::vector<Exercise> list;
    list.reserve(kBasicExercises.size());
    for (const BasicExercise& e : kBasicExercises) {
        // Example: 70 kg with metric set is 154.322 pounds, so Basketball gives 550 × 154.322 ÷
        // 150 = 565.85, which rounds to 566.
        list.push_back(
            {std::string(e.activity), int(std::nearbyint(e.calories * pounds / kReferencePounds))});
    }
    return list;
}

std::vector<FavoriteExercise> LoadFavoriteExercises(datasets::TTzDbf& table) {
    std::vector<FavoriteExercise> list;
    DeletedHidden hidden(table);
    table.SetOrderTo(kTagEX1);
    for (table.GoTop(); !table.dEOF(); table.Skip(1)) {
        const long id = table.GetLongField("ex_id");
        // This skips the counter row and any number of 0 or below.
        if (id > 0)
            list.push_back({id, Trimmed(table.GetCField("activity")), table.GetLongField("calories")});
    }
    return list;
}

std::optional<long> AddFavoriteExercises(datasets::TTzDbf& table, std::span<const Exercise> exercises) {
    if (exercises.empty()) return std::nullopt;
    DeletedHidden hidden(table);
    table.SetOrderTo(kTagEX1);
    // When the counter is missing it is created, then looked up again so that the table stands on
    // it.
    if (!table.FindExact(NumberKey(0))) {
        if (!AppendCounter(table) || !table.FindExact(NumberKey(0))) return std::nullopt;
    }
    // The record number is kept because the scan for the highest number moves the table off the
    // counter.
    const int counter = table.recNo();
    if (!table.RLock()) return std::nullopt;
    const long highest = HighestFavoriteNumber(table);
    table.Go(counter);  // the counter as it is now that it is ours
    long first = table.GetLongField("calories");
    // Example: a counter of 12 with favourites numbered up to 15 gives 16. A counter of 5 in an
    // empty table gives 10.
    if (first < kFirstFavoriteNumber || first <= highest) first = std::max(kFirstFavoriteNumber, highest + 1);
    // Example: first 16 with three exercises uses 16, 17 and 18, and 19 goes back into the
    // counter.
    const long next = first + long(exercises.size());
    // When next would not fit the counter's field, the lock is released with nothing written.
    if (!FitsField(double(next), RangeOfField(table, "calories"))) {
        table.UnLock();
        return std::nullopt;
    }
    table.SetLongField("calories", std::int32_t(next));
    table.ReplaceRec();
    table.UnLock();

    const FieldRange calories = RangeOfField(table, "calories");
    long number = first;
    for (const Exercise& e : exercises) {
        // A refused append lock ends the loop. The numbers reserved for the remaining exercises
        // stay unused, and first is still returned.
        if (!table.ALock()) break;
        table.ClearRecord();
        table.SetLongField("ex_id", std::int32_t(number++));
        table.SetCField("activity", e.activity);
        // Each exercise's calories are held within what the field takes.
        table.SetLongField("calories", std::int32_t(FittedToField(e.calories, calories)));
        table.AppendRec();
        table.UnLock();
    }
    return first;
}

std::string DeleteExerciseQuestion(std::string_view activity) {
    return "Delete: " + std::string(activity);
}

bool DeleteFavoriteExercise(datasets::TTzDbf& table, long id) {
    // Refusing numbers of 0 or below keeps the counter row out of reach.
    if (id <= 0) return false;
    DeletedHidden hidden(table);
    return DeleteFoodRow(table, id);
}

std::size_t ExerciseGridRow(std::span<const std::string> activities) {
    // Example: {"Yoga", "  "} gives 1, the blank row, and {"Yoga"} gives 1 as well, a new row. An
    // empty list gives 0.
    if (!activities.empty() && Trimmed(activities.back()).empty()) return activities.size() - 1;
    return activities.size();
}

}  // namespace zelko::catalogue
