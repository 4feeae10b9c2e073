// The main window's Personal Profile and Diet Plan behaviour: loading and saving the profile,
// showing it, the recalculations when its fields change, the unit switch, the Quick Tips and
// the BMI and body-fat information windows.
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "diary/ui/daily_log_page.h"
#include "app/menu_main.h"
#include "app/quick_tips.h"
#include "diet/diet_plans.h"
#include "diet/formats.h"
#include "diet/profile_checks.h"
#include "diet/ui/f_BMIInfo.h"
#include "diet/ui/f_BodyFatInfo.h"
#include "diet/ui/plan_page.h"
#include "diet/unit_switch.h"
#include "gui/click_label.h"
#include "gui/dialogs.h"
#include "gui/text_convert.h"
#include "gui/wait_cursor.h"
#include "platform/text_case.h"
#include "profile/ui/profile_page.h"
#include "recipes/number_readers.h"

namespace zelko::app {
namespace {

constexpr std::string_view kSaveCancelledMessage =
    "Save has been cancelled; You must either verify your password or remove it before saving.";
constexpr std::string_view kChangedByAnotherQuestion =
    "Another copy of Zelko! has saved this profile since you opened it.\n\n"
    "Yes: keep mine (save your changes over theirs).\n"
    "No: take theirs (load the profile as it is saved now; your changes to it are dropped).\n"
    "Cancel: do not save now.";
constexpr std::string_view kPasswordMismatchMessage =
    "Your password did not match, save has been cancelled; You must either verify your password or "
    "remove it before saving.";

std::string Text(const QLineEdit* edit) {
    return gui::fromQt(edit->text());
}

// What the figures cannot say: which field is unusable, and a calorie target under the safe
// floor (beside the target and in the weekly-rate list). An empty page without a user has
// nothing to say.
void ShowProfileAdvice(profile::ui::ProfilePage* p, bool loaded, const diet::ProfileFields& fields,
                       const diet::PlanSwitches& plan, const diet::GoalsResult& goals) {
    if (!loaded) {
        p->showProblems({});
        p->setFloorWarning({});
        p->markWeeklyRates({}, diet::Sex::Female);
        return;
    }
    const diet::ProfileInputs inputs = diet::ReadProfileFields(fields);
    p->showProblems(diet::CheckProfileFields(fields));
    p->setFloorWarning(goals.calorieTarget ? gui::toQt(diet::SafeFloorWarning(inputs.sex, *goals.calorieTarget))
                                           : QString());
    p->markWeeklyRates(diet::WeeklyRatesBelowFloor(inputs, plan), inputs.sex);
}

}  // namespace

// True while code is filling the fields (m_showing is a counter, so nested fills keep it raised
// until the outermost one ends), while a profile is loading, or when none is loaded. Each field
// handler returns early on it, so filling fields neither marks the profile edited nor runs the
// recalculations once per field.
bool TwMain::fieldEventsOff() const {
    return m_showing > 0 || m_profile.loading() || !m_profile.loaded();
}

// Each field group goes to the handler that does its extra work: weight also updates the plan page
// and the record, sex only recalculates, and diet type applies a preset. Connecting twice would
// run each handler twice per change, so this belongs in one-time setup.
void TwMain::connectProfileFields() {
    profile::ui::ProfilePage* p = m_profilePage;
    for (QLineEdit* edit : {p->edName, p->edHeight, p->edWaist, p->edAge, p->edPassword}) {
        connect(edit, &QLineEdit::textChanged, this, &TwMain::onProfileFieldEdited);
    }
    connect(p->edActivity, &QComboBox::currentIndexChanged, this, &TwMain::onProfileFieldEdited);
    connect(p->edWeight, &QLineEdit::textChanged, this, &TwMain::onWeightEdited);
    connect(p->edSex, &QComboBox::currentIndexChanged, this, &TwMain::onSexChanged);
    connect(p->edTarget, &QLineEdit::textChanged, this, &TwMain::onGoalFieldEdited);
    for (QComboBox* combo : {p->edExercise, p->edGainLose, p->edweekly}) {
        connect(combo, &QComboBox::currentIndexChanged, this, &TwMain::onGoalFieldEdited);
    }
    connect(p->edDietType, &QComboBox::currentIndexChanged, this, &TwMain::onDietTypeChanged);
    connect(p->cbCustomize, &QPushButton::clicked, this, &TwMain::cbCustomizeClick);
    // cbMeasureChange has no guard of its own, so the check is made here; a unit switch made while
    // fields are being filled is not converted again.
    connect(p->edMeasure, &QComboBox::currentIndexChanged, this, [this] {
        if (!fieldEventsOff()) cbMeasureChange();
    });
    connect(p->cbRecalcMetab, &QPushButton::clicked, this, &TwMain::cbRecalcMetabClick);
    // The title follows the name as it is typed.
    connect(p->edName, &QLineEdit::textChanged, this, [this](const QString& name) {
        // m_showing does not block this, so names filled by ShowProfile update the title too.
        // Without a loaded profile the title is left as it is.
        if (m_profile.loaded()) setWindowTitle("Zelko: " + name);
    });

    // The same keys are mapped back to a field by ShowQuickTips to give it focus; any key other
    // than the first three focuses the exercise field.
    connect(p->lbPassword, &gui::ClickLabel::clicked, this, [this] { ShowQuickTips("password"); });
    connect(p->lbActivity, &gui::ClickLabel::clicked, this, [this] { ShowQuickTips("activity"); });
    connect(p->lbDietType, &gui::ClickLabel::clicked, this, [this] { ShowQuickTips("diettype"); });
    connect(p->lbExercise, &gui::ClickLabel::clicked, this, [this] { ShowQuickTips("exercise"); });
    connect(m_planPage->lbBMICaption, &gui::ClickLabel::clicked, this, &TwMain::ShowBmiInfo);
    connect(m_planPage->lbBodyFatCaption, &gui::ClickLabel::clicked, this, &TwMain::ShowBodyFatInfo);
}

// The wait cursor covers the whole load. The prompt switches to the normal cursor while the
// password window is open, and gives no value if that window is dismissed.
bool TwMain::LoadUser(std::string_view name) {
    gui::WaitCursor wait;
    const profile::PasswordPrompt prompt = [this]() -> std::optional<std::string> {
        gui::NormalCursor normal;
        const std::optional<QString> typed = dialogs().askPassword(gui::PasswordWindow::Enter);
        if (!typed) return std::nullopt;
        return gui::fromQt(*typed);
    };
    const profile::LoadResult result = m_profile.LoadUser(name, prompt, today());
    if (!result.loaded()) {
        if (!result.message.empty()) {
            gui::NormalCursor normal;
            // A refused or wrong password is reported as information, not as a warning. A failure
            // with an empty message is not shown at all.
            const bool refused = result.status == profile::LoadStatus::PasswordNotGiven ||
                                 result.status == profile::LoadStatus::PasswordWrong;
            dialogs().showMessage(refused ? gui::MessageKind::Information : gui::MessageKind::Warning,
                                  gui::toQt(result.message));
        }
        return false;
    }
    {
        // While the scope lives, loading() keeps every field handler quiet. The recalculations are
        // then run once here, explicitly, instead of once per filled field.
        const profile::ProfileState::LoadingScope loading = m_profile.loadingScope();
        ShowProfile();
        setWindowTitle("Zelko: " + gui::toQt(m_profile.user().name));
        ChangeDisplay();
        cbRecalcMetabClick();
        cbRecalcGoalsClick();
    }
    m_dayDirty = false;
    updateCommandStates();
    // Run after the scope ends. False shows the stored diet type's captions without applying its
    // preset over the goals just loaded.
    DietTypeChange(false);
    GoDate(today());
    return true;
}

// Fills the page from the record with m_showing raised, so no setText or setCurrentIndex counts as
// an edit. Age -1 and target 0 show as empty fields. Sex "M" is index 1 and anything else is 0.
void TwMain::ShowProfile() {
    ++m_showing;
    const profile::TUserRec& u = m_profile.user();
    profile::ui::ProfilePage* p = m_profilePage;
    const bool metric = diet::UnitsOfMeasure(u.measure) == diet::Units::Metric;
    p->edName->setText(gui::toQt(u.name));
    p->edPassword->setText(gui::toQt(u.password));
    // Index 1 is Metric and 0 is English, the same mapping cbMeasureChange and SaveUser use.
    p->edMeasure->setCurrentIndex(metric ? 1 : 0);
    p->setUnits(metric, u.weekly);
    p->edAge->setText(u.age == -1 ? QString() : gui::toQt(diet::FormatWhole1(u.age)));
    p->edHeight->setText(gui::toQt(diet::FormatWhole1(u.height)));
    p->edWeight->setText(gui::toQt(diet::FormatWhole1(u.weight)));
    m_planPage->lbCurrentWeight->setText(p->edWeight->text());
    p->edSex->setCurrentIndex(u.sex == "M" ? 1 : 0);
    p->edWaist->setText(gui::toQt(diet::FormatWhole2(u.waist)));
    // Stored indexes are clamped to the combo's items. For example, activity 9 with five items
    // shows item 4, and a negative value shows item 0.
    p->edActivity->setCurrentIndex(std::clamp(u.activity, 0, p->edActivity->count() - 1));
    p->edGainLose->setCurrentIndex(u.gainlose == 1 ? 1 : 0);
    p->edDietType->setCurrentIndex(std::clamp(u.style, 0, p->edDietType->count() - 1));
    p->edExercise->setCurrentIndex(std::clamp(u.exercise, 0, p->edExercise->count() - 1));
    p->edTarget->setText(u.target == 0 ? QString() : gui::toQt(diet::FormatWhole1(u.target)));
    // Cleared after the fields are filled, so it holds nothing from an earlier profile.
    p->typedMeasures.clear();
    --m_showing;
}

// The fields are read from the page as raw text and indexes, so recalculations follow unsaved
// typing. Only the measure comes from the record; cbMeasureChange updates it after converting the
// numbers, so units and figures stay in step.
diet::ProfileFields TwMain::readFields() const {
    const profile::ui::ProfilePage* p = m_profilePage;
    diet::ProfileFields f;
    f.measure = m_profile.user().measure;
    f.sex = gui::fromQt(p->edSex->currentText());
    f.age = Text(p->edAge);
    f.height = Text(p->edHeight);
    f.weight = Text(p->edWeight);
    f.waist = Text(p->edWaist);
    f.target = Text(p->edTarget);
    f.activityIndex = p->edActivity->currentIndex();
    f.gainLose = p->edGainLose->currentIndex();
    f.weekly = p->edweekly->currentIndex();
    f.exercise = p->edExercise->currentIndex();
    f.style = p->edDietType->currentIndex();
    return f;
}

// These switches are read by name from the record's goal and value lists, the lists the goal
// window edits.
diet::PlanSwitches TwMain::planSwitches() const {
    const profile::TUserRec& u = m_profile.user();
    diet::PlanSwitches s;
    s.calOverride = u.GetGoal("caloveride");
    s.calOverrideValue = u.GetValue("caloverideval");
    s.pointsManual = u.GetGoal("pointsmanual");
    s.pointsValue = u.GetValue("pointsvalue");
    s.gramCarb = u.GetValue("gramcarb");
    return s;
}

void TwMain::cbRecalcMetabClick() {
    const diet::MetabolismResult r = diet::RecalcMetab(diet::ReadProfileFields(readFields()));
    diet::ui::PlanPage* plan = m_planPage;
    plan->lbBodyFat->clear();
    // The profile page keeps its previous figure when there is no caption. The plan page below is
    // set either way.
    if (r.metabolismCaption) m_profilePage->lbMetabolism->setText(gui::toQt(*r.metabolismCaption));
    // Without a metabolism the figure of an earlier profile or entry must not stay on show.
    plan->lbMetabolism->setText(gui::toQt(r.metabolismCaption.value_or(std::string(diet::kUnknown))));
    if (r.dailyMetabolism) m_logPage->edDailyMetab->setText(gui::toQt(*r.dailyMetabolism));
    // Stored even when the result has no metabolism, so the value kept always belongs to the
    // current fields.
    m_metabolism = r.metabolism;
    plan->lbBodyFat->setText(gui::toQt(r.bodyFatCaption));
    plan->lbBodyFatRange->setText(gui::toQt(r.bodyFatRange));
    plan->lbBMI->setText(gui::toQt(r.bmiCaption));
    plan->lbBMIRange->setText(gui::toQt(r.bmiRange));
}

// The fields are read once, and the same fields feed both the goal figures and the advice. Recalc
// then runs last so the day's totals use the figures just shown.
void TwMain::cbRecalcGoalsClick() {
    const diet::ProfileFields fields = readFields();
    const diet::GoalsResult g = diet::RecalcGoals(diet::ReadProfileFields(fields), planSwitches());
    profile::ui::ProfilePage* p = m_profilePage;
    diet::ui::PlanPage* plan = m_planPage;
    plan->lbTargetDesc->setText(gui::toQt(g.targetDescription));
    p->lbMetabolism->setText(gui::toQt(g.profile.metabolism));
    p->lbCalories->setText(gui::toQt(g.profile.calories));
    p->lbChangeWord->setText(gui::toQt(g.profile.changeWord));
    p->lbWeeklyChange->setText(gui::toQt(g.profile.weeklyChange));
    p->lbWeeks->setText(gui::toQt(g.profile.weeks));
    plan->lbPlanFigure->setText(gui::toQt(g.plan.caloriesPerDay));
    plan->lbCalIn->setText(gui::toQt(g.plan.caloriesPerDay));
    plan->lbMetabUsed->setText(gui::toQt(g.plan.metabolism));
    plan->lbExerciseUsed->setText(gui::toQt(g.plan.exercise));
    plan->lbTotalUsed->setText(gui::toQt(g.plan.totalUsed));
    plan->lbNet->setText(gui::toQt(g.plan.net));
    plan->lbPlanWeekly->setText(gui::toQt(g.plan.weeklyChange));
    // A calorie target is written into the record only when one was computed; otherwise the
    // previous target stays.
    if (g.calorieTarget) m_profile.user().calorietarget = *g.calorieTarget;
    ShowProfileAdvice(p, m_profile.loaded(), fields, planSwitches(), g);
    Recalc();
}

void TwMain::DietTypeChange(bool presets) {
    // The index is clamped to 0–4 before the lookup. For example, -1 from an empty combo becomes
    // style 0.
    const int style = std::clamp(m_profilePage->edDietType->currentIndex(), 0, 4);
    const diet::DietType& type = *diet::DietTypeByStyle(style);
    m_profile.user().style = style;
    m_planPage->lbDietType->setText(gui::toQt(type.typeCaption));
    m_planPage->lbCalorieCaption->setText(gui::toQt(type.calorieCaption));
    m_planPage->lbCalInCaption->setText(gui::toQt(type.calorieCaption));
    m_profilePage->setTargetCaption(gui::toQt(type.targetCaption));
    // Only a choice made by the user (onDietTypeChanged) passes true. Loading and showing the
    // current type pass false or are blocked by m_showing.
    if (presets) ApplyDietTypePreset(style);
    cbRecalcGoalsClick();
}

void TwMain::onProfileFieldEdited() {
    if (fieldEventsOff()) return;
    // The profile is marked edited before the recalculations, so closing will ask to save even if
    // a recalculation shows an error.
    m_profile.profileEdited();
    cbRecalcMetabClick();
    cbRecalcGoalsClick();
}

void TwMain::onWeightEdited() {
    if (fieldEventsOff()) return;
    const QString weight = m_profilePage->edWeight->text();
    // The plan page's current weight and the record's weight follow the typing before any save, so
    // other pages see the new figure at once.
    m_planPage->lbCurrentWeight->setText(weight);
    m_profile.user().weight = recipes::PlainValue(gui::fromQt(weight));
    m_profile.profileEdited();
    cbRecalcMetabClick();
    cbRecalcGoalsClick();
}

void TwMain::onSexChanged() {
    if (fieldEventsOff()) return;
    cbRecalcMetabClick();
    cbRecalcGoalsClick();
    m_profile.profileEdited();
}

void TwMain::onGoalFieldEdited() {
    if (fieldEventsOff()) return;
    m_profile.profileEdited();
    cbRecalcMetabClick();
    cbRecalcGoalsClick();
}

void TwMain::onDietTypeChanged() {
    if (fieldEventsOff()) return;
    DietTypeChange(true);
}

void TwMain::cbMeasureChange() {
    profile::ui::ProfilePage* p = m_profilePage;
    // The source units come from the record and the target units from the combo, which has already
    // changed. When the conversion gives nothing, the record keeps its old measure and no field
    // changes.
    const diet::Units from = diet::UnitsOfMeasure(m_profile.user().measure);
    const diet::Units to = p->edMeasure->currentIndex() == 1 ? diet::Units::Metric : diet::Units::English;
    const diet::MeasureFields fields{Text(p->edHeight), Text(p->edWaist), Text(p->edWeight),
                                     Text(p->edTarget), p->edweekly->currentIndex()};
    const std::optional<diet::MeasureFields> converted = p->typedMeasures.change(from, to, fields);
    if (!converted) return;
    // m_showing is raised so that writing the converted numbers does not run the edit handlers
    // once per field.
    ++m_showing;
    p->edHeight->setText(gui::toQt(converted->height));
    p->edWaist->setText(gui::toQt(converted->waist));
    p->edWeight->setText(gui::toQt(converted->weight));
    m_planPage->lbCurrentWeight->setText(p->edWeight->text());
    // No target stays no target, rather than becoming "0".
    if (!p->edTarget->text().trimmed().isEmpty()) p->edTarget->setText(gui::toQt(converted->target));
    p->setUnits(to == diet::Units::Metric, converted->weekly);
    --m_showing;
    // The record's measure changes only after the fields hold the converted numbers, so the
    // recalculations below read matching units and figures.
    m_profile.user().measure = std::string(diet::MeasureName(to));
    m_profile.user().weight = recipes::PlainValue(converted->weight);
    m_profile.profileEdited();
    cbRecalcMetabClick();
    cbRecalcGoalsClick();
}

// The last user and tab are written first, even when the save that follows is refused or
// cancelled.
bool TwMain::SaveUser() {
    gui::WaitCursor wait;
    const std::string base = m_profile.UserToSave();
    writeSettings({{std::string(platform::kLastUserKey), base},
                   {std::string(platform::kLastTabKey), std::to_string(m_output->currentIndex())}});
    if (!m_profile.loaded() || base.empty()) {
        gui::NormalCursor normal;
        dialogs().showMessage(gui::MessageKind::Information,
                              "No user is loaded, so there is no profile to save.");
        return false;
    }
    // Another copy's save is never overwritten unasked.
    if (m_profile.ChangedByAnother()) {
        gui::NormalCursor normal;
        const gui::Answer answer = dialogs().ask(gui::MessageKind::Warning, gui::toQt(kChangedByAnotherQuestion),
                                                 gui::Buttons::YesNoCancel);
        if (answer == gui::Answer::Cancel) return false;
        if (answer == gui::Answer::No) {
            // No discards the changes in memory by reloading the profile under the same name. The
            // save itself does not happen, so false is returned.
            LoadUser(m_profile.UserToSave());
            return false;
        }
    }

    profile::ui::ProfilePage* p = m_profilePage;
    // All changes go onto a copy. Every early return below leaves the profile in memory untouched.
    profile::TUserRec rec = m_profile.user();
    rec.name = Text(p->edName);
    const std::string typed = Text(p->edPassword);
    // Emptying the field removes the password, and then no verification is asked for.
    if (typed.empty()) rec.password.clear();
    // A new or changed password must be typed again. The two entries are compared after
    // lower-casing both, so "Secret" and "SECRET" match; what is stored is the text as typed in
    // the field.
    if (typed != rec.password) {
        gui::NormalCursor normal;
        const std::optional<QString> again = dialogs().askPassword(gui::PasswordWindow::Verify);
        if (!again) {
            dialogs().showMessage(gui::MessageKind::Information, gui::toQt(kSaveCancelledMessage));
            return false;
        }
        if (platform::ToLowerCp1252(gui::fromQt(*again)) != platform::ToLowerCp1252(typed)) {
            dialogs().showMessage(gui::MessageKind::Information, gui::toQt(kPasswordMismatchMessage));
            return false;
        }
        rec.password = typed;
    }

    const std::string age = gui::fromQt(p->edAge->text().trimmed());
    // An empty age is stored as -1, which ShowProfile shows as an empty field again.
    rec.age = age.empty() ? -1.0f : static_cast<float>(recipes::RoundedValue(age));
    rec.measure = p->edMeasure->currentIndex() == 1 ? "Metric" : "English";
    rec.height = static_cast<float>(recipes::RoundedValue(Text(p->edHeight)));
    // Kilograms are asked for to one decimal and kept so; pounds are whole.
    rec.weight = rec.measure == "Metric"
                     ? static_cast<float>(std::nearbyint(recipes::PlainValue(Text(p->edWeight)) * 10) / 10)
                     : static_cast<float>(recipes::RoundedValue(Text(p->edWeight)));
    // Any sex text other than "Male" is stored as "F".
    rec.sex = p->edSex->currentText() == "Male" ? "M" : "F";
    rec.waist = recipes::QuantityValue(Text(p->edWaist));
    rec.activity = p->edActivity->currentIndex();
    rec.target = static_cast<float>(recipes::RoundedValue(Text(p->edTarget)));
    rec.gainlose = p->edGainLose->currentIndex();
    rec.weekly = p->edweekly->currentIndex();
    rec.exercise = p->edExercise->currentIndex();
    rec.style = p->edDietType->currentIndex();

    // Only the saved record replaces the one in memory; a refused save leaves it as it was.
    const profile::TUserRec before = m_profile.user();
    // The new record is put in memory before m_profile.SaveUser, which saves the user held in
    // memory. On failure the earlier record is put back.
    m_profile.user() = rec;
    const profile::SaveResult result = m_profile.SaveUser();
    if (!result.saved) {
        m_profile.user() = before;
        gui::NormalCursor normal;
        dialogs().showMessage(gui::MessageKind::Warning, gui::toQt(result.message));
        return false;
    }
    // The title takes the name as saved, which may differ from the name the profile was loaded
    // under.
    setWindowTitle("Zelko: " + gui::toQt(rec.name));
    return true;
}

void TwMain::ShowQuickTips(std::string_view tip) {
    // The tip window is modal. Once it closes, focus goes to the field it explained, but only if
    // that field is enabled.
    TwQuickTips tips(tip, this);
    dialogs().execDialog(tips);
    profile::ui::ProfilePage* p = m_profilePage;
    QWidget* field = tip == "password"   ? static_cast<QWidget*>(p->edPassword)
                     : tip == "activity" ? static_cast<QWidget*>(p->edActivity)
                     : tip == "diettype" ? static_cast<QWidget*>(p->edDietType)
                                         : static_cast<QWidget*>(p->edExercise);
    if (field->isEnabled()) field->setFocus();
}

void TwMain::ShowBmiInfo() {
    // The BMI text is passed exactly as the label shows it.
    diet::ui::TwBMIInfo info(m_planPage->lbBMI->text(), this);
    dialogs().execDialog(info);
}

void TwMain::ShowBodyFatInfo() {
    const diet::Sex sex = diet::ReadSex(gui::fromQt(m_profilePage->edSex->currentText()));
    bool ok = false;
    // Only whole-number text parses. A decimal or a text caption fails, and the window then gets
    // 0.
    const int percent = m_planPage->lbBodyFat->text().toInt(&ok);
    diet::ui::TwBodyFatInfo info(sex, ok ? percent : 0, this);
    dialogs().execDialog(info);
}

}  // namespace zelko::app
