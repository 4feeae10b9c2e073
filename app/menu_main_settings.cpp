// TwMain: the daily-log settings. The settings window and the column chooser work on copies of
// the profile and hand them back with window messages; the main window saves and redraws.
#include <QAction>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>

#include "app/change_foods.h"
#include "diary/ui/daily_log_page.h"
#include "app/menu_main.h"
#include "app/tools_page.h"
#include "gui/dialogs.h"
#include "profile/ui/f_display.h"
#include "profile/ui/summary_info.h"
#include "profile/ui/w_usersettings.h"

namespace zelko::app {

void TwMain::connectLogSettings() {
    connect(m_actions.logSettings, &QAction::triggered, this, &TwMain::LogSettingsClick);
    connect(m_toolsPage->btSettings, &QPushButton::clicked, this, &TwMain::LogSettingsClick);
    m_changeFoods = new ChangeFoodsPicture(m_logPage);
    connect(m_changeFoods, &ChangeFoodsPicture::clicked, this, &TwMain::ChangeFoodsClick);
    // Connected after the page's own handler, so the tab's panel is already showing.
    connect(m_logPage->pgDailyLog, &QTabBar::currentChanged, this, &TwMain::updateChangeFoods);
    updateChangeFoods();
}

profile::ui::TwDisplayOptions& TwMain::displayOptions() {
    if (!m_displayOptions) m_displayOptions = new profile::ui::TwDisplayOptions(dialogs(), &m_store, this);
    return *m_displayOptions;
}

profile::ui::TwSummaryInfo& TwMain::summaryInfo() {
    if (!m_summaryInfo) m_summaryInfo = new profile::ui::TwSummaryInfo(this);
    return *m_summaryInfo;
}

profile::ui::TwSettings& TwMain::settingsWindow() {
    if (!m_settings) {
        profile::ui::SettingsLinks links;
        links.changeFields = [this](QObject* notify, profile::TUserRec& record) {
            return displayOptions().Execute(notify, m_tables.dbNutr(), record);
        };
        links.summaryInfo = [this] { summaryInfo().showInfo(); };
        // The goals are changed on the settings window's copy; its Save applies them.
        links.dietGoals = [this](profile::TUserRec& record) { EditGoals(record); };
        m_settings = new profile::ui::TwSettings(dialogs(), std::move(links), this);
    }
    return *m_settings;
}

void TwMain::LogSettingsClick() {
    if (!m_profile.loaded()) return;
    settingsWindow().Execute(this, m_profile.user());
}

void TwMain::ChangeFoodsClick() {
    if (!m_profile.loaded()) return;
    const auto before = m_profile.user().DisplayList;
    // The chooser copies the record back and sends MSG_REBUILD_COLUMNS before it returns.
    displayOptions().Execute(this, m_tables.dbNutr(), m_profile.user());
    // A new column list is a change of the profile: closing must not lose it.
    if (m_profile.user().DisplayList != before) m_profile.profileEdited();
}

void TwMain::SettingsApplied(const profile::TUserRec& rec) {
    m_profile.replaceUser(rec);
    SaveUser();
    ChangeDisplay();
}

void TwMain::updateChangeFoods() {
    if (!m_changeFoods) return;
    // Shown with the day totals: on meal tabs, unless the profile turns the totals off.
    const bool mealTab = m_logPage->panels->currentIndex() == DailyLogPage::FoodPanel;
    m_changeFoods->setVisible(mealTab && m_profile.user().showdaytotals != "false");
}

}  // namespace zelko::app
