// The data work of one recalculation of the Daily Log page on a 40-line day: meal and day
// totals, the energy balance, every goal check (the vitamins against the catalogue's
// allowances) and the summary picture's model. Pure arithmetic on value lists already built:
// there is no stored-data work for a SQLite peer to do.
#include <benchmark/benchmark.h>

#include <vector>

#include "diary/day_recalc.h"
#include "diary/tests/line_lists.h"
#include "diet/tests/goal_test_plans.h"

namespace {

using namespace zelko;

struct FortyLineDay {
    std::vector<catalogue::TDatabaseObject> lists;
    std::vector<diary::DayLine> lines;
    std::vector<std::string> calsUsed = {"150", "220", "75"};

    FortyLineDay() {
        static constexpr int kIndexes[] = {1, 2, 3, 4, 6, 7};
        lists.reserve(40);
        for (int i = 0; i < 40; ++i) {
            const float f = float(i % 7 + 1);
            lists.push_back(diary::testing::DiaryList(1 + float(i % 3) * 0.5f, {{"cal", 40 * f},
                                                                                {"fat", 1.5f * f},
                                                                                {"carb", 6 * f},
                                                                                {"prot", 2 * f},
                                                                                {"gl_index", 30 + 5 * f},
                                                                                {"fiber", 0.8f * f},
                                                                                {"sodium", 45 * f},
                                                                                {"chol", 10 * f},
                                                                                {"satfat", 0.4f * f},
                                                                                {"calc", 30 * f},
                                                                                {"iron", 0.6f * f},
                                                                                {"vc", 4 * f},
                                                                                {"va", 150 * f},
                                                                                {"vb12", 0.1f * f}}));
        }
        // The lines are built only after all 40 lists exist and hold their addresses. A
        // FortyLineDay must therefore stay where it was built: a copy's lines would still point
        // into the source's lists.
        for (int i = 0; i < 40; ++i) lines.push_back({kIndexes[i % 6], "food", &lists[std::size_t(i)]});
    }
};

// The lines are copied, but they still point into day.lists, so day must outlive the returned
// inputs. The metabolism and person values are fixed, so every iteration sees the same input.
diary::RecalcInputs Inputs(const FortyLineDay& day) {
    diary::RecalcInputs in;
    in.lines = day.lines;
    in.calsUsed = day.calsUsed;
    in.metabolism = 2100;
    // Twelve goal names, the count that BM_GoalChecksTwelveGoals refers to; this same plan feeds
    // both the full recalculation and the goal-check benchmark.
    in.plan = diet::testing::Plan({"calin", "calzelk", "calmeals", "satfat", "fiber", "cholesterol", "points",
                                   "calbreak", "gramdiet", "usrda", "sodium", "exercise"});
    in.person = {1800, "40", "M"};
    in.summaryType = "calorie counter";
    return in;
}

// The day, the inputs and the allowances are built once outside the loop, so only RecalcDay is
// timed; DoNotOptimize keeps its result from being discarded.
void BM_RecalcFortyLineDay(benchmark::State& state) {
    const FortyLineDay day;
    const diary::RecalcInputs in = Inputs(day);
    const diet::AllowanceSource allowances = diary::CatalogueAllowances();
    for (auto _ : state) benchmark::DoNotOptimize(diary::RecalcDay(in, allowances));
}
BENCHMARK(BM_RecalcFortyLineDay)->Unit(benchmark::kMicrosecond);

// Only the totalling of the 40 lines is timed here, the first part of what RecalcDay covers.
void BM_TotalFortyLineDay(benchmark::State& state) {
    const FortyLineDay day;
    for (auto _ : state) benchmark::DoNotOptimize(diary::TotalDay(day.lines));
}
BENCHMARK(BM_TotalFortyLineDay)->Unit(benchmark::kMicrosecond);

// The totals and the goal day are computed once before the loop, so only GoalChecks on the
// twelve-goal plan is timed against the same allowances RecalcDay uses.
void BM_GoalChecksTwelveGoals(benchmark::State& state) {
    const FortyLineDay day;
    const diary::RecalcInputs in = Inputs(day);
    const diary::DayTotals totals = diary::TotalDay(day.lines);
    const diet::GoalDay goalDay = diary::GoalDayOf(totals, diary::ValuesOfDay(totals), 445);
    const diet::AllowanceSource allowances = diary::CatalogueAllowances();
    for (auto _ : state) benchmark::DoNotOptimize(diet::GoalChecks(in.plan, goalDay, in.person, allowances));
}
BENCHMARK(BM_GoalChecksTwelveGoals)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
