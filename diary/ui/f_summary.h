// The "Daily Summary " box and the "Cal-Meter" of the Daily Log page: the day's gauges, bars
// and "Today" column drawn from the summary model, the box's pop-up menu of summary types, and
// the meter that shows the energy balance as pounds a week.
#pragma once

#include <QGroupBox>
#include <QRect>
#include <QWidget>

#include "diary/cal_meter.h"
#include "diary/summary_picture.h"

class QMenu;

namespace zelko::profile {
struct TUserRec;
}

namespace zelko::diary::ui {

// The picture itself, drawn at fixed pixel positions; the background is the window colour.
class SummaryPictureView final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 100;
    static constexpr int kGaugeTop = 8;      // top of every gauge frame
    static constexpr int kGaugeWidth = 18;   // frames are kGaugeWidth × kGaugeHeight
    static constexpr int kBarHeight = 6;     // bars are kBarWidth × kBarHeight
    static constexpr int kTodayWidth = 40;   // the "Today" panel
    static constexpr int kTodayHeight = 77;

    explicit SummaryPictureView(QWidget* parent = nullptr);

    void setPicture(SummaryPicture picture);
    const SummaryPicture& picture() const { return m_picture; }

    // Where the elements of the current picture sit (inside the frames' borders), for the tests
    // and for anyone placing things beside them.
    QRect gaugeFrame(int index) const;
    QRect barFrame(int index) const;
    QRect todayPanel() const;

    QSize sizeHint() const override { return {kWidth, kHeight}; }

    // The colour of a fill.
    static QColor FillColourOf(FillColour colour);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    SummaryPicture m_picture;
};

// The "Cal-Meter": a scale of -2 ... +2 pounds a week (16 pixels a pound, 0 at 58), the
// needle at the balance and the second shape with the pounds beside it.
class CalMeterView final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 76;
    static constexpr int kHeight = 108;
    static constexpr int kScaleX = 40;  // the scale's line; the needle points at it from the left

    explicit CalMeterView(QWidget* parent = nullptr);

    void setMeter(const CalMeter& meter);
    const CalMeter& meter() const { return m_meter; }
    QSize sizeHint() const override { return {kWidth, kHeight}; }

    static QColor NeedleColour() { return {255, 0, 0}; }
    static QColor ShapeColour() { return {255, 255, 192}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    CalMeter m_meter;
};

// The "Daily Summary " box: the picture, and on a click the pop-up menu of summary types.
// Choosing a type writes it to the profile record the box was given and tells the owner, who
// redraws, recalculates and saves the profile.
class SummaryBox final : public QGroupBox {
    Q_OBJECT
  public:
    // rec is the loaded profile; it must outlive the box (or be replaced by setUser).
    explicit SummaryBox(profile::TUserRec* rec, QWidget* parent = nullptr);

    void setUser(profile::TUserRec* rec) { m_user = rec; }
    SummaryPictureView* view() const { return m_view; }
    // The pop-up menu: "Basic" ... "Gram Counter", a separator, "More Info..." (disabled until
    // the summary information window joins the program).
    QMenu* menu() const { return m_menu; }
    // Chooses a summary type as the menu does ("basic", "calorie counter" ...).
    void chooseSummaryType(const std::string& type);

  signals:
    // The profile's "summarytype" has been set: redraw, recalculate and save.
    void summaryTypeChanged();
    void moreInfoRequested();

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    profile::TUserRec* m_user;
    SummaryPictureView* m_view;
    QMenu* m_menu;
};

}  // namespace zelko::diary::ui
