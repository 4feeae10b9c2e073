// The main window: its pages and menus, the start-up, the page changes, the window messages,
// help and closing. The Personal Profile and Diet Plan behaviour is in menu_main_profile.cpp.
#include "app/menu_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <array>

#include "app/about_window.h"
#include "app/banner.h"
#include "app/tools_page.h"
#include "app/version.h"
#include "datasets/UCommon.h"
#include "diary/day_snapshot.h"
#include "diary/save_journal.h"
#include "diary/ui/daily_log_page.h"
#include "diet/ui/plan_page.h"
#include "gui/dialogs.h"
#include "gui/string_grid.h"
#include "gui/text_convert.h"
#include "gui/wait_cursor.h"
#include "gui/widget_placement.h"
#include "gui/window_messages.h"
#include "platform/clock.h"
#include "platform/file_patterns.h"
#include "profile/ui/profile_page.h"

namespace zelko::app {
namespace {

namespace chr = std::chrono;

// The nutrient fields of the per-meal totals: the diary's nutrient order without the
// descriptive fields (energy and the glycemic index first, then protein, fat, carbohydrate ...).
std::vector<std::string> MealTotalFields() {
    // Read once at start-up into m_mealTotalFields: energy and the glycemic index come first, then
    // the nutrients, then the calorie shares, percentages and points.
    return {"cal",     "gl_index", "prot",    "fat",     "carb",  "fiber", "sugar", "sodium", "chol",
            "satfat",  "monfat",   "polyfat", "alc",     "caf",   "calc",  "iron",  "magn",   "phos",
            "pota",    "zinc",     "copp",    "mang",    "sele",  "va",    "vd",    "ve",     "vc",
            "vb1",     "vb2",      "vb3",     "vb5",     "vb6",   "vb8",   "vb12",  "tryp",   "thre",
            "isol",    "leuc",     "lysi",    "meth",    "cyst",  "phen",  "tyro",  "vali",   "argi",
            "hist",    "alan",     "aspa",    "glut",    "glyc",  "prol",  "seri",  "fatcal", "carbcal",
            "protcal", "fatper",   "carbper", "protper", "points"};
}

// Indexed by weekday::c_encoding, which counts 0 as Sunday, so the list starts with Sunday.
const char* const kWeekdays[] = {"Sun.", "Mon.", "Tue.", "Wed.", "Thu.", "Fri.", "Sat."};
// Indexed by the month number minus 1.
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The object name lets the actions be found by name, as OutputChange does; a shortcut is set only
// when keys is not empty.
QAction* AddAction(QMenu* menu, const char* name, const QString& caption, const QKeySequence& keys = {}) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!keys.isEmpty()) action->setShortcut(keys);
    return action;
}

}  // namespace

// The tables, the settings store and the profile are all declared on the data folder; pages and
// menus are built before FormCreate because its command states use both.
TwMain::TwMain(MainEnvironment env, QWidget* parent)
    : QMainWindow(parent),
      m_env(std::move(env)),
      m_tables(m_env.dataFolder),
      m_store(m_env.dataFolder),
      m_profile(m_env.dataFolder) {
    // The dialog service and the clock must both be supplied; dialogs and today use them without a
    // check.
    Q_ASSERT(m_env.dialogs && m_env.clock);
    setObjectName("wMain");
    setWindowTitle(gui::toQt(kApplicationTitle));
    setMinimumSize(kMinWidth, kMinHeight);
    resize(900, 640);
    buildPages();
    buildMenus();
    connectProfileFields();
    connectLogSettings();
    connectToolWindows();
    connectDailyLog();
    // Installed before FormCreate so that engine terminate requests during start-up already reach
    // this window.
    datasets::SetTerminateHandler([this] { onTerminateRequest(); });
    FormCreate();
}

TwMain::~TwMain() {
    // Removed first, so a later terminate request cannot call into a destroyed window.
    datasets::SetTerminateHandler(nullptr);
    // The banner has no parent; it is normally already deleted and null after FormCreate, and
    // deleting null does nothing.
    delete m_banner;
}

