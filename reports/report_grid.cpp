/*
 * Prints the calendar's month on the first page picture as a table of day rows and, outside menu
 * mode, adds the month's total calorie change. GridTotal parses the last column of each row to get
 * that total.
 */
#include "reports/report_grid.h"

#include <charconv>

namespace zelko::reports {
namespace {

constexpr std::array<int, 5> kColumnX{40, 190, 290, 390, 495};

long long WholeOf(const std::string& text) {
    long long value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin < end && *begin == ' ') ++begin;
    if (begin < end && *begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end ? value : 0;
}

}  // namespace

std::string GridReportTitle(const std::string& monthCaption, const std::string& menuCaption, bool menuMode) {
    return menuMode ? menuCaption : "Monthly Summary:  " + monthCaption;
}

long long GridTotal(const GridReportInput& input) {
    long long sum = 0;
    for (const auto& row : input.rows)
        if (row[4] != "---") sum += WholeOf(row[4]);
    return sum;
}

void DrawGridReport(const GridReportInput& input, ReportPages& pages) {
    ReportPage& p = pages.at(0);
    // Menu mode shows only the date and calories-in columns.
    const int columns = input.menuMode ? 2 : 5;
    p.text(40, 36, 10, "Date");
    p.text(190, 36, 10, "Calories In");
    p.line(40, 52, 180, 52);
    p.line(190, 52, 280, 52);
    if (!input.menuMode) {
        p.text(290, 20, 10, "(minus)");
        p.text(290, 36, 10, "Metabolism");
        p.text(390, 20, 10, "(minus)");
        p.text(390, 36, 10, "Exercise");
        p.text(495, 20, 10, "(equals)");
        p.text(495, 36, 10, "Total Calorie Change");
        p.line(290, 52, 380, 52);
        p.line(390, 52, 485, 52);
        p.line(495, 52, 625, 52);
    }
    int y = 42;
    for (const auto& row : input.rows) {
        // Rows go 17 units apart, starting at 59.
        y += 17;
        for (int c = 0; c < columns; ++c) {
            // The "no data" text in the calories column is drawn smaller than the figures.
            const bool small = c == 1 && row[1] == "no data";
            p.text(kColumnX[std::size_t(c)], y, small ? 8 : 10, row[std::size_t(c)]);
        }
    }
    if (input.menuMode) return;
    p.text(295, y + 32, 10, "Total Monthly Calorie Change:");
    p.text(495, y + 32, 10, std::to_string(GridTotal(input)));
    // The total sits between a rule above it and a double rule below it.
    p.line(495, y + 26, 595, y + 26);
    p.line(495, y + 48, 595, y + 48);
    p.line(495, y + 52, 595, y + 52);
}

}  // namespace zelko::reports
