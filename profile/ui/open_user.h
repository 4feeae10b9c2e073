// Open User (wOpenUser): the users of the data folder by name, one to choose. The list is read
// afresh each time the window is made, so profiles added or removed since are shown as they are.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "profile/open_user.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace zelko::profile::ui {

class TwOpenUser final : public QDialog {
    Q_OBJECT
  public:
    // folder: the data folder whose "user*._zk" files are listed.
    explicit TwOpenUser(const std::string& folder, QWidget* parent = nullptr);

    // The profile file of the chosen line; empty while no line is chosen (which makes LoadUser
    // take the first profile of the folder).
    const std::string& chosenPath() const { return m_chosenPath; }
    const std::vector<UserListEntry>& entries() const { return m_entries; }

    QListWidget* lbNames = nullptr;
    QPushButton* btOpen = nullptr;
    QPushButton* btCancel = nullptr;

  private:
    void openClick();
    void lineDoubleClicked(QListWidgetItem* item);

    std::vector<UserListEntry> m_entries;  // line k of lbNames is entry k
    std::string m_chosenPath;
};

}  // namespace zelko::profile::ui
