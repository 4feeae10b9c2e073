/*
 * Shows one printed sheet at a time at a chosen zoom in a dialog. Its only state is the sheet
 * index and the zoom factor. Every control goes through showSheet or setZoom, which both end in
 * refresh. refresh repaints the sheet image from the report on each call and updates the page text
 * and the buttons. The report is held by reference, so it must outlive the dialog.
 */
#include "reports/ui/report_preview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "gui/named.h"
#include "gui/text_convert.h"
#include "reports/ui/report_sheet.h"

namespace zelko::reports::ui {
namespace {

// The item at index 2 (100%) is the one selected at start, matching m_zoom's 1.0.
constexpr int kZoomPercents[] = {50, 75, 100, 150, 200};

}  // namespace

ReportPreview::ReportPreview(const Report& report, std::function<void()> onPrint, std::function<void()> onSave,
                             QWidget* parent)
    : QDialog(parent), m_report(report) {
    using gui::Named;
    setObjectName("wReportPreview");
    const QString title = gui::toQt(report.title);
    setWindowTitle(title.isEmpty() ? QStringLiteral("Print Preview") : QStringLiteral("Print Preview - ") + title);

    m_previous = Named(new QPushButton(QStringLiteral("< Previous")), "bPrevious");
    m_next = Named(new QPushButton(QStringLiteral("Next >")), "bNext");
    m_pageText = Named(new QLabel, "lPage");
    m_zoomBox = Named(new QComboBox, "cbZoom");
    for (int percent : kZoomPercents) {
        // The item data is the factor, 150 → 1.5, read back when the selection changes.
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    }
    // This runs before the signal is connected below, so it does not call setZoom or repaint.
    m_zoomBox->setCurrentIndex(2);
    auto* print = Named(new QPushButton(QStringLiteral("Print...")), "bPrint");
    auto* save = Named(new QPushButton(QStringLiteral("Save as PDF...")), "bSavePdf");
    auto* close = Named(new QPushButton(QStringLiteral("Close")), "bClose");

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_previous);
    bar->addWidget(m_pageText);
    bar->addWidget(m_next);
    bar->addWidget(m_zoomBox);
    bar->addStretch();
    bar->addWidget(print);
    bar->addWidget(save);
    bar->addWidget(close);

    m_image = Named(new QLabel, "lSheet");
    m_image->setAlignment(Qt::AlignCenter);
    auto* scroll = Named(new QScrollArea, "saSheet");
    scroll->setWidget(m_image);
    scroll->setWidgetResizable(true);
    scroll->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);
    resize(800, 900);

    // These may pass −1 or one past the end; showSheet clamps both.
    connect(m_previous, &QPushButton::clicked, this, [this] { showSheet(m_sheet - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showSheet(m_sheet + 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int) { setZoom(m_zoomBox->currentData().toDouble()); });
    // The callbacks are moved into the lambdas. The dialog stays open after each one runs.
    connect(print, &QPushButton::clicked, this, [onPrint = std::move(onPrint)] { onPrint(); });
    connect(save, &QPushButton::clicked, this, [onSave = std::move(onSave)] { onSave(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // This paints the first sheet once the controls exist.
    refresh();
}

void ReportPreview::showSheet(int index) {
    const int count = SheetCount(m_report);
    // The upper bound is at least 0, so a report with no sheets gives index 0. With 3 sheets,
    // index 5 becomes 2 and −1 becomes 0.
    m_sheet = std::clamp(index, 0, std::max(0, count - 1));
    refresh();
}

void ReportPreview::setZoom(double zoom) {
    m_zoom = zoom;
    refresh();
}

void ReportPreview::refresh() {
    const int count = SheetCount(m_report);
    m_pageText->setText(QStringLiteral("Page %1 of %2").arg(m_sheet + 1).arg(count));
    m_previous->setEnabled(m_sheet > 0);
    // Next is enabled only while a later sheet exists: sheet 1 of 3 allows it, sheet 2 does not.
    m_next->setEnabled(m_sheet + 1 < count);
    // The image is repainted at the current zoom on every refresh, including page steps.
    m_image->setPixmap(QPixmap::fromImage(SheetImage(m_report, m_sheet, m_zoom)));
}

}  // namespace zelko::reports::ui
