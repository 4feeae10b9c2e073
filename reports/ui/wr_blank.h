// The report window: the one place every printed report goes through. The asking window builds
// the report (reports/report_documents.h) and hands it over; the report opens in our preview,
// from which it is printed through the print dialog of the dialog service or saved as a PDF.
// The report is kept until the next one replaces it.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "reports/report_pages.h"

class QWidget;

namespace zelko::gui {
class DialogService;
}

namespace zelko::reports::ui {

// The report as PDF bytes (US Letter pages, texts kept as texts); nothing on failure, with the
// reason in *error.
std::optional<QByteArray> ReportPdf(const Report& report, QString* error);

// Writes the report as a PDF file: beside the file first, then renamed over it, so a failure
// leaves no partial file and keeps an older one. Empty on success, else the message to show.
QString SaveReportPdf(const Report& report, const QString& path);

class TwReport {
  public:
    explicit TwReport(gui::DialogService& dialogs, QWidget* parent = nullptr)
        : m_dialogs(dialogs), m_parent(parent) {}

    // Shows the report in the preview until the user closes it.
    void open(Report report);
    // The print dialog; on OK every sheet goes to the chosen printer, in order. Cancel prints
    // nothing. True when printed; a printer that fails gives a message.
    bool print();
    // Asks a file name and saves the report there as a PDF; a failure gives a message.
    bool saveAsPdf();

    const Report& report() const { return m_report; }

  private:
    gui::DialogService& m_dialogs;
    QWidget* m_parent;
    Report m_report;
};

}  // namespace zelko::reports::ui