// Today comes from the supplied clock, not the system clock.
chr::year_month_day TwMain::today() const {
    return m_env.clock->today();
}

void TwMain::buildPages() {
    m_output = new QTabWidget(this);
    m_output->setObjectName("Output");
    m_output->setTabPosition(QTabWidget::South);
    m_profilePage = new profile::ui::ProfilePage(m_output);
    m_planPage = new diet::ui::PlanPage(m_output);
    m_logPage = new DailyLogPage(m_output);
    m_toolsPage = new ToolsPage(m_output);
    // The two form pages scroll rather than squeeze when the window is small.
    auto scrolled = [this](QWidget* page) {
        auto* area = new QScrollArea(m_output);
        area->setObjectName(page->objectName() + "Scroll");
        area->setWidget(page);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        return area;
    };
    // The order of these tabs fixes the indexes compared with kPageProfile and kPageDailyLog.
    m_output->addTab(scrolled(m_profilePage), "Personal Profile");
    m_output->addTab(scrolled(m_planPage), "Diet Plan");
    m_output->addTab(m_logPage, "Daily Log");
    m_output->addTab(m_toolsPage, "Tools");
    setCentralWidget(m_output);
    // The profile page's units text becomes the Diet Plan caption as it is; the text set below
    // stands until the first relabel.
    connect(m_profilePage, &profile::ui::ProfilePage::unitsRelabelled, m_planPage->lbEquivalentCaption,
            &QLabel::setText);
    m_planPage->lbEquivalentCaption->setText("Equivalent pounds per week:");
    // Connected only after the tabs are added, so adding the first tab, which makes it current,
    // does not call onPageChanged during construction.
    connect(m_output, &QTabWidget::currentChanged, this, &TwMain::onPageChanged);

    // Day arithmetic goes through sys_days, so stepping back from the first of a month gives the
    // last day of the month before, across month and year ends.
    connect(m_logPage->btPrevDay, &QPushButton::clicked, this,
            [this] { GoDate(chr::sys_days(m_currentDate) - chr::days(1)); });
    connect(m_logPage->btNextDay, &QPushButton::clicked, this,
            [this] { GoDate(chr::sys_days(m_currentDate) + chr::days(1)); });
}

