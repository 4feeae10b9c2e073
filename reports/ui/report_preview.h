// Our own preview of a printed report: one sheet at a time at a chosen zoom, with "Print...",
// "Save as PDF..." and "Close". Sheet images are painted when shown, not beforehand.
#pragma once

#include <QDialog>
#include <functional>

#include "reports/report_pages.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace zelko::reports::ui {

class ReportPreview final : public QDialog {
    Q_OBJECT

  public:
    // onPrint and onSave act on the report; the preview stays open after them.
    ReportPreview(const Report& report, std::function<void()> onPrint, std::function<void()> onSave,
                  QWidget* parent = nullptr);

    int sheet() const { return m_sheet; }
    void showSheet(int index);
    void setZoom(double zoom);

  private:
    void refresh();

    const Report& m_report;
    int m_sheet = 0;
    double m_zoom = 1.0;
    QLabel* m_image = nullptr;
    QLabel* m_pageText = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QComboBox* m_zoomBox = nullptr;
};

}  // namespace zelko::reports::ui
