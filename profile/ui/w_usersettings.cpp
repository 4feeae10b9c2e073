// Daily Log Settings: a heading, a diagram of the daily log and one row per setting.
#include "profile/ui/w_usersettings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/click_label.h"
#include "gui/dialogs.h"
#include "gui/text_convert.h"
#include "gui/window_messages.h"

namespace zelko::profile::ui {
namespace {

// The array size is a template parameter, so any fixed list of choices fits; no item is made
// current here, Load does that.
template <std::size_t N>
QComboBox* Choice(QWidget* parent, const char* name, const std::array<std::string_view, N>& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (std::string_view item : items) box->addItem(gui::toQt(item));
    return box;
}

// autoDefault is off, so a button that gets the focus does not take Enter; only Save, marked
// default, answers it.
QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TwSettings::TwSettings(gui::DialogService& dialogs, SettingsLinks links, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_links(std::move(links)) {
    setObjectName("wSettings");
    setWindowTitle("Daily Log Settings");
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* words = new QVBoxLayout;
    auto* heading = new QLabel(" Settings ", this);
    QFont big = heading->font();
    big.setBold(true);
    // The heading is bold and 1.4 times the default point size.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    heading->setFont(big);
    words->addWidget(heading);
    auto* text =
        new QLabel("You can change how the Daily Log looks by modifying the settings on this page", this);
    text->setWordWrap(true);
    words->addWidget(text);
    words->addStretch();
    top->addLayout(words, 1);
    auto* diagram = new QLabel(this);
    diagram->setObjectName("imDiagram");
    diagram->setPixmap(QPixmap(":/pictures/settings.jpg"));
    top->addWidget(diagram);
    layout->addLayout(top);

    // The three combo boxes take their items from the choice lists; Load later selects one of them
    // by text.
    cbMeals = Choice(this, "cbMeals", kMealChoices);
    cbFields = Button(this, "cbFields", "Change Displayed Fields");
    cbDailyTotals = Choice(this, "cbDailyTotals", kDailyTotalsChoices);
    cbDailySummary = Choice(this, "cbDailySummary", kSummaryChoices);
    cbDietGoals = Button(this, "cbDietGoals", "Change Daily Diet Goals");
    // Every control in the middle column gets the same minimum width, so the grid's column lines
    // up.
    for (QWidget* control :
         std::initializer_list<QWidget*>{cbMeals, cbFields, cbDailyTotals, cbDailySummary, cbDietGoals}) {
        control->setMinimumWidth(180);
    }
    // A clickable label in place of a plain one: clicking it opens Summary Information through the
    // links.
    lbDailyGraphs = new gui::ClickLabel("Daily Graphs:", this);
    lbDailyGraphs->setObjectName("lbDailyGraphs");

    struct Row {
        QWidget* label;
        QWidget* control;
        const char* explanation;
    };
    // The order of these rows is the order of the grid's rows: row i goes to grid row i.
    const Row rows[] = {
        {new QLabel("Number of Meals:", this), cbMeals, "(changes the # of meals you want to have each day)"},
        {new QLabel("Displayed Fields:", this), cbFields,
         "(lets you choose which vitamins, minerals, and other items to display)"},
        {new QLabel("Display Summary:", this), cbDailyTotals, "(turn on or off the display of summary data)"},
        {lbDailyGraphs, cbDailySummary, "(change the summary graphs to show what interests you"},
        {new QLabel("Diet Goals:", this), cbDietGoals, "(set only the goals you want)"},
    };
    auto* grid = new QGridLayout;
    int r = 0;
    for (const Row& row : rows) {
        auto* explanation = new QLabel(row.explanation, this);
        explanation->setWordWrap(true);
        grid->addWidget(row.label, r, 0);
        grid->addWidget(row.control, r, 1);
        grid->addWidget(explanation, r, 2);
        ++r;
    }
    // Only the explanation column grows when the window widens.
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    auto* closing = new QHBoxLayout;
    closing->addStretch();
    btSave = Button(this, "btSave", "Save");
    btSave->setDefault(true);
    btCancel = Button(this, "btCancel", "Cancel");
    closing->addWidget(btSave);
    closing->addWidget(btCancel);
    layout->addLayout(closing);

    connect(btSave, &QPushButton::clicked, this, &TwSettings::SaveClick);
    // Cancel sends nothing; the copy, with any change its buttons made, is replaced by the next
    // Load.
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The chooser notifies this window, which leaves its two messages alone: the list reaches the
    // main window with Save.
    connect(cbFields, &QPushButton::clicked, this, [this] {
        // The chooser works on m_copy, so its changes reach the main window only through Save; its
        // return value is not used.
        if (m_links.changeFields) m_links.changeFields(this, m_copy);
    });
    connect(lbDailyGraphs, &gui::ClickLabel::clicked, this, [this] {
        if (m_links.summaryInfo) m_links.summaryInfo();
    });
    // With no goal window linked the button is disabled; the lambda checks again before calling.
    cbDietGoals->setEnabled(static_cast<bool>(m_links.dietGoals));
    connect(cbDietGoals, &QPushButton::clicked, this, [this] {
        if (m_links.dietGoals) m_links.dietGoals(m_copy);
    });
    // Width 700, height from the layout's size hint.
    resize(700, sizeHint().height());
}

// Every opening starts from a fresh copy of the record; setCurrentText on these non-editable boxes
// leaves the box as it was when the text matches no item.
void TwSettings::Load(QObject* mainWindow, const TUserRec& record) {
    m_main = mainWindow;
    m_copy = record;
    const LogSettingsChoice choice = ReadLogSettings(m_copy);
    cbMeals->setCurrentText(gui::toQt(choice.meals));
    cbDailyTotals->setCurrentText(gui::toQt(choice.dailyTotals));
    cbDailySummary->setCurrentText(gui::toQt(choice.summary));
}

// Load comes first so the window shows this record's settings; the dialog service's result is
// returned as is.
int TwSettings::Execute(QObject* mainWindow, const TUserRec& record) {
    Load(mainWindow, record);
    return m_dialogs.execDialog(*this);
}

void TwSettings::SaveClick() {
    // The three chosen texts are written into the copy, not into the main window's record.
    WriteLogSettings({gui::fromQt(cbMeals->currentText()), gui::fromQt(cbDailyTotals->currentText()),
                      gui::fromQt(cbDailySummary->currentText())},
                     m_copy);
    // The message carries the address of m_copy, this window's member, as its pointer argument;
    // accept follows only after it is sent.
    gui::SendWindowMessage(m_main, gui::MSG_SETTINGS_APPLIED, 0, reinterpret_cast<std::intptr_t>(&m_copy));
    accept();
}

}  // namespace zelko::profile::ui
