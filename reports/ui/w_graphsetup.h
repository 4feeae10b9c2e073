// TwGraphSettings, "Display Settings for Graph": what the graph window draws. It edits its own
// copy of the user record; only OK writes the choices into it.
#pragma once

#include <QDialog>

#include "profile/user_rec.h"
#include "reports/graph_settings.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;

namespace zelko::gui {
class DialogService;
}

namespace zelko::reports::ui {

class TwGraphSettings : public QDialog {
    Q_OBJECT
  public:
    // rows: the nutrient table's rows the data lists are built from; they must outlive the window.
    TwGraphSettings(gui::DialogService& dialogs, profile::TUserRec user, const std::vector<NutrientRow>& rows,
                    Date today, QWidget* parent = nullptr);

    // The record with the choices stored (after OK) or as it came (otherwise).
    const profile::TUserRec& user() const { return m_user; }
    const GraphForm& form() const { return m_form; }

  private:
    QComboBox* addList(const char* name, const std::vector<std::string>& items);
    void showForm();
    void okClick();

    gui::DialogService& m_dialogs;
    profile::TUserRec m_user;
    const std::vector<NutrientRow>& m_rows;
    Date m_today;
    GraphForm m_form;
    bool m_showing = false;  // the form is being shown: changes are not the user's

    QComboBox* cbType1 = nullptr;
    QComboBox* cbData1 = nullptr;
    QComboBox* cbStyle1 = nullptr;
    QComboBox* cbColor1 = nullptr;
    QCheckBox* chkGraph2 = nullptr;
    QComboBox* cbType2 = nullptr;
    QComboBox* cbData2 = nullptr;
    QComboBox* cbStyle2 = nullptr;
    QComboBox* cbColor2 = nullptr;
    QComboBox* cbPeriod = nullptr;
    QRadioButton* rbLatest = nullptr;
    QRadioButton* rbDateRange = nullptr;
    QDateEdit* edDateFrom = nullptr;
    QDateEdit* edDateTo = nullptr;
    QLabel* lNote1 = nullptr;
    QLabel* lNote2 = nullptr;
};

}  // namespace zelko::reports::ui