void TwMain::buildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    m_actions.newUser = AddAction(file, "acNewUser", "&New User", QKeySequence::New);
    m_actions.openUser = AddAction(file, "acOpenUser", "&Open User", QKeySequence::Open);
    m_actions.save = AddAction(file, "acSave", "&Save", QKeySequence::Save);
    file->addSeparator();
    m_actions.print = AddAction(file, "acPrint", "&Print...", QKeySequence::Print);
    m_actions.printBlank = AddAction(file, "acPrintBlank", "Print Blank Daily Log");
    m_actions.printBlankPocket = AddAction(file, "acPrintBlankPocket", "Print Blank Daily Log (Pocket Size)");
    file->addSeparator();
    m_actions.importMenu = AddAction(file, "acImportMenu", "&Import Menu");
    m_actions.exportMenu = AddAction(file, "acExportMenu", "&Export Menu");
    file->addSeparator();
    m_actions.backUp = AddAction(file, "acBackUp", "&Back Up Data...");
    m_actions.restore = AddAction(file, "acRestore", "&Restore Data...");
    file->addSeparator();
    // Exit has an explicit Ctrl+Q shortcut; QuitRole lets Qt move it into the application menu
    // where the platform has one.
    m_actions.exit = AddAction(file, "acExit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_actions.exit->setMenuRole(QAction::QuitRole);

    QMenu* edit = menuBar()->addMenu("&Edit");
    // Table-driven: the order here is the order of m_actions.edit, so Undo is its front entry.
    const struct {
        const char* name;
        const char* caption;
        bool separatorBefore;
    } editEntries[] = {
        {"acUndo", "&Undo", false},
        {"acAddFood", "&Add Food Item", true},
        {"acAddFoodManually", "&Add Food Item Manually", false},
        {"acDeleteFood", "&Delete Food Item", false},
        {"acCopyFood", "&Copy Food Item", true},
        {"acCopyMeal", "Copy &Meal", false},
        {"acCopyDayFood", "Copy Da&y (Food Only)", false},
        {"acCopyDayAll", "Copy Day (&All values)", false},
        {"acCopyToFavorites", "Copy Item to &Favorites", false},
        {"acPaste", "&Paste", false},
        {"acAddFromFoodList", "Add from Food &List", true},
        {"acPasteFromMenu", "Paste from Menu...", false},
    };
    for (const auto& entry : editEntries) {
        if (entry.separatorBefore) edit->addSeparator();
        m_actions.edit.push_back(AddAction(edit, entry.name, entry.caption));
    }
    // In a cell editor or a text field Ctrl+Z is the editor's own.
    m_actions.edit.front()->setShortcut(QKeySequence::Undo);

    QMenu* tools = menuBar()->addMenu("&Tools");
    m_actions.foodDatabase = AddAction(tools, "acFoodDatabase", "&Food Database");
    m_actions.exerciseDatabase = AddAction(tools, "acExerciseDatabase", "&Exercise Database");
    m_actions.graphs = AddAction(tools, "acGraphs", "&Graphs");
    m_actions.vitamins = AddAction(tools, "acVitamins", "&Vitamins && Minerals");
    m_actions.menuBuilder = AddAction(tools, "acMenuBuilder", "&Menu Builder");
    m_actions.recipes = AddAction(tools, "acRecipes", "&Recipes");
    m_actions.logSettings = AddAction(tools, "acLogSettings", "&Daily Log Settings");

    QMenu* help = menuBar()->addMenu("&Help");
    m_actions.helpContents = AddAction(help, "acHelpContents", "&Contents", QKeySequence::HelpContents);
    m_actions.about = AddAction(help, "acAbout", "&About");
    m_actions.about->setMenuRole(QAction::AboutRole);

    connect(m_actions.newUser, &QAction::triggered, this, &TwMain::NewUserClick);
    connect(m_actions.openUser, &QAction::triggered, this, &TwMain::OpenUserClick);
    connect(m_actions.save, &QAction::triggered, this, &TwMain::FileSaveClick);
    connect(m_actions.backUp, &QAction::triggered, this, &TwMain::BackUpClick);
    connect(m_actions.restore, &QAction::triggered, this, &TwMain::RestoreClick);
    connect(m_actions.exit, &QAction::triggered, this, &TwMain::close);
    connect(m_actions.helpContents, &QAction::triggered, this, &TwMain::HelpContentsClick);
    connect(m_actions.about, &QAction::triggered, this, &TwMain::AboutClick);

    // Menu files are imported and exported only in menu mode.
    m_actions.importMenu->setVisible(false);
    m_actions.exportMenu->setVisible(false);
    // Entries that have never had an action stay disabled rather than do nothing.
    m_actions.printBlankPocket->setEnabled(false);
    m_actions.vitamins->setEnabled(false);
}

// Every command follows its feature switch; the profile-dependent controls also need a loaded
// profile.
void TwMain::updateCommandStates() {
    const Features& f = m_env.features;
    m_actions.newUser->setEnabled(f.newUserWizard);
    m_actions.openUser->setEnabled(f.openUser);
    m_actions.printBlank->setEnabled(f.printing);
    m_actions.foodDatabase->setEnabled(f.foodDatabase);
    m_actions.exerciseDatabase->setEnabled(f.exerciseDatabase);
    m_actions.graphs->setEnabled(f.graphs);
    m_actions.menuBuilder->setEnabled(f.menus);
    m_actions.recipes->setEnabled(f.recipes);
    m_actions.logSettings->setEnabled(f.logSettings);

    m_toolsPage->btFoodDatabase->setEnabled(f.foodDatabase);
    m_toolsPage->btExerciseDatabase->setEnabled(f.exerciseDatabase);
    m_toolsPage->btGraphs->setEnabled(f.graphs);
    m_toolsPage->btRecipes->setEnabled(f.recipes);
    m_toolsPage->btMenuBuilder->setEnabled(f.menus);
    m_toolsPage->btSettings->setEnabled(f.logSettings);
    m_logPage->btCalendar->setEnabled(f.calendar);
    m_logPage->btMenuBuilder->setEnabled(f.menus);
    m_profilePage->cbCustomize->setEnabled(f.dietSettings && m_profile.loaded());
    m_planPage->cbNutrientProfile->setEnabled(f.nutrientProfile && m_profile.loaded());

    // The profile can only be edited once there is one.
    m_profilePage->gbPersonal->setEnabled(m_profile.loaded());
    m_profilePage->gbGoals->setEnabled(m_profile.loaded());
    // The page-dependent commands are then worked out again for the current page.
    OutputChange(m_output->currentIndex());
}

