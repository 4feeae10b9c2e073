// Each printed report as a whole: its heading (the person's name, the title, the date text) and
// its pages, built from what the asking window holds. The report window prints and previews them.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "profile/user_rec.h"
#include "reports/report_diary_rows.h"
#include "reports/report_grid.h"
#include "reports/report_pages.h"
#include "reports/report_recipe.h"
#include "reports/wrap_text.h"

namespace zelko::reports {

// "December 5, 2026".
std::string LongDateText(std::chrono::year_month_day date);

// The display list's used entries, in order.
std::vector<std::string> DisplayColumns(const profile::TUserRec& user);

Report BlankDailyReport(const profile::TUserRec& user);
// rows: the day's diary rows in key order; captions: one per DisplayColumns entry.
Report DailyLogReport(const profile::TUserRec& user, std::chrono::year_month_day day,
                      const std::vector<std::string>& captions, std::vector<DiaryRow> rows,
                      const TextMeasure& measure);
Report ProfileReport(const profile::TUserRec& user, std::chrono::year_month_day day);
Report GoalsReport(const profile::TUserRec& user, std::chrono::year_month_day day);
Report RecipeReport(const std::string& userName, const std::string& recipeName, std::chrono::year_month_day today,
                    const RecipeInput& recipe, const TextMeasure& measure);
Report VitaminProfileReport(const profile::TUserRec& user);
Report MonthReport(const std::string& userName, const std::string& title, const std::string& dateText,
                   const GridReportInput& grid);
// The graph window's picture: its drawing list and the size of its picture in pixels.
Report GraphPictureReport(const std::string& name, const std::string& dateText, Drawing graph, int width,
                          int height);

}  // namespace zelko::reports
