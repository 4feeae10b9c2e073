// TwVitamins, the "Nutrient Profile": the nutrients tracked, class by class, with the daily
// allowance of each vitamin and mineral for the user's sex and age, and the help page of the
// nutrient picked.
#pragma once

#include <QDialog>
#include <QTextBrowser>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/allowances.h"
#include "profile/user_rec.h"
#include "reports/nutrient_profile.h"

class QTabBar;

namespace zelko::datasets {
class TTzDbf;
}
namespace zelko::gui {
class StringGrid;
}

namespace zelko::reports::ui {

// Where the help pages are: the data folder's "HelpFiles", else the installation's.
struct HelpFolders {
    std::string data;
    std::optional<std::string> shipped;
};

// The pane that shows a help page: only local pages of the help folders, links followed inside
// the pane, nothing fetched from the network.
class HelpPane : public QTextBrowser {
    Q_OBJECT
  public:
    HelpPane(HelpFolders folders, QWidget* parent = nullptr);
    // Shows HelpFiles/<tag>.htm, or a note naming the page when there is none.
    void showPage(const std::string& tag, const QString& nutrient);
    QVariant loadResource(int type, const QUrl& name) override;

  private:
    void follow(const QUrl& link);
    bool isHelpFile(const QString& path) const;

    HelpFolders m_folders;
};

class TwVitamins : public QDialog {
    Q_OBJECT
  public:
    // The nutrient table is read once, here.
    TwVitamins(const profile::TUserRec& user, datasets::TTzDbf& nutrients, HelpFolders folders,
               QWidget* parent = nullptr);

    // Shows a class's page: 0 "Vitamins" … 4 "Other".
    void showClass(int page);

  private:
    void showRow(int row);

    catalogue::TAllowances m_allowances;
    std::array<std::vector<ProfileEntry>, kProfileClasses> m_classes;
    int m_page = 0;
    QTabBar* tcClasses = nullptr;
    gui::StringGrid* sgNutrients = nullptr;
    HelpPane* wbHelp = nullptr;
};

}  // namespace zelko::reports::ui