void TwMain::FormCreate() {
    // 1. The window's state.
    m_logMode = "normal";
    move(2, 2);
    m_currentDate = today();

    // 2. The banner, until the tables are ready.
    if (m_env.showBanner) {
        m_banner = new StartupBanner;
        m_banner->showNow();
    }

    // 3. The per-meal totals, under the hour-glass from here on.
    m_mealTotalFields = MealTotalFields();
    // Optional so the early exits can restore the cursor before closing; otherwise it lasts until
    // FormCreate returns.
    std::optional<gui::WaitCursor> wait(std::in_place);

    // 4-8. Opening, checking, upgrading and preparing the tables.
    for (const StartupStep& step : m_env.steps.tables) {
        // A step without a function is skipped; the first step that answers Stop ends the loop,
        // and m_stopped makes closeEvent skip saving.
        if (step.run && step.run(*this) == StepOutcome::Stop) {
            m_stopped = true;
            break;
        }
    }

    // 9. Free the banner.
    delete m_banner;
    m_banner = nullptr;
    if (m_stopped) {
        wait.reset();
        close();
        return;
    }

    // 10. The exercise grid.
    setupExerciseGrid();

    // 11-13. The last page and the last user.
    m_dayDirty = false;
    // Run before loading the user, with no profile loaded, so the profile controls are disabled;
    // it runs again after the load.
    updateCommandStates();
    // No user loaded or chosen means the start-up stops like a failed table step.
    if (!chooseAndLoadUser()) {
        m_stopped = true;
        wait.reset();
        close();
        return;
    }
    updateCommandStates();

    // 14. The placement of the last run.
    gui::RestoreWindowPlacement(m_store, *this);
    showDate();
}

bool TwMain::chooseAndLoadUser() {
    std::string lastUser = m_store.read(platform::kLastUserKey);
    // The menu user is never reopened at start-up; it counts as no last user.
    if (lastUser == profile::kMenuUser) lastUser.clear();
    // Captured before the file check below, so user001 is chosen only when the store named no
    // user, not when the named profile's file is missing.
    const bool emptyAsRead = lastUser.empty();
    const int page = platform::PageIndexFromText(m_store.read(platform::kLastTabKey), kPageCount);
    // setCurrentIndex with the current index emits no page change, so OutputChange is called
    // directly in that case; a real change goes through onPageChanged.
    if (page != m_output->currentIndex()) {
        m_output->setCurrentIndex(page);
    } else {
        OutputChange(page);
    }

    const std::string& folder = m_env.dataFolder;
    // A last user whose profile file is not in the folder, in any letter case, is dropped.
    if (!lastUser.empty() &&
        !platform::FindFileNoCase(folder, lastUser + std::string(profile::kProfileExtension))) {
        lastUser.clear();
    }
    if (emptyAsRead &&
        platform::FindFileNoCase(folder, "user001" + std::string(profile::kProfileExtension))) {
        lastUser = "user001";
    }

    if (!lastUser.empty()) {
        // When loading fails, StartupOpenUser's answer decides whether start-up goes on.
        if (LoadUser(lastUser)) return true;
        // Refused (wrong or no password) or unreadable: the user may choose another profile.
        return StartupOpenUser();
    }
    // With no user to load, a new one is started; its outcome does not stop start-up.
    StartupNewUser();
    return true;
}

void TwMain::setupExerciseGrid() {
    // The widths of the exercise grid's four columns, in pixels.
    m_logPage->setExerciseWidths({150, 60, 60, 90});
}

