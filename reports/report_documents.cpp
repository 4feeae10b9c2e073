/*
 * Builds each Report the report window shows. Headed fills in the name, title and date text, and
 * the matching drawing function fills the pages. Only the graph picture skips the pages and sets
 * the graph instead, and only the recipe report sets the large title.
 */
#include "reports/report_documents.h"

#include <array>

#include "reports/report_blank_daily.h"
#include "reports/report_daily_log.h"
#include "reports/report_profile.h"
#include "reports/report_vitamins.h"

namespace zelko::reports {
namespace {

Report Headed(std::string name, std::string title, std::string dateText) {
    Report r;
    r.name = std::move(name);
    r.title = std::move(title);
    r.dateText = std::move(dateText);
    return r;
}

}  // namespace

std::string LongDateText(std::chrono::year_month_day date) {
    static constexpr std::array<const char*, 12> kMonths{"January", "February", "March",     "April",
                                                         "May",     "June",     "July",      "August",
                                                         "September", "October", "November", "December"};
    // A month outside 1 to 12 gives empty text. For month 3, day 1 gives "March 1, " followed by
    // the year.
    const unsigned month = unsigned(date.month());
    if (month < 1 || month > 12) return {};
    return std::string(kMonths[month - 1]) + " " + std::to_string(unsigned(date.day())) + ", " +
           std::to_string(int(date.year()));
}

std::vector<std::string> DisplayColumns(const profile::TUserRec& user) {
    std::vector<std::string> columns;
    // Unused display-list entries are empty and are dropped, so column n of the log is the nth
    // used entry and must line up with the captions the caller passes.
    for (const std::string& entry : user.DisplayList)
        if (!entry.empty()) columns.push_back(entry);
    return columns;
}

Report BlankDailyReport(const profile::TUserRec& user) {
    // The blank log's date text is an underlined gap to fill in by hand.
    Report r = Headed(user.name, "Daily Log", "Date:___________");
    DrawBlankDailyLog(user.dailymeals, r.pages);
    return r;
}

Report DailyLogReport(const profile::TUserRec& user, std::chrono::year_month_day day,
                      const std::vector<std::string>& captions, std::vector<DiaryRow> rows,
                      const TextMeasure& measure) {
    Report r = Headed(user.name, "Daily Log", LongDateText(day));
    // The rows are moved into the input; the daily log writer reads them in the order given.
    DailyLogInput in{DisplayColumns(user), captions, user.dailymeals, std::move(rows)};
    DrawDailyLog(in, measure, r.pages);
    return r;
}

Report ProfileReport(const profile::TUserRec& user, std::chrono::year_month_day day) {
    Report r = Headed(user.name, "Personal Profile", LongDateText(day));
    DrawProfileReport(user, r.pages);
    return r;
}

Report GoalsReport(const profile::TUserRec& user, std::chrono::year_month_day day) {
    Report r = Headed(user.name, "Diet Plan", LongDateText(day));
    DrawGoalsReport(user, r.pages);
    return r;
}

Report RecipeReport(const std::string& userName, const std::string& recipeName, std::chrono::year_month_day today,
                    const RecipeInput& recipe, const TextMeasure& measure) {
    Report r = Headed(userName, recipeName, LongDateText(today));
    // The recipe heading's title is the recipe name, printed larger.
    r.largeTitle = true;
    DrawRecipeReport(recipe, measure, r.pages);
    return r;
}

Report VitaminProfileReport(const profile::TUserRec& user) {
    // The vitamin profile carries no date text.
    Report r = Headed(user.name, "Vitamin / Mineral Profile", "");
    DrawVitaminProfile(user.sex, user.age, r.pages);
    return r;
}

Report MonthReport(const std::string& userName, const std::string& title, const std::string& dateText,
                   const GridReportInput& grid) {
    Report r = Headed(userName, title, dateText);
    DrawGridReport(grid, r.pages);
    return r;
}

Report GraphPictureReport(const std::string& name, const std::string& dateText, Drawing graph, int width,
                          int height) {
    Report r = Headed(name, "", dateText);
    // No page picture is drawn; the graph's own drawing is carried along with the size of its
    // shown box.
    r.graph = GraphPicture{std::move(graph), width, height};
    return r;
}

}  // namespace zelko::reports
