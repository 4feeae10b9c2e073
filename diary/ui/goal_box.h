// The "Daily Goals" box of the Daily Log page: five lines of the day's goal checks, each with a
// pass or fail mark, the overall mark, and a scroll bar when there are six lines or more. The
// scroll position is kept when the day is recalculated. A click on the box asks for the goal
// window.
#pragma once

#include <QGroupBox>
#include <array>
#include <vector>

#include "diet/goal_checks.h"

class QLabel;
class QScrollBar;

namespace zelko::diary::ui {

class GoalBox final : public QGroupBox {
    Q_OBJECT
  public:
    explicit GoalBox(QWidget* parent = nullptr);

    // SetGoals: shows the lines from the kept scroll position.
    void SetGoals(std::vector<diet::GoalLine> lines);
    int offset() const { return m_view.offset; }
    const diet::GoalBoxView& view() const { return m_view; }

    QLabel* label(int i) const { return m_labels[std::size_t(i)]; }
    QLabel* passMark(int i) const { return m_pass[std::size_t(i)]; }
    QLabel* failMark(int i) const { return m_fail[std::size_t(i)]; }
    QLabel* overallPass() const { return m_overallPass; }
    QLabel* overallFail() const { return m_overallFail; }
    QScrollBar* scrollBar() const { return m_scroll; }

  signals:
    // The user clicked the box: open "Personalize your Diet Goals".
    void goalWindowRequested();

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void redraw();

    std::vector<diet::GoalLine> m_lines;
    diet::GoalBoxView m_view;
    std::array<QLabel*, diet::kGoalBoxLines> m_labels{};
    std::array<QLabel*, diet::kGoalBoxLines> m_pass{};
    std::array<QLabel*, diet::kGoalBoxLines> m_fail{};
    QLabel* m_overallPass;
    QLabel* m_overallFail;
    QScrollBar* m_scroll;
    int m_offset = 1;  // the user's scroll position; kept when the lines change
    bool m_showing = false;
};

}  // namespace zelko::diary::ui