void TwMain::onPageChanged(int index) {
    // Leaving any page writes the day first, whether or not it changed.
    HardSave();
    OutputChange(index);
}

void TwMain::OutputChange(int index) {
    const Features& f = m_env.features;
    // Printing is offered only on the pages from Personal Profile to Daily Log, and only when the
    // printing feature is on.
    m_actions.print->setEnabled(f.printing && index >= kPageProfile && index <= kPageDailyLog);
    const bool onLog = index == kPageDailyLog;
    for (QAction* action : m_actions.edit) {
        const QString name = action->objectName();
        // Edit commands need log editing and the Daily Log page; Paste from Menu also needs menus,
        // the two food-adding entries need the food database, and Undo needs a saved state.
        bool available = f.logEditing;
        if (name == "acPasteFromMenu") available = available && f.menus;
        // The food selector adds food items.
        if (name == "acAddFood" || name == "acAddFromFoodList") available = available && f.foodDatabase;
        if (name == "acUndo") available = available && canUndo();
        action->setEnabled(onLog && available);
    }
    // These two buttons follow their features alone, whatever the page.
    m_logPage->btFoodList->setEnabled(f.foodDatabase);
    m_logPage->btExList->setEnabled(f.exerciseDatabase);
}

void TwMain::showDate() {
    const chr::weekday weekday{chr::sys_days(m_currentDate)};
    m_logPage->lbWeekday->setText(kWeekdays[weekday.c_encoding()]);
    const unsigned month = static_cast<unsigned>(m_currentDate.month());
    // A month outside 1 to 12 is shown as "Jan"; the text reads month abbreviation, day, a comma
    // and the year.
    m_logPage->lbDate->setText(QString("%1 %2, %3")
                                   .arg(kMonths[(month >= 1 && month <= 12) ? month - 1 : 0])
                                   .arg(static_cast<unsigned>(m_currentDate.day()))
                                   .arg(static_cast<int>(m_currentDate.year())));
}

void TwMain::HelpContentsClick() {
    const std::string page = "HelpFiles/help_index.html";
    // The help pages in the data folder win; the shipped folder is tried only when they are
    // missing and a shipped folder is known.
    std::string path = platform::JoinPath(m_env.dataFolder, page);
    if (!QFileInfo::exists(gui::toQt(path)) && m_env.shippedFolder) {
        const std::string shipped = platform::JoinPath(*m_env.shippedFolder, page);
        if (QFileInfo::exists(gui::toQt(shipped))) path = shipped;
    }
    if (!QFileInfo::exists(gui::toQt(path))) {
        // The warning always names the data folder's HelpFiles, even when the shipped folder was
        // also tried.
        dialogs().showMessage(gui::MessageKind::Warning,
                              "The help pages are missing. They belong in the folder " +
                                  gui::toQt(platform::JoinPath(m_env.dataFolder, "HelpFiles")) + ".");
        return;
    }
    // When no browser can be started, the file's full path is shown so it can be opened by hand.
    if (!dialogs().openUrl(QUrl::fromLocalFile(gui::toQt(path)))) {
        dialogs().showMessage(gui::MessageKind::Information,
                              "No web browser could be started to show the help pages. You can open this "
                              "file in your browser yourself:\n" +
                                  gui::toQt(path));
    }
}

void TwMain::AboutClick() {
    TwAbout about(this);
    // Run modally through the dialog service.
    dialogs().execDialog(about);
}

void TwMain::writeSettings(const std::vector<std::pair<std::string, std::string>>& values) {
    reportStoreFailure(m_store.write(values));
}

void TwMain::reportStoreFailure(const platform::IoResult& result) {
    // Only the first settings failure is reported; later ones in the same run stay silent.
    if (result.ok() || m_storeFailureShown) return;
    m_storeFailureShown = true;
    dialogs().showMessage(gui::MessageKind::Warning,
                          "Zelko! could not save its settings (the last user and page, the window's "
                          "place):\n" +
                              gui::toQt(result.message) + "\nYour diary and profile are not affected.");
}

