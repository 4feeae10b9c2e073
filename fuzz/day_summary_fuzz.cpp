// Fuzzes the day's recalculation with any numbers a damaged diary row or profile could hold:
// totals, meter, goal checks, goal box, summary picture and the goal window's checks must
// finish without undefined behaviour and never show "nan" or "inf".
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/nutrient_names.h"
#include "diary/day_recalc.h"
#include "diet/goal_form.h"

using namespace zelko;

namespace {

// Traps so the fuzzer records a crash whenever a property fails.
void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// Fails on any occurrence of either substring anywhere in the text.
void CheckText(std::string_view text) {
    Check(text.find("nan") == std::string_view::npos && text.find("inf") == std::string_view::npos);
}

// Reads the input front to back; past its end every read gives zeros.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;

    // Copies at most sizeof(T) bytes. Once the input runs short, the bytes that were not copied
    // keep the zero from value{}, and past the end the value is 0.
    template <typename T>
    T Next() {
        T value{};
        const std::size_t n = std::min(sizeof value, size);
        std::memcpy(&value, data, n);
        data += n;
        size -= n;
        return value;
    }
    std::string Text() {
        // The length byte modulo 12, clamped to what is left, gives 0 to 11 characters. Past the
        // end of the input the length is 0.
        const std::size_t n = std::min<std::size_t>(Next<std::uint8_t>() % 12, size);
        std::string text(reinterpret_cast<const char*>(data), n);
        data += n;
        size -= n;
        return text;
    }
};

constexpr const char* kGoals[] = {
    "calbased", "calin",   "calbreak",   "calmeals",    "satfat", "fiber",      "usrda",        "sodium",
    "exercise", "calzelk", "caloveride", "cholesterol", "points", "pointsnorm", "pointsmanual", "gramdiet"};
// Each value named here takes one int from the input.
constexpr const char* kValues[] = {"calprot",  "calfat",        "calcarb",   "mealbr",      "meallu",
                                   "mealdi",   "meals1",        "meals2",    "satfat",      "fiber",
                                   "sodium",   "caloverideval", "cholvalue", "pointsvalue", "gramfat",
                                   "gramprot", "gramcarb"};
// The type is picked with a modulo over all seven entries, so each one, "x" included, can be
// reached.
constexpr const char* kTypes[] = {
    "basic", "calorie counter", "healthy heart", "points", "zone", "gram counter", "x"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    // lists is sized once and never resized, so the &list pointers stored in lines stay valid for
    // RecalcDay and the later cell checks.
    const int lineCount = in.Next<std::uint8_t>() % 12;
    std::vector<catalogue::TDatabaseObject> lists(static_cast<std::size_t>(lineCount));
    std::vector<diary::DayLine> lines;
    for (catalogue::TDatabaseObject& list : lists) {
        // A signed byte, so the line index can be negative.
        const int index = in.Next<std::int8_t>();
        const int entries = in.Next<std::uint8_t>() % 70;
        list.Add("count", in.Next<float>());
        for (int i = 0; i < entries; ++i) {
            const std::uint8_t which = in.Next<std::uint8_t>();
            // Bytes below kNutrientCount pick a known nutrient name. Larger bytes alternate
            // between "fatcal" and "points" by parity.
            const std::string_view name =
                which < catalogue::kNutrientCount
                    ? catalogue::kNutrientNames[which]
                    : (which % 2 ? std::string_view("fatcal") : std::string_view("points"));
            list.Add(name, in.Next<float>());
        }
        lines.push_back({index, "food", &list});
    }

    diary::RecalcInputs recalc;
    recalc.lines = lines;
    std::vector<std::string> calsUsed = {in.Text(), in.Text()};
    recalc.calsUsed = calsUsed;
    recalc.metabolism = in.Next<int>();
    for (const char* goal : kGoals) recalc.plan.goals.push_back({goal, (in.Next<std::uint8_t>() & 1) != 0});
    for (const char* value : kValues) recalc.plan.values.push_back({value, in.Next<int>()});
    recalc.person = {in.Next<int>(), in.Text(), in.Text()};
    recalc.summaryType = kTypes[in.Next<std::uint8_t>() % std::size(kTypes)];
    recalc.goalOffset = in.Next<int>();

    const diary::DaySummary s = diary::RecalcDay(recalc);
    for (const diet::GoalLine& line : s.goals.lines) CheckText(line.text);
    for (const diary::NamedText& value : s.pictureValues) CheckText(value.text);
    for (const diary::Gauge& g : s.picture.gauges) {
        // Gauge fills must lie in 1..kGaugeHeight-1 and bar fills in 1..kBarWidth.
        Check(g.fill >= 1 && g.fill < diary::kGaugeHeight);
        CheckText(g.pointer);
    }
    for (const diary::Bar& b : s.picture.bars) {
        Check(b.fill >= 1 && b.fill <= diary::kBarWidth);
        CheckText(b.today);
    }
    const int count = static_cast<int>(s.goals.lines.size());
    // With more than five goal lines the offset must lie in 1..count-4, so eight lines allow
    // offsets 1 to 4.
    Check(s.goalBox.offset >= 1 && (count <= 5 || s.goalBox.offset <= count - 4));
    for (const std::string_view name : diary::kSumNames) {
        CheckText(diary::DayTotalText(s.totals, name));
        CheckText(diary::MealTotalText(s.totals, 1, name));
        for (const catalogue::TDatabaseObject& list : lists) CheckText(diary::LineCellText(list, name));
    }

    // Three texts are replaced with input text and their flags are switched on, so that validation
    // reads them before the form is copied back into the plan.
    diet::GoalForm form = diet::GoalFormFrom(recalc.plan);
    form.calfat = in.Text();
    form.meals[0] = in.Text();
    form.sodiumValue = in.Text();
    form.calmeals = form.sodium = form.gramdiet = true;
    diet::ValidateGoalForm(form);
    diet::CopyGoalForm(form, recalc.plan);
    return 0;
}
