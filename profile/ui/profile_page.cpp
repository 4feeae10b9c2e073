// The Personal Profile page's controls.
#include "profile/ui/profile_page.h"

#include <QAbstractItemView>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "diet/diet_plans.h"
#include "diet/profile_choices.h"
#include "gui/click_label.h"
#include "gui/named.h"
#include "gui/text_convert.h"

namespace zelko::profile::ui {
namespace {

using gui::Named;

// Builds the Personal Profile tab as two top-aligned group boxes of form rows: personal details on
// the left, diet goals and computed figures on the right. Small helpers make hints, red warnings
// and bold figures. Labels whose text changes with units or diet type are sized once to their
// widest text, so the fields do not shift. setUnits relabels for English or Metric and refills the
// weekly-rate list. markWeeklyRates then relabels and colours the rates below the floor through
// item roles, which ListedTextDelegate shows only in the open list. showProblems marks the checked
// fields and summarises the first problem. The constructor ends with setUnits(false, 2), so the
// page starts in English units.
QLabel* Hint(QWidget* parent, const char* name) {
    auto* hint = Named(new QLabel(parent), name);
    hint->setWordWrap(true);
    QFont f = hint->font();
    // Scales the inherited size, so a 10 pt font gives an 8.5 pt hint.
    f.setPointSizeF(f.pointSizeF() * 0.85);
    hint->setFont(f);
    QPalette p = hint->palette();
    p.setColor(QPalette::WindowText, QColor(0x61, 0x61, 0x61));
    hint->setPalette(p);
    return hint;
}

// A field with its hint below it.
QWidget* WithHint(QWidget* field, QLabel* hint) {
    // Made without a parent; it is reparented when the form layout takes the row.
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    v->addWidget(field);
    v->addWidget(hint);
    return box;
}

void Fill(QComboBox* combo, std::span<const std::string_view> items) {
    for (std::string_view item : items) combo->addItem(gui::toQt(item));
}

// A choice whose items are longer than the field: the list opens wide enough to read them, and
// the field's tip shows the whole of the chosen one.
void ShowLongItems(QComboBox* combo) {
    // The open list becomes 24 pixels wider than its widest item's text, while the closed field
    // keeps its own width.
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
    combo->setToolTip(combo->currentText());
    // The tip follows every change of the current text, including changes made from code.
    QObject::connect(combo, &QComboBox::currentTextChanged, combo, &QComboBox::setToolTip);
}

// The open list of a choice shows an item's kListedTextRole text where it has one; the item's
// own text (what the closed field shows and the program reads) stays as it is.
class ListedTextDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant listed = index.data(ProfilePage::kListedTextRole);
        // Items without the role (an invalid QVariant) keep their own text.
        if (listed.isValid()) option->text = listed.toString();
    }
};

// Keeps a label as wide as the widest of the texts it can show, so that the fields beside it
// stay in place when its text changes.
void WideEnoughFor(QLabel* label, const std::vector<QString>& texts) {
    int width = 0;
    // Measured with the label's own font, so the label must already have the font it will show
    // with; 2 pixels are added as slack.
    for (const QString& t : texts) width = std::max(width, label->fontMetrics().horizontalAdvance(t));
    label->setMinimumWidth(width + 2);
}

QLabel* Warning(QWidget* parent, const char* name) {
    auto* label = Named(new QLabel(parent), name);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x20));
    label->setPalette(p);
    return label;
}

QLabel* Figure(QWidget* parent, const char* name) {
    auto* label = Named(new QLabel(parent), name);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

}  // namespace