void TwMain::closeEvent(QCloseEvent* event) {
    // A stopped start-up or a fatal stop saves neither the day nor the profile.
    if (!m_stopped && !m_fatalStop) {
        // Close request: save what is unsaved. A day that could not be written is not lost
        // without asking.
        if (m_dayDirty && !HardSave() &&
            dialogs().ask(gui::MessageKind::Warning,
                          "Your changes to this day could not be saved. Close Zelko! anyway and lose them?",
                          gui::Buttons::YesNo) != gui::Answer::Yes) {
            event->ignore();
            return;
        }
        // A changed profile is saved; the outcome of SaveUser does not affect closing.
        if (m_profile.ProfileDirty()) SaveUser();
    }
    // The closing steps run on every accepted close, including after a stopped start-up.
    for (const CloseStep& step : m_env.steps.closing) {
        if (step.run) step.run(*this);
    }
    if (!m_stopped) {
        // A start-up that ended early leaves the store as it was: its last user is still the
        // one to offer next time.
        reportStoreFailure(gui::SaveWindowPlacement(m_store, *this));
        // The page index is stored as text next to the current user, for the next start-up to
        // read.
        writeSettings({{std::string(platform::kLastTabKey), std::to_string(m_output->currentIndex())},
                       {std::string(platform::kLastUserKey), m_profile.CurrentUser()}});
    }
    event->accept();
}

void TwMain::selectLogTab(std::intptr_t param) {
    QTabBar* tabs = m_logPage->pgDailyLog;
    int tab = -1;
    if (param == gui::kExerciseTabParam) {
        // The exercise tab is looked for among tabs 4 to 7 by its text; when several match, the
        // last one wins.
        for (int i = 4; i <= 7 && i < tabs->count(); ++i) {
            if (tabs->tabText(i) == "Exercise") tab = i;
        }
    } else if (param >= 0 && param < tabs->count()) {
        tab = static_cast<int>(param);
    }
    if (tab >= 0) tabs->setCurrentIndex(tab);
}

void TwMain::customEvent(QEvent* event) {
    // Only window-message events are handled here; every other custom event goes to QMainWindow.
    if (event->type() != gui::WindowMessageEvent::eventType()) {
        QMainWindow::customEvent(event);
        return;
    }
    const auto* message = static_cast<gui::WindowMessageEvent*>(event);
    // lParam carries a user record only for the two profile messages, which check it for null
    // before use.
    const auto* record = reinterpret_cast<const profile::TUserRec*>(message->lParam());
    switch (message->message()) {
        case gui::MSG_LOG_CHANGED:
            m_dayDirty = true;
            // What the food selector or the exercise list added is one change for undo.
            if (m_lastState) m_undo = std::move(m_lastState);
            // Switching to the Daily Log page goes through onPageChanged, which first writes the
            // day.
            if (m_output->currentIndex() != kPageDailyLog) m_output->setCurrentIndex(kPageDailyLog);
            // A new snapshot of the changed day is kept for the next change.
            m_lastState = std::make_unique<diary::DaySnapshot>(DayState());
            if (m_undoAction) m_undoAction->setEnabled(canUndo());
            Recalc();
            break;
        case gui::MSG_SHOW_LOG_TAB: {
            // Leaving the tab and filling the new one happen on the tab change; the same tab
            // is refilled as well.
            const int before = m_logPage->pgDailyLog->currentIndex();
            selectLogTab(message->wParam());
            // When the tab did not change, there is no tab change to refill it, so it is filled
            // here.
            if (m_logPage->pgDailyLog->currentIndex() == before) FillLogTab();
            break;
        }
        case gui::MSG_REFRESH_LOG:
        case gui::MSG_REFRESH_LOG_DISPLAY:
            FillLogTab();
            break;
        case gui::MSG_REBUILD_COLUMNS:
            RebuildColumns();
            break;
        case gui::MSG_PROFILE_FROM_SELECTOR:
            if (record) m_profile.replaceUser(*record);
            break;
        case gui::MSG_SETTINGS_APPLIED:
            if (record) SettingsApplied(*record);
            break;
        default:
            // Unknown messages return without accepting the event.
            return;  // not ours: left unaccepted
    }
    event->accept();
}

}  // namespace zelko::app
