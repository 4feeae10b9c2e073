// The printed reports: a full day drawn and written as a PDF, the preview's first sheet, and
// the daily log's CSV export of five years.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>
#include <vector>

#include "catalogue/nutrient_names.h"
#include "reports/csv_export.h"
#include "reports/report_daily_log.h"
#include "reports/ui/report_sheet.h"
#include "reports/ui/report_text_measure.h"
#include "reports/ui/wr_blank.h"

namespace {

using namespace zelko::reports;

// Nutrient i gets 1.25 × (i + n mod 7); for n = 9 and i = 2 that is 1.25 × 4 = 5.0.
DiaryRow Food(int index, int n) {
    DiaryRow r;
    r.date = "20261205";
    r.index = index;
    r.desc = "Food line " + std::to_string(n) + ", cooked, with a long description";
    r.size = "1 cup (240 ml)";
    r.count = 1.5;
    for (int i = 0; i < zelko::catalogue::kNutrientCount; ++i) r.nutrients[std::size_t(i)] = 1.25 * (i + n % 7);
    return r;
}

// 60 food lines over five meals, 60 columns: every nutrient, the computed ones and one unknown.
DailyLogInput BusyDay() {
    DailyLogInput in;
    // Captions repeat the column names.
    for (std::string_view name : zelko::catalogue::kNutrientNames) in.columns.emplace_back(name);
    for (const char* computed : {"protcal", "fatcal", "carbcal", "protper", "fatper", "carbper", "points", "nosuch"}) {
        in.columns.emplace_back(computed);
    }
    in.captions = in.columns;
    in.dailyMeals = "five";
    for (int n = 0; n < 60; ++n) in.rows.push_back(Food(1 + n / 12, n));
    return in;
}

Report BusyReport(const TextMeasure& measure) {
    Report report;
    report.name = "Ann Example";
    report.title = "Daily Log";
    report.dateText = "December 5, 2026";
    // DrawDailyLog uses the measure to fill the report's pages.
    DrawDailyLog(BusyDay(), measure, report.pages);
    return report;
}

// Each iteration draws and writes the PDF again. The counters come from one extra run after the
// loop, outside timing.
void BM_DayDrawnAndWrittenAsPdf(benchmark::State& state) {
    const ui::QtTextMeasure measure;
    for (auto _ : state) {
        const Report report = BusyReport(measure);
        const auto pdf = ui::ReportPdf(report, nullptr);
        benchmark::DoNotOptimize(pdf->size());
    }
    const Report report = BusyReport(measure);
    state.counters["sheets"] = ui::SheetCount(report);
    state.counters["pdf_bytes"] = double(ui::ReportPdf(report, nullptr)->size());
}
BENCHMARK(BM_DayDrawnAndWrittenAsPdf)->Unit(benchmark::kMillisecond);

void BM_PreviewFirstSheet(benchmark::State& state) {
    const ui::QtTextMeasure measure;
    // The report is drawn once; only rendering sheet 0 is timed.
    const Report report = BusyReport(measure);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ui::SheetImage(report, 0, 1.0).constBits());
    }
}
BENCHMARK(BM_PreviewFirstSheet)->Unit(benchmark::kMillisecond);

// Five years of 20 lines a day: 36,520 lines.
void BM_CsvFiveYears(benchmark::State& state) {
    std::vector<DiaryRow> rows;
    for (int day = 0; day < 1826; ++day) {
        // The day of the month never exceeds 28, so every date is a real one; day 400 gives 2023,
        // month 1 + 12 mod 12 = 1, day 1 + 8 = 9, so "20230109".
        const int year = 2022 + day / 366, month = 1 + day / 31 % 12, dom = 1 + day % 28;
        char date[9];
        std::snprintf(date, sizeof date, "%04d%02d%02d", year, month, dom);
        for (int n = 0; n < 20; ++n) {
            // 1 + n / 4 spreads the 20 lines over five meals of four.
            DiaryRow r = Food(1 + n / 4, n);
            r.date = date;
            rows.push_back(std::move(r));
        }
    }
    const NutrientHeads heads = ShortNameHeads();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Rows and headings are built before the loop, so only the CSV text is timed.
        const std::string csv = DailyLogCsv(rows, heads, "five");
        bytes = csv.size();
        benchmark::DoNotOptimize(csv.data());
    }
    state.counters["lines"] = double(rows.size());
    state.counters["csv_bytes"] = double(bytes);
}
BENCHMARK(BM_CsvFiveYears)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // An existing platform choice is kept, and the variable must be set before QApplication reads
    // it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);  // the fonts and the PDF writer need it
    // QApplication takes the Qt arguments out of argc and argv before the benchmark library parses
    // the rest.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
