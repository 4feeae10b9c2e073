/*
 * Builds per-day totals of diary fields for the graphs. SumDays classifies each requested field
 * once, then walks the diary month by month across the range, adding each record into the slot for
 * its day. Percentages and the glycemic index need whole-day totals, so they are gathered in
 * DayParts during the walk and finished in a second pass. A food line is turned into a nutrient
 * list only when some requested field needs it.
 */
#include "reports/graph_days.h"

#include <cmath>

#include "catalogue/nutrient_list.h"
#include "catalogue/value_list.h"
#include "datasets/UTzFDS.h"
#include "diary/day_totals.h"
#include "diary/entry_kinds.h"
#include "reports/diary_walk.h"

namespace zelko::reports {
namespace {

using namespace std::chrono;

// This is how a field is summed. Plain reads the diary column times count, and Listed reads the
// nutrient list. Percent and Glycemic are finished after the walk. Exercise and Personal come from
// those record kinds, and Absent stays 0.
enum class Kind { Plain, Listed, Percent, Glycemic, Exercise, Personal, Absent };

Kind KindOf(const std::string& field, datasets::TTzDbf& diary) {
    if (field == "fatper" || field == "carbper" || field == "protper") return Kind::Percent;
    if (field == "fatcal" || field == "carbcal" || field == "protcal" || field == "points") return Kind::Listed;
    if (field == "gl_index") return Kind::Glycemic;
    if (field == "excal") return Kind::Exercise;
    if (field == "weight" || field == "waist" || field == "metabolism") return Kind::Personal;
    // Any other name is Plain only when the diary has it as a numeric column; a non-positive field
    // number counts as absent.
    const int no = diary.FieldNo(field);
    return no > 0 && diary.FieldType(no) == 'N' ? Kind::Plain : Kind::Absent;
}

// What one day gathers beside the plain sums.
struct DayParts {
    // These are per-day calorie totals taken from the lines' nutrient lists. glWeighted is the sum
    // of each index times its carbohydrate calories, and glWeight is the sum of those calories.
    double cal = 0, fatcal = 0, carbcal = 0, protcal = 0;
    double glWeighted = 0, glWeight = 0;
};

// Indexes 0 to 7, except 5, are food lines: 4 is one, while 5 and 8 are not.
bool IsFoodLine(int index) {
    return index >= 0 && index <= 7 && index != 5;
}

}  // namespace

std::vector<std::vector<double>> SumDays(datasets::TTzDbf& diary, int person, DayRange range,
                                         const std::vector<std::string>& fields, float currentMetabolism) {
    const int days = range.days();
    // Every field starts at 0 for every day, so days without records and Absent fields read 0.
    std::vector<std::vector<double>> values(fields.size(), std::vector<double>(std::size_t(days), 0.0));
    std::vector<Kind> kinds;
    bool needList = false;
    for (const auto& field : fields) {
        kinds.push_back(KindOf(field, diary));
        needList = needList || kinds.back() == Kind::Listed || kinds.back() == Kind::Percent ||
                   kinds.back() == Kind::Glycemic;
    }
    std::vector<DayParts> parts(static_cast<std::size_t>(days));
    catalogue::TDatabaseObject list;

    const year_month firstMonth(range.first.year(), range.first.month());
    const year_month lastMonth(range.last.year(), range.last.month());
    // Every month that touches the range is walked, so 30 Jan to 2 Feb walks all of January and
    // February. The offset check then drops the days outside the range.
    for (year_month month = firstMonth; month <= lastMonth; month += months(1)) {
        WalkMonth(diary, person, month, [&](int dayOfMonth) {
            const int at = DaysBetween(range.first, Date(month.year(), month.month(), day(unsigned(dayOfMonth))));
            if (at < 0 || at >= days) {
                return;
            }
            const int index = diary.GetLongField("index");
            if (IsFoodLine(index)) {
                const double count = NumberOf(diary, "count");
                if (needList) {
                    // The same list is reused across lines, and each food line refills it before
                    // any value is read.
                    catalogue::RowToNutrientList(diary, list);
                    DayParts& p = parts[std::size_t(at)];
                    const auto value = [&](const char* name) {
                        const double v = catalogue::NutrientValue(name, list);
                        return std::isfinite(v) ? v : 0.0;
                    };
                    p.cal += value("cal");
                    p.fatcal += value("fatcal");
                    p.carbcal += value("carbcal");
                    p.protcal += value("protcal");
                    const double gl = diary::LineGlycemicIndex(list);
                    // A line whose index is not finite adds to neither sum, so it does not pull
                    // the average.
                    if (std::isfinite(gl)) {
                        p.glWeighted += gl * value("carbcal");
                        p.glWeight += value("carbcal");
                    }
                }
                for (std::size_t f = 0; f < fields.size(); ++f) {
                    if (kinds[f] == Kind::Plain) {
                        // Plain fields are scaled by the line's count, so fat 5 with count 2 adds
                        // 10. Listed values are added as the list gives them, with no
                        // multiplication by count here.
                        values[f][std::size_t(at)] += NumberOf(diary, fields[f].c_str()) * count;
                    } else if (kinds[f] == Kind::Listed) {
                        const double v = catalogue::NutrientValue(fields[f], list);
                        values[f][std::size_t(at)] += std::isfinite(v) ? v : 0.0;
                    }
                }
            } else if (index == diary::kExercise || index == diary::kPersonal) {
                for (std::size_t f = 0; f < fields.size(); ++f) {
                    double& v = values[f][std::size_t(at)];
                    if (index == diary::kExercise && kinds[f] == Kind::Exercise) {
                        v += NumberOf(diary, "cal");
                    } else if (index == diary::kPersonal && fields[f] == "weight") {
                        // Personal values overwrite rather than add, so the last personal record
                        // of a day in key order wins.
                        v = NumberOf(diary, "count");
                    } else if (index == diary::kPersonal && fields[f] == "waist") {
                        v = NumberOf(diary, "cal");
                    } else if (index == diary::kPersonal && fields[f] == "metabolism") {
                        const double m = NumberOf(diary, "sodium");
                        // A metabolism of 0, or one that is unreadable, falls back to
                        // currentMetabolism.
                        v = m != 0 ? m : currentMetabolism;
                    }
                }
            }
        });
    }
    for (std::size_t f = 0; f < fields.size(); ++f) {
        for (std::size_t d = 0; d < std::size_t(days); ++d) {
            const DayParts& p = parts[d];
            if (kinds[f] == Kind::Percent && p.cal > 0) {
                const double part = fields[f] == "fatper" ? p.fatcal : fields[f] == "carbper" ? p.carbcal : p.protcal;
                // The rounded part is divided by the unrounded day calories, so fat 450.4 out of
                // 1800 calories gives 25. A day with no calories stays 0.
                values[f][d] = std::nearbyint(part) / p.cal * 100.0;
            } else if (kinds[f] == Kind::Glycemic && p.glWeight > 0) {
                // This is the mean weighted by carbohydrate calories: index 50 over 100 and index
                // 70 over 300 give 26000 / 400 = 65. A day with no weight stays 0.
                values[f][d] = p.glWeighted / p.glWeight;
            }
        }
    }
    return values;
}

}  // namespace zelko::reports
