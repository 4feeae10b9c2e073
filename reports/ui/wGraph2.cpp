/*
 * A dialog that shows one graph drawn from the user record's graph settings and the diary. Every
 * change goes through redraw, which builds one Drawing and renders it twice: a screen image shown
 * in the label, and a larger print image that "Save Picture..." writes. The day buttons move the
 * start of the date range, and "Display..." edits a copy of the record in TwGraphSettings. Both
 * then call redraw, which also shows the day buttons only while the graph type is the daily
 * summary. The diary table is held by reference; the nutrient table is read once and not kept.
 */
#include "reports/ui/wGraph2.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/dialogs.h"
#include "gui/wait_cursor.h"
#include "reports/graph_build.h"
#include "reports/graph_picture.h"
#include "reports/ui/drawing_painter.h"
#include "reports/ui/w_graphsetup.h"

namespace zelko::reports::ui {

TwGraph::TwGraph(gui::DialogService& dialogs, profile::TUserRec user, int person, datasets::TTzDbf& diary, datasets::TTzDbf& nutrients,
                 Date diaryDate, Date today, float metabolism, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_user(std::move(user)), m_person(person), m_diary(diary), m_diaryDate(diaryDate),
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
    auto* display = new QPushButton("Display...", this);
    display->setObjectName("cbDisplay");
    auto* save = new QPushButton("Save Picture...", this);
    save->setObjectName("cbSavePicture");
    auto* print = new QPushButton("Print...", this);
    print->setObjectName("cbPrint");
    print->setEnabled(false);  // printing arrives with the printed reports
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_prevDay);
    buttons->addWidget(m_nextDay);
    buttons->addStretch();
    buttons->addWidget(display);
    buttons->addWidget(save);
    buttons->addWidget(print);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picture);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_prevDay, &QPushButton::clicked, this, [this] { stepDay(-1); });
    connect(m_nextDay, &QPushButton::clicked, this, [this] { stepDay(1); });
    connect(display, &QPushButton::clicked, this, &TwGraph::displayClick);
    connect(save, &QPushButton::clicked, this, &TwGraph::savePictureClick);

    // A daily summary shows the diary's day.
    if (Choice(m_user.gr_type1, GraphTypes()) == kDailySummary) {
        // Switching to a date range here means stepDay later moves from the diary's day instead of
        // resetting to today.
        m_user.gr_time = std::string(kDateRange);
        m_user.gr_date_from = ShortDate(m_diaryDate);
    }
    // Only this copy of the rows is kept, so redraws and the settings dialog see the nutrients as
    // they were when the window opened.
    m_rows = ReadNutrientRows(nutrients);
    redraw();
}

void TwGraph::redraw() {
    const gui::WaitCursor wait;
    // Both images come from this one Drawing, so the saved picture always matches what is on
    // screen.
    const Drawing screen = BuildGraph(m_user, {m_diary, m_person, m_rows, m_diaryDate, m_today, m_metabolism});
    m_screen = Render(screen, {kGraphWidth, kGraphHeight}, 1.0);
    m_print = Render(ForPrint(screen), {kPrintWidth, kPrintHeight}, kPrintScale);
    m_picture->setPixmap(QPixmap::fromImage(m_screen));
    // Re-evaluated on every redraw because the settings dialog may have changed the graph type.
    const bool summary = Choice(m_user.gr_type1, GraphTypes()) == kDailySummary;
    m_prevDay->setVisible(summary);
    m_nextDay->setVisible(summary);
}

void TwGraph::stepDay(int days) {
    // A stored start date that does not parse falls back to today.
    Date from = ParseShortDate(m_user.gr_date_from).value_or(m_today);
    // From a "latest" period, the first step counts from today: "<< Day" then shows yesterday.
    // Within a range whose start is day 10, a step of -1 gives day 9.
    if (m_user.gr_time != kDateRange) {
        m_user.gr_time = std::string(kDateRange);
        from = m_today;
    }
    m_user.gr_date_from = ShortDate(AddDays(from, days));
    redraw();
}

void TwGraph::displayClick() {
    // The dialog edits its own copy of m_user, so Cancel leaves this window's record unchanged.
    TwGraphSettings settings(m_dialogs, m_user, m_rows, m_today, this);
    if (m_dialogs.execDialog(settings) == QDialog::Accepted) {
        m_user = settings.user();
    }
    redraw();
}

void TwGraph::savePictureClick() {
    std::optional<QString> name =
        m_dialogs.saveFileName("Save Picture", QString(), "PNG pictures (*.png)");
    // A cancelled or empty name saves nothing and shows no message.
    if (!name || name->isEmpty()) {
        return;
    }
    // "chart" becomes "chart.png". A name that already has a suffix keeps it, yet the writer below
    // always writes PNG data.
    if (QFileInfo(*name).suffix().isEmpty()) {
        *name += ".png";
    }
    QImageWriter writer(*name, "png");
    if (!writer.write(m_print)) {
        m_dialogs.showMessage(gui::MessageKind::Error,
                              "The picture could not be saved as " + *name + ":\n" + writer.errorString());
    }
}

}  // namespace zelko::reports::ui