ProfilePage::ProfilePage(QWidget* parent) : QWidget(parent) {
    setObjectName("tsProfile");

    gbPersonal = Named(new QGroupBox("Your Personal Profile", this), "gbPersonal");
    edName = Named(new QLineEdit(gbPersonal), "edName");
    lbPassword = Named(new gui::ClickLabel("Password:", gbPersonal), "lbPassword");
    edPassword = Named(new QLineEdit(gbPersonal), "edPassword");
    edPassword->setEchoMode(QLineEdit::Password);
    edMeasure = Named(new QComboBox(gbPersonal), "edMeasure");
    edMeasure->addItems({"English", "Metric"});
    edSex = Named(new QComboBox(gbPersonal), "edSex");
    edSex->addItems({"Female", "Male"});
    edAge = Named(new QLineEdit(gbPersonal), "edAge");
    lbHeight = Named(new QLabel(gbPersonal), "lbHeight");
    lbHeightHint = Hint(gbPersonal, "lbHeightHint");
    edHeight = Named(new QLineEdit(gbPersonal), "edHeight");
    lbWeight = Named(new QLabel(gbPersonal), "lbWeight");
    lbWeightHint = Hint(gbPersonal, "lbWeightHint");
    edWeight = Named(new QLineEdit(gbPersonal), "edWeight");
    lbWaist = Named(new QLabel(gbPersonal), "lbWaist");
    lbWaistHint = Hint(gbPersonal, "lbWaistHint");
    edWaist = Named(new QLineEdit(gbPersonal), "edWaist");
    lbActivity = Named(new gui::ClickLabel("General Activity Level:", gbPersonal), "lbActivity");
    edActivity = Named(new QComboBox(gbPersonal), "edActivity");
    Fill(edActivity, diet::ActivityLevelItems());
    edActivity->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Wide enough for the longest level's name; the rest of an item is in its tip and in the
    // open list.
    edActivity->setMinimumContentsLength(1);
    // The minimum width is measured from that sample text plus 32 pixels, so longer items are cut
    // in the closed field and read whole in the tip or open list.
    edActivity->setMinimumWidth(edActivity->fontMetrics().horizontalAdvance("Level 5 - Very High Activity") + 32);
    ShowLongItems(edActivity);
    cbRecalcMetab = Named(new QPushButton("Recalculate Metabolism", gbPersonal), "cbRecalcMetab");

    for (QLineEdit* e : {edAge, edHeight, edWeight, edWaist}) e->setMaximumWidth(90);

    auto* personal = new QFormLayout(gbPersonal);
    personal->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    personal->addRow("Name:", edName);
    personal->addRow(lbPassword, edPassword);
    personal->addRow("Units of Measure:", edMeasure);
    personal->addRow("Sex:", edSex);
    personal->addRow("Age:", edAge);
    personal->addRow(lbHeight, WithHint(edHeight, lbHeightHint));
    personal->addRow(lbWeight, WithHint(edWeight, lbWeightHint));
    personal->addRow(lbWaist, WithHint(edWaist, lbWaistHint));
    personal->addRow(lbActivity, edActivity);
    personal->addRow(QString(), cbRecalcMetab);

    gbGoals = Named(new QGroupBox("Your Diet Goals", this), "gbGoals");
    edTarget = Named(new QLineEdit(gbGoals), "edTarget");
    edTarget->setMaximumWidth(90);
    edGainLose = Named(new QComboBox(gbGoals), "edGainLose");
    edGainLose->addItems({"Lose", "Gain"});
    edweekly = Named(new QComboBox(gbGoals), "edweekly");
    edweekly->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    edweekly->setMinimumContentsLength(8);
    // Only edweekly gets the delegate, since only its items receive kListedTextRole data, from
    // markWeeklyRates.
    edweekly->view()->setItemDelegate(new ListedTextDelegate(edweekly));
    lbWeeklyUnit = Named(new QLabel(gbGoals), "lbWeeklyUnit");
    lbDietType = Named(new gui::ClickLabel("Type of Diet:", gbGoals), "lbDietType");
    edDietType = Named(new QComboBox(gbGoals), "edDietType");
    for (const diet::DietType& type : diet::DietTypes()) edDietType->addItem(gui::toQt(type.choiceItem));
    lbExercise = Named(new gui::ClickLabel("Exercise Program:", gbGoals), "lbExercise");
    edExercise = Named(new QComboBox(gbGoals), "edExercise");
    Fill(edExercise, diet::ExerciseProgramItems());
    edExercise->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    edExercise->setMinimumContentsLength(14);
    ShowLongItems(edExercise);
    lbTargetCaption = Named(new QLabel("Target calories per day:", gbGoals), "lbTargetCaption");
    lbCalories = Figure(gbGoals, "lbCalories");
    lbMetabolism = Figure(gbGoals, "lbMetabolism");
    lbChangeWord = Named(new QLabel("you will lose:", gbGoals), "lbChangeWord");
    lbWeeklyChange = Figure(gbGoals, "lbWeeklyChange");
    lbChangeUnit = Named(new QLabel(gbGoals), "lbChangeUnit");
    lbWeeks = Figure(gbGoals, "lbWeeks");
    cbCustomize = Named(new QPushButton("customize diet settings...", gbGoals), "cbCustomize");
    lbFloorWarning = Warning(gbGoals, "lbFloorWarning");
    lbFloorWarning->setWordWrap(true);
    // Two lines are kept for the floor warning as well, so the rows below do not move when it
    // appears.
    lbFloorWarning->setMinimumHeight(lbFloorWarning->fontMetrics().lineSpacing() * 2 + 2);
    lbFloorWarning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbProblem = Warning(gbGoals, "lbProblem");
    lbProblem->setWordWrap(true);
    // Two lines are kept for it, so that the button below does not jump when it appears.
    lbProblem->setMinimumHeight(lbProblem->fontMetrics().lineSpacing() * 2 + 2);
    lbProblem->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* weeklyRow = new QHBoxLayout;
    weeklyRow->setContentsMargins(0, 0, 0, 0);
    weeklyRow->addWidget(edGainLose);
    weeklyRow->addWidget(edweekly);
    weeklyRow->addWidget(lbWeeklyUnit);
    weeklyRow->addStretch(1);

    auto* changeRow = new QHBoxLayout;
    changeRow->setContentsMargins(0, 0, 0, 0);
    changeRow->addWidget(lbWeeklyChange);
    changeRow->addWidget(lbChangeUnit);
    changeRow->addStretch(1);

    auto* goals = new QFormLayout(gbGoals);
    goals->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    goals->addRow("Target Weight:", edTarget);
    auto* weeklyCaption = new QLabel("Target Weight Change per week:", gbGoals);
    weeklyCaption->setWordWrap(true);
    goals->addRow(weeklyCaption, weeklyRow);
    goals->addRow(lbDietType, edDietType);
    goals->addRow(lbExercise, edExercise);
    goals->addItem(new QSpacerItem(0, 10));
    goals->addRow("You use up:", lbMetabolism);
    goals->addRow(lbTargetCaption, lbCalories);
    goals->addRow(QString(), lbFloorWarning);
    goals->addRow(lbChangeWord, changeRow);
    goals->addRow("Weeks to reach your target:", lbWeeks);
    // A row with a single widget spans both columns of the form.
    goals->addRow(lbProblem);
    goals->addRow(QString(), cbCustomize);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(gbPersonal, 1, Qt::AlignTop);
    layout->addWidget(gbGoals, 1, Qt::AlignTop);

    // Labels whose text changes with the units or the diet type keep the width of their widest
    // text: the fields beside them do not move.
    const diet::FieldLabels& english = diet::LabelsFor(diet::Units::English);
    const diet::FieldLabels& metric = diet::LabelsFor(diet::Units::Metric);
    WideEnoughFor(lbHeight, {gui::toQt(english.height), gui::toQt(metric.height)});
    WideEnoughFor(lbWeight, {gui::toQt(english.weight), gui::toQt(metric.weight)});
    WideEnoughFor(lbWaist, {gui::toQt(english.waist), gui::toQt(metric.waist)});
    // "pounds per week" takes two lines beside the list, as its caption does.
    lbWeeklyUnit->setWordWrap(true);
    WideEnoughFor(lbWeeklyUnit, {"pounds per", "kilos per"});
    WideEnoughFor(lbChangeWord, {"you will lose:", "you will gain:"});
    std::vector<QString> targetCaptions;
    for (const diet::DietType& type : diet::DietTypes()) targetCaptions.push_back(gui::toQt(type.targetCaption));
    WideEnoughFor(lbTargetCaption, targetCaptions);
    for (QLabel* hint : {lbHeightHint, lbWeightHint, lbWaistHint}) {
        // Hints also reserve two lines, so switching units does not change the form's height.
        hint->setMinimumHeight(hint->fontMetrics().lineSpacing() * 2 + 2);
        hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    // Tab goes down the left column, then down the right one.
    QWidget* const order[] = {edName,   edPassword, edMeasure,  edSex,      edAge,       edHeight,
                              edWeight, edWaist,    edActivity, cbRecalcMetab, edTarget, edGainLose,
                              edweekly, edDietType, edExercise, cbCustomize};
    // Each call links one widget to the next, so the order array alone defines the Tab sequence,
    // and a new field must be placed in it.
    for (size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    // Starts in English units with weekly rate 2 selected, clamped if the list is shorter.
    setUnits(false, 2);
}

QLineEdit* ProfilePage::fieldOf(diet::CheckedField field) const {
    switch (field) {
        case diet::CheckedField::Age: return edAge;
        case diet::CheckedField::Height: return edHeight;
        case diet::CheckedField::Weight: return edWeight;
        case diet::CheckedField::Waist: return edWaist;
        case diet::CheckedField::Target: return edTarget;
    }
    // Reached only for a value outside the listed cases, which then falls back to the age field.
    return edAge;
}

void ProfilePage::showProblems(const std::vector<diet::FieldProblem>& problems) {
    // All five fields are reset first, so a field fixed since the last call loses its colour and
    // tip.
    for (QLineEdit* edit : {edAge, edHeight, edWeight, edWaist, edTarget}) {
        edit->setPalette(QPalette());
        edit->setToolTip(QString());
    }
    for (const diet::FieldProblem& problem : problems) {
        QLineEdit* edit = fieldOf(problem.field);
        QPalette marked = edit->palette();
        marked.setColor(QPalette::Base, QColor(0xff, 0xe4, 0xe4));
        edit->setPalette(marked);
        edit->setToolTip(gui::toQt(problem.message));
    }
    QString line;
    if (!problems.empty()) {
        // Three problems show the first message followed by " (and 2 more marked)"; an empty list
        // clears the line.
        line = gui::toQt(problems.front().message);
        if (problems.size() > 1) line += QString(" (and %1 more marked)").arg(problems.size() - 1);
    }
    lbProblem->setText(line);
}

void ProfilePage::setFloorWarning(const QString& warning) {
    lbFloorWarning->setText(warning);
}

void ProfilePage::markWeeklyRates(const std::vector<bool>& belowFloor, diet::Sex sex) {
    // Blocked so the item-data updates raise no signals from edweekly.
    const QSignalBlocker block(edweekly);
    for (int i = 0; i < edweekly->count(); ++i) {
        // Items beyond the length of belowFloor count as not below the floor.
        const bool below = static_cast<size_t>(i) < belowFloor.size() && belowFloor[static_cast<size_t>(i)];
        // The text depends on m_units, so setUnits must already have filled the list for the
        // current units.
        const QString listed = gui::toQt(diet::WeeklyRateItemText(m_units, i, below, sex));
        // Items not below the floor get empty values in all three roles, which removes earlier
        // marks; an item that was below before returns to its plain text and colour.
        edweekly->setItemData(i, below ? QVariant(listed) : QVariant(), kListedTextRole);
        edweekly->setItemData(i, below ? QVariant(listed) : QVariant(), Qt::ToolTipRole);
        edweekly->setItemData(i, below ? QVariant(QColor(0xb0, 0x00, 0x20)) : QVariant(), Qt::ForegroundRole);
    }
}

void ProfilePage::setUnits(bool metric, int weeklyIndex) {
    const diet::Units units = metric ? diet::Units::Metric : diet::Units::English;
    m_units = units;
    const diet::FieldLabels& labels = diet::LabelsFor(units);
    lbHeight->setText(gui::toQt(labels.height));
    lbHeightHint->setText(gui::toQt(labels.heightHint));
    lbWeight->setText(gui::toQt(labels.weight));
    lbWeightHint->setText(gui::toQt(labels.weightHint));
    lbWaist->setText(gui::toQt(labels.waist));
    lbWaistHint->setText(gui::toQt(labels.waistHint));
    lbWeeklyUnit->setText(gui::toQt(labels.weeklyUnit));
    lbChangeUnit->setText(gui::toQt(labels.weeklyUnit));
    // Sent with the new weekly-equivalent text, so listeners can relabel before the list is
    // refilled.
    emit unitsRelabelled(gui::toQt(labels.weeklyEquivalent));

    // Blocked so clearing and refilling emits no index change; the caller's weeklyIndex is
    // restored instead, so 9 with five items selects item 4.
    const QSignalBlocker block(edweekly);
    // Clearing drops any marks from markWeeklyRates, so they must be applied again after a change
    // of units.
    edweekly->clear();
    Fill(edweekly, diet::WeeklyRateItems(units));
    edweekly->setCurrentIndex(std::clamp(weeklyIndex, 0, edweekly->count() - 1));
}

void ProfilePage::setTargetCaption(const QString& caption) {
    lbTargetCaption->setText(caption);
}

}  // namespace zelko::profile::ui
