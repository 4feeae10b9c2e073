#include "reports/ui/wGraph2.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/dialogs.h"
#include "gui/wait_cursor.h"
#include "reports/graph_build.h"
#include "reports/graph_picture.h"
#include "reports/ui/drawing_painter.h"

namespace zelko::reports::ui {

TwGraph::TwGraph(profile::TUserRec user, int person, datasets::TTzDbf& diary, datasets::TTzDbf& nutrients,
                 Date diaryDate, Date today, float metabolism, QWidget* parent)
    : QDialog(parent), m_user(std::move(user)), m_person(person), m_diary(diary), m_diaryDate(diaryDate),
      m_today(today), m_metabolism(metabolism) {
    setObjectName("wGraph");
    setWindowTitle("Graph");
    m_picture = new QLabel(this);
    m_picture->setObjectName("imgGraph");
    m_picture->setFixedSize(kGraphWidth, kGraphHeight);
    auto* close = new QPushButton("Close", this);
    close->setObjectName("cbClose");
    m_prevDay = new QPushButton("<< Day", this);
    m_prevDay->setObjectName("cbPrevDay");
    m_nextDay = new QPushButton("Day >>", this);
    m_nextDay->setObjectName("cbNextDay");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_prevDay);
    buttons->addWidget(m_nextDay);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picture);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_prevDay, &QPushButton::clicked, this, [this] { stepDay(-1); });
    connect(m_nextDay, &QPushButton::clicked, this, [this] { stepDay(1); });

    // A daily summary shows the diary's day.
    if (Choice(m_user.gr_type1, GraphTypes()) == kDailySummary) {
        m_user.gr_time = std::string(kDateRange);
        m_user.gr_date_from = ShortDate(m_diaryDate);
    }
    m_rows = ReadNutrientRows(nutrients);
    redraw();
}

void TwGraph::redraw() {
    const gui::WaitCursor wait;
    const Drawing screen = BuildGraph(m_user, {m_diary, m_person, m_rows, m_diaryDate, m_today, m_metabolism});
    m_screen = Render(screen, {kGraphWidth, kGraphHeight}, 1.0);
    m_print = Render(ForPrint(screen), {kPrintWidth, kPrintHeight}, kPrintScale);
    m_picture->setPixmap(QPixmap::fromImage(m_screen));
    const bool summary = Choice(m_user.gr_type1, GraphTypes()) == kDailySummary;
    m_prevDay->setVisible(summary);
    m_nextDay->setVisible(summary);
}

void TwGraph::stepDay(int days) {
    Date from = ParseShortDate(m_user.gr_date_from).value_or(m_today);
    if (m_user.gr_time != kDateRange) {
        m_user.gr_time = std::string(kDateRange);
        from = m_today;
    }
    m_user.gr_date_from = ShortDate(AddDays(from, days));
    redraw();
}

}  // namespace zelko::reports::ui
