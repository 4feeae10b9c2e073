// The goal box: the view of diet::SetGoals on labels, marks and a scroll bar.
#include "diary/ui/goal_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>

#include "gui/text_convert.h"

namespace zelko::diary::ui {
namespace {

// Builds a hidden picture label from a resource path; redraw alone decides when it is shown.
QLabel* Mark(const char* picture, const QString& name, QWidget* parent) {
    auto* mark = new QLabel(parent);
    mark->setObjectName(name);
    mark->setPixmap(QPixmap(picture));
    mark->setVisible(false);
    // Clicks on the marks and labels reach the box.
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    return mark;
}

}  // namespace

GoalBox::GoalBox(QWidget* parent) : QGroupBox("Daily Goals", parent) {
    setObjectName("gbGoals");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 2, 4);
    grid->setVerticalSpacing(1);
    // One row per box line: the mark in column 0 and the text in column 1.
    for (int i = 0; i < diet::kGoalBoxLines; ++i) {
        const QString n = QString::number(i + 1);
        m_pass[std::size_t(i)] = Mark(":/pictures/goal_pass.jpg", "imPass" + n, this);
        m_fail[std::size_t(i)] = Mark(":/pictures/goal_fail.jpg", "imFail" + n, this);
        auto* label = new QLabel(this);
        label->setObjectName("lbGoal" + n);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setMinimumWidth(150);
        m_labels[std::size_t(i)] = label;
        // Pass and fail share the cell: only one is ever shown.
        grid->addWidget(m_pass[std::size_t(i)], i, 0);
        grid->addWidget(m_fail[std::size_t(i)], i, 0);
        grid->addWidget(label, i, 1);
    }
    m_overallPass = Mark(":/pictures/goals_passed.jpg", "imAllPassed", this);
    m_overallFail = Mark(":/pictures/goals_failed.jpg", "imSomeFailed", this);
    // The overall marks share one cell spanning every line row in column 2; redraw shows exactly
    // one of them.
    grid->addWidget(m_overallPass, 0, 2, diet::kGoalBoxLines, 1, Qt::AlignCenter);
    grid->addWidget(m_overallFail, 0, 2, diet::kGoalBoxLines, 1, Qt::AlignCenter);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName("sbGoals");
    m_scroll->setVisible(false);
    grid->addWidget(m_scroll, 0, 3, diet::kGoalBoxLines, 1);
    // The label column takes the box's extra width.
    grid->setColumnStretch(1, 1);
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        // redraw's own setRange and setValue emit valueChanged. Without this guard, the clamped
        // view offset would overwrite the user's position and re-enter redraw.
        if (m_showing) return;
        m_offset = value;
        redraw();
    });
    // Starting with no lines sets every label and mark from the model right away.
    SetGoals({});
}

void GoalBox::SetGoals(std::vector<diet::GoalLine> lines) {
    m_lines = std::move(lines);
    redraw();
}

void GoalBox::redraw() {
    // m_offset is never overwritten with the view's offset, so the user's position is applied
    // again whenever the lines change.
    m_view = diet::SetGoals(m_lines, m_offset);
    m_showing = true;
    m_scroll->setVisible(m_view.scrollVisible);
    // The range is set before the value so the value is clamped to the new range, not the old one.
    m_scroll->setRange(m_view.scrollMinimum, m_view.scrollMaximum);
    m_scroll->setValue(m_view.offset);
    m_showing = false;
    for (int i = 0; i < diet::kGoalBoxLines; ++i) {
        const auto at = std::size_t(i);
        m_labels[at]->setText(gui::toQt(m_view.labels[at]));
        m_pass[at]->setVisible(m_view.marks[at] == diet::GoalMark::Pass);
        m_fail[at]->setVisible(m_view.marks[at] == diet::GoalMark::Fail);
    }
    m_overallPass->setVisible(m_view.overallPassed);
    m_overallFail->setVisible(!m_view.overallPassed);
}

void GoalBox::mousePressEvent(QMouseEvent* event) {
    // The labels and marks pass clicks through, so a press anywhere in the box lands here.
    event->accept();
    emit goalWindowRequested();
}

}  // namespace zelko::diary::ui
