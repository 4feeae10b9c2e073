/*
 * Turns a built report into output through WriteSheets: PDF bytes in memory, a PDF file, or a
 * chosen printer. TwReport::open keeps the report in m_report and runs the preview, whose print
 * and save buttons call back into print and saveAsPdf, which read m_report. SaveReportPdf builds
 * the bytes with ReportPdf and then hands them to WriteFileAtomically. Failures come back as
 * message strings, where an empty string means success, and TwReport turns them into error
 * messages.
 */
#include "reports/ui/wr_blank.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>

#include "gui/dialogs.h"
#include "gui/text_convert.h"
#include "platform/atomic_file.h"
#include "reports/ui/report_preview.h"
#include "reports/ui/report_sheet.h"

namespace zelko::reports::ui {
namespace {

// Joins name and title as "name - title": name "Menu" with title "Week 1" gives "Menu - Week 1".
// Either one alone is used when the other is empty, and both empty give an empty string.
QString DocumentTitle(const Report& report) {
    const QString title = gui::toQt(report.title);
    const QString name = gui::toQt(report.name);
    if (title.isEmpty()) return name;
    return name.isEmpty() ? title : name + QStringLiteral(" - ") + title;
}

QString SuggestedFileName(const Report& report) {
    QString base = DocumentTitle(report);
    // An empty title still needs a file name, so it falls back to "Report.pdf".
    if (base.isEmpty()) base = QStringLiteral("Report");
    // Characters no file name on any system may hold.
    for (QChar& c : base) {
        // Control characters below 32 are replaced as well: "A/B: C" becomes "A_B_ C".
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32) c = QLatin1Char('_');
    }
    return base + QStringLiteral(".pdf");
}

}  // namespace

std::optional<QByteArray> ReportPdf(const Report& report, QString* error) {
    QByteArray bytes;
    {
        // The buffer is declared before the writer, so the writer is destroyed first, while the
        // buffer still exists to take the end of the PDF.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(DocumentTitle(report));
        writer.setCreator(QStringLiteral("Zelko!"));
        const QString failed = WriteSheets(report, writer);
        if (!failed.isEmpty()) {
            // error may be null when the caller only needs success or failure.
            if (error) *error = failed;
            return std::nullopt;
        }
    }  // the writer finishes the file when it goes
    return bytes;
}

QString SaveReportPdf(const Report& report, const QString& path) {
    QString error;
    const auto pdf = ReportPdf(report, &error);
    if (!pdf) {
        // The message names the path, e.g. "The report could not be saved as /tmp/a.pdf:
        // <reason>".
        return QStringLiteral("The report could not be saved as %1: %2").arg(path, error);
    }
    const auto written =
        platform::WriteFileAtomically(path.toStdString(), std::string_view(pdf->constData(), std::size_t(pdf->size())));
    if (!written.ok()) {
        return QStringLiteral("The report could not be saved: ") + QString::fromStdString(written.message);
    }
    return {};
}

void TwReport::open(Report report) {
    m_report = std::move(report);
    // The callbacks capture this. That holds because the preview lives only until execDialog
    // returns.
    ReportPreview preview(
        m_report, [this] { print(); }, [this] { saveAsPdf(); }, m_parent);
    m_dialogs.execDialog(preview);
}

bool TwReport::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(DocumentTitle(m_report));
    // Presets the page range to every sheet, 1 through SheetCount.
    printer.setFromTo(1, SheetCount(m_report));
    // Cancelling the dialog returns false with no message.
    if (!m_dialogs.choosePrinter(printer)) {
        return false;
    }
    const QString failed = WriteSheets(m_report, printer);
    if (!failed.isEmpty()) {
        m_dialogs.showMessage(gui::MessageKind::Error, QStringLiteral("The report could not be printed: ") + failed);
        return false;
    }
    return true;
}

bool TwReport::saveAsPdf() {
    auto path = m_dialogs.saveFileName(QStringLiteral("Save as PDF"), SuggestedFileName(m_report),
                                       QStringLiteral("PDF files (*.pdf)"));
    if (!path) {
        return false;
    }
    // Adds the extension when it is missing: "menu" becomes "menu.pdf", while "menu.PDF" is kept
    // as it is.
    if (!path->endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        *path += QStringLiteral(".pdf");
    }
    const QString failed = SaveReportPdf(m_report, *path);
    if (!failed.isEmpty()) {
        m_dialogs.showMessage(gui::MessageKind::Error, failed);
        return false;
    }
    return true;
}

}  // namespace zelko::reports::ui
