// New User Setup Wizard (wWiz): six pages that ask for the new user's name, sex, height, weight,
// age, waist, activity level, target weight and diet type, then write a new profile under the
// first free user number and store it as "LastUser". "Next -->" checks the page it leaves;
// "<-- Previous" never does. On the first start (no profile file at all) the wizard cannot be
// cancelled: Escape and the window manager's close do nothing and there is no Cancel button.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "profile/new_user.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace zelko::gui {
class DialogService;
}

namespace zelko::profile::ui {

class TwWiz final : public QDialog {
    Q_OBJECT
  public:
    // folder: the data folder the new profile goes into; dialogs: where the page checks and the
    // failures of "Done" are shown.
    TwWiz(const std::string& folder, gui::DialogService& dialogs, QWidget* parent = nullptr);

    WizardMode mode() const { return m_mode; }
    int currentPage() const { return m_page; }
    // The fields as the logic takes them.
    WizardAnswers answers() const;
    // The base name of the profile "Done" wrote ("user002"); empty when none was written.
    const std::string& createdUser() const { return m_createdUser; }

    // Shows page p (0-5) and sets the buttons for it; no check.
    void showPage(int page);

    QLabel* lbPicture = nullptr;
    QStackedWidget* pages = nullptr;
    QLineEdit* edName = nullptr;
    QComboBox* edSex = nullptr;
    QLineEdit* edHeight = nullptr;
    QLineEdit* edWeight = nullptr;
    QLineEdit* edAge = nullptr;
    QLineEdit* edWaist = nullptr;
    std::array<QRadioButton*, 5> rbActivity{};  // Level 1 to Level 5
    QLineEdit* edTarget = nullptr;
    QComboBox* edDietType = nullptr;
    QPushButton* btPrevious = nullptr;
    QPushButton* btNext = nullptr;
    QPushButton* btDone = nullptr;
    QPushButton* btCancel = nullptr;

  public slots:
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildPages();
    void setButtons();
    void nextClick();
    void previousClick();
    void doneClick();
    QWidget* focusOf(int page) const;

    std::string m_folder;
    gui::DialogService& m_dialogs;
    WizardMode m_mode;
    int m_page = 0;
    QButtonGroup* m_activity = nullptr;
    std::string m_createdUser;
};

}  // namespace zelko::profile::ui
