/*
 * A month calendar that lists one row per day from reports::FillMonth, with five columns from the
 * date to the total calorie change, plus the month's total. SetDiarySource must be called before
 * FillMonth, because FillMonth dereferences the diary pointer. The first FillMonth restores the
 * stored window position, and done saves it on every close. The month buttons refill relative to
 * the month shown. A double-click records that day and accepts, while Close rejects, so chosenDate
 * is meaningful only after an accept.
 */
#include "reports/ui/w_calendar.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/text_convert.h"
#include "gui/wait_cursor.h"
#include "gui/widget_placement.h"

namespace zelko::reports::ui {
namespace {

using namespace std::chrono;

// Pixel widths of the five columns. They sum to 397, which fits within the table's fixed width of
// 409.
constexpr int kWidths[] = {105, 60, 70, 67, 95};
const QColor kTodayBackground(255, 204, 204);

// The locale's date separator, short weekday names and long month names.
CalendarNames LocaleNames() {
    const QLocale locale;  // the system's unless the program chose another
    CalendarNames names;
    // The separator is the first non-letter of the short date format; for "M/d/yy" it is "/".
    for (QChar c : locale.dateFormat(QLocale::ShortFormat)) {
        if (!c.isLetter()) {
            names.separator = gui::fromQt(QString(c));
            break;
        }
    }
    for (int d = 0; d < 7; ++d) {
        // Qt numbers Monday as 1 and Sunday as 7, so index 0 holds Sunday and indexes 1 to 6 hold
        // Monday through Saturday.
        names.weekdays[std::size_t(d)] = gui::fromQt(locale.dayName(d == 0 ? 7 : d, QLocale::ShortFormat));
    }
    for (int m = 1; m <= 12; ++m) {
        names.months[std::size_t(m - 1)] = gui::fromQt(locale.standaloneMonthName(m, QLocale::LongFormat));
    }
    return names;
}

year_month_day Today() {
    // system_clock counts from the UTC epoch, so this is the UTC calendar day.
    return year_month_day(floor<days>(system_clock::now()));
}

}  // namespace

TwCalendar::TwCalendar(platform::AppSettingsStore* store, QWidget* parent)
    : QDialog(parent), m_store(store), m_today(Today()) {
    setObjectName("wCalendar");
    setWindowTitle("Calendar");
    m_monthName = new QLabel(this);
    m_monthName->setObjectName("lMonthName");
    m_menuName = new QLabel(this);
    m_menuName->setObjectName("lMenuName");
    // It shares the month name's grid cell; FillMonth makes exactly one of the two visible.
    m_menuName->hide();
    m_days = new QTableWidget(0, 5, this);
    m_days->setObjectName("sgDays");
    m_days->setHorizontalHeaderLabels({"Date", "Cals In", " - Metabolism", " - Exercise", " = Total Change"});
    QFont bold = m_days->horizontalHeader()->font();
    bold.setBold(true);
    // Columns 1 and 4 ("Cals In" and "Total Change") are bold, matching the bold cells FillMonth
    // writes.
    for (int c : {1, 4}) m_days->horizontalHeaderItem(c)->setFont(bold);
    m_days->verticalHeader()->hide();
    m_days->verticalHeader()->setDefaultSectionSize(20);
    m_days->setWordWrap(false);
    QFont small = m_days->font();
    small.setPointSize(8);  // the columns' widths fit the list's small type
    m_days->setFont(small);
    m_days->setFixedWidth(534 - 125);  // the window's width less the button column
    m_days->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_days->setSelectionMode(QAbstractItemView::SingleSelection);
    m_days->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < 5; ++c) m_days->setColumnWidth(c, kWidths[c]);
    m_prev = new QPushButton("<< Last Month", this);
    m_prev->setObjectName("cbPrev");
    m_next = new QPushButton("Next Month >>", this);
    m_next->setObjectName("cbNext");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("cbClose");
    auto* hint = new QLabel("( Double-Click    on a day to      go to it. )", this);
    hint->setWordWrap(true);
    hint->setFixedWidth(100);
    auto* totalCaption = new QLabel("Total Monthly Calorie Change", this);
    totalCaption->setObjectName("pSummary");
    m_total = new QLabel(this);
    m_total->setObjectName("lTotalChange");

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_prev, 0, 0);
    grid->addWidget(m_monthName, 0, 1, Qt::AlignCenter);
    grid->addWidget(m_menuName, 0, 1, Qt::AlignCenter);
    grid->addWidget(m_next, 0, 2);
    grid->addWidget(m_days, 1, 0, 1, 3);
    auto* print = new QPushButton("Print...", this);
    print->setObjectName("cbPrint");
    print->setEnabled(false);  // printing arrives with the printed reports
    auto* side = new QVBoxLayout;
    side->addWidget(close);
    side->addWidget(print);
    side->addStretch();
    grid->addLayout(side, 1, 3);
    grid->addWidget(hint, 2, 3);
    grid->addWidget(totalCaption, 2, 0, 1, 2, Qt::AlignRight);
    grid->addWidget(m_total, 2, 2);
    resize(534, 560);

    // Reject, so a Close never yields a chosen date; only pickRow accepts.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_prev, &QPushButton::clicked, this, [this] { stepMonth(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { stepMonth(1); });
    connect(m_days, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { pickRow(row); });
}

