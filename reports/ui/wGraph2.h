// TwGraph, the graph window: the picture the graph settings ask for on screen, its print copy,
// the day buttons of the daily summaries, "Display..." for the settings, "Save Picture..." for
// the print copy as a PNG file, and "Close", which hands the settings back.
#pragma once

#include <QDialog>
#include <QImage>

#include "profile/user_rec.h"
#include "reports/graph_values.h"

class QLabel;
class QPushButton;

namespace zelko::datasets {
class TTzDbf;
}
namespace zelko::gui {
class DialogService;
}

namespace zelko::reports::ui {

class TwGraph : public QDialog {
    Q_OBJECT
  public:
    // The diary and nutrient tables must outlive the window.
    TwGraph(gui::DialogService& dialogs, profile::TUserRec user, int person, datasets::TTzDbf& diary, datasets::TTzDbf& nutrients,
            Date diaryDate, Date today, float metabolism, QWidget* parent = nullptr);

    // The user record as the window leaves it (the caller keeps it and marks the profile changed).
    const profile::TUserRec& user() const { return m_user; }
    const QImage& screenImage() const { return m_screen; }
    const QImage& printImage() const { return m_print; }

    // Draws the picture the settings ask for again.
    void redraw();
    // "<< Day" and "Day >>": the summary's day one day back or forward.
    void stepDay(int days);
    // "Display...": the settings dialog; the picture is drawn again whatever it answered.
    void displayClick();
    // "Save Picture...": the print image as a PNG file the user names.
    void savePictureClick();

  private:
    gui::DialogService& m_dialogs;
    profile::TUserRec m_user;
    int m_person;
    datasets::TTzDbf& m_diary;
    std::vector<NutrientRow> m_rows;
    Date m_diaryDate, m_today;
    float m_metabolism;
    QImage m_screen, m_print;
    QLabel* m_picture = nullptr;
    QPushButton* m_prevDay = nullptr;
    QPushButton* m_nextDay = nullptr;
};

}  // namespace zelko::reports::ui
