// Display Food Values (TwDisplayOptions, wDisplayOptions): the column chooser. Five pages of
// nutrients as flat buttons, eleven check boxes with a scroll bar, Select All/None, Save and
// Cancel. It works on a copy of the record it is given and copies it back on Save, then tells
// the window that opened it to rebuild its columns and refill the log. Created once and kept;
// every opening starts afresh on "Energy".
#pragma once

#include <QDialog>
#include <array>
#include <vector>

#include "profile/display_options.h"
#include "profile/user_rec.h"

class QCheckBox;
class QPushButton;
class QScrollBar;

namespace zelko::datasets {
class TTzDbf;
}
namespace zelko::gui {
class DialogService;
}
namespace zelko::platform {
class AppSettingsStore;
}

namespace zelko::profile::ui {

class TwDisplayOptions final : public QDialog {
    Q_OBJECT
  public:
    // store: where the window's placement is kept (none: not kept).
    TwDisplayOptions(gui::DialogService& dialogs, platform::AppSettingsStore* store,
                     QWidget* parent = nullptr);

    // Opens the chooser modally on the record with the rows of the nutrient table; on Save the
    // record is replaced and notify receives MSG_REBUILD_COLUMNS, then MSG_REFRESH_LOG_DISPLAY.
    // When the table cannot be read the user is told so and nothing opens. Returns the result.
    int Execute(QObject* notify, datasets::TTzDbf& nutrients, TUserRec& record);
    int Execute(QObject* notify, const std::vector<NutrientRow>& rows, TUserRec& record);

    // The state of one opening without showing the window (Execute does this first).
    void Load(QObject* notify, const std::vector<NutrientRow>& rows, TUserRec& record);
    void ShowPage(int page);
    int currentPage() const { return m_page; }
    int offset() const { return m_offset; }
    const DisplayOptions& options() const { return m_options; }

    std::array<QPushButton*, DisplayOptions::kPageCount> pageButtons{};
    std::array<QCheckBox*, DisplayOptions::kBoxes> boxes{};  // cb1 ... cb11
    QScrollBar* sbScroll = nullptr;
    QPushButton* btSelectAll = nullptr;
    QPushButton* btSelectNone = nullptr;
    QPushButton* btSave = nullptr;
    QPushButton* btCancel = nullptr;

  public slots:
    void done(int result) override;

  private:
    void ShowBoxes();
    void SaveClick();

    gui::DialogService& m_dialogs;
    platform::AppSettingsStore* m_store;
    QObject* m_notify = nullptr;
    TUserRec* m_record = nullptr;
    TUserRec m_copy;
    DisplayOptions m_options;
    int m_page = 0;
    int m_offset = 1;
};

}  // namespace zelko::profile::ui