void TwCalendar::ShowMenuTitle(const QString& title) {
    m_menuName->setText("Menu:  " + title);
}

void TwCalendar::SetDiarySource(datasets::TTzDbf& diary, int person, int metabolism) {
    m_diary = &diary;
    m_person = person;
    m_metabolism = metabolism;
}

void TwCalendar::FillMonth(year_month month, int selectDay) {
    // Placement is applied only on the first fill, after construction. m_placed is set even
    // without a store, so later months never move the window.
    if (m_store != nullptr && !m_placed) {
        gui::RestoreWindowPosition(*m_store, *this);
    }
    m_placed = true;
    const gui::WaitCursor wait;
    const CalendarNames names = LocaleNames();
    m_month = reports::FillMonth(*m_diary, m_person, m_metabolism, month, names);
    const bool menu = m_month.menuMode;
    m_monthName->setText(gui::toQt(MonthCaption(m_month.month, names)));
    m_monthName->setVisible(!menu);
    m_menuName->setVisible(menu);
    m_prev->setVisible(!menu);
    m_next->setVisible(!menu);
    m_total->setVisible(!menu);
    // The caption is not kept as a member, so it is found by its object name.
    findChild<QLabel*>("pSummary")->setVisible(!menu);

    m_days->clearSelection();
    // Row r holds day r+1. setItem on a filled cell replaces the previous item, so refilling does
    // not pile up items.
    m_days->setRowCount(int(m_month.rows.size()));
    // The today highlight applies only when the shown month is the real current month and menu
    // mode is off.
    const bool currentMonth = year_month(m_today.year(), m_today.month()) == m_month.month && !menu;
    for (int r = 0; r < int(m_month.rows.size()); ++r) {
        const CalendarRow& row = m_month.rows[std::size_t(r)];
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(gui::toQt(row.cells[std::size_t(c)]));
            QFont font = m_days->font();
            // Data columns of a day without data are greyed, and that takes precedence over bold.
            // The date column is never greyed.
            if (c >= 1 && !row.hasData) {
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            } else if (c == 1 || c == 4) {
                font.setBold(true);
            }
            // Today the 14th highlights row 13.
            if (c == 0 && currentMonth && unsigned(m_today.day()) == unsigned(r + 1)) {
                font.setBold(true);
                item->setBackground(kTodayBackground);
            }
            item->setFont(font);
            m_days->setItem(r, c, item);
        }
    }
    m_days->setColumnHidden(2, menu);
    m_days->setColumnHidden(3, menu);
    m_days->setColumnHidden(4, menu);
    m_total->setText(QString::number(m_month.total));
    // selectDay is 1-based. 0 or a day past the month's rows selects nothing.
    if (selectDay > 0 && selectDay <= int(m_month.rows.size())) {
        m_days->selectRow(selectDay - 1);
    }
}

void TwCalendar::stepMonth(int months) {
    // year_month arithmetic carries across years, so December plus 1 is January of the next year.
    // No day is selected after a step.
    FillMonth(m_month.month + std::chrono::months(months));
}

void TwCalendar::done(int result) {
    // done is reached by accept, reject and Escape alike, so the placement is saved however the
    // window closes.
    if (m_store != nullptr) {
        gui::SaveWindowPlacement(*m_store, *this);
    }
    QDialog::done(result);
}

void TwCalendar::pickRow(int row) {
    if (row < 0 || row >= int(m_month.rows.size())) {
        return;  // a double-click on no row picks nothing
    }
    // Row 0 is day 1, so a double-click on row 4 chooses the 5th of the shown month.
    m_chosen = year_month_day(m_month.month.year(), m_month.month.month(), day(unsigned(row + 1)));
    accept();
}

}  // namespace zelko::reports::ui
