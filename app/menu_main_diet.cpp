// TwMain's diet plan commands: a new diet type's preset, the goal window "Personalize your Diet
// Goals" with what follows a confirmed save, and a new summary type chosen on the Daily Log page.
#include <QComboBox>
#include <QDialog>

#include "app/menu_main.h"
#include "diet/goal_settings.h"
#include "diet/ui/f_dietdetails.h"
#include "gui/dialogs.h"
#include "profile/diet_preset.h"
#include "profile/ui/profile_page.h"
#include "profile/user_rec.h"

namespace zelko::app {
diet::GoalSettings GoalSettingsOf(const profile::TUserRec& u) {
    diet::GoalSettings s;
    for (const profile::TGoalEntry& goal : u.GoalList) s.goals.push_back({goal.name, goal.active != 0});
    for (const profile::TValueEntry& value : u.ValueList) s.values.push_back({value.name, value.value});
    return s;
}

namespace {

// Copies back the switches and numbers of the named slots; names are never added or changed.
void CopyGoalSettings(const diet::GoalSettings& s, profile::TUserRec& u) {
    for (const diet::GoalSwitch& goal : s.goals) {
        if (!goal.name.empty()) u.SetGoal(goal.name, goal.on);
    }
    for (const diet::GoalValue& value : s.values) {
        if (!value.name.empty()) u.SetValue(value.name, value.value);
    }
}

}  // namespace

void TwMain::ApplyDietTypePreset(int style) {
    profile::ApplyDietPreset(m_profile.user(), style);
    m_profile.profileEdited();
}

bool TwMain::EditGoals(profile::TUserRec& record) {
    // Created once and kept, so it opens on the tab last shown.
    if (m_dietDetails == nullptr) m_dietDetails = new diet::ui::TwDietDetails(dialogs(), &m_store, this);
    m_dietDetails->setSettings(GoalSettingsOf(record));
    if (dialogs().execDialog(*m_dietDetails) != QDialog::Accepted) return false;
    CopyGoalSettings(m_dietDetails->settings(), record);
    return true;
}

void TwMain::cbCustomizeClick() {
    if (!m_profile.loaded()) return;
    if (!EditGoals(m_profile.user())) return;
    m_dayDirty = true;
    ++m_showing;  // showing the current type is not a new choice: no preset
    m_profilePage->edDietType->setCurrentIndex(m_profile.user().style);
    --m_showing;
    cbRecalcGoalsClick();  // the goal calculation, then the day's totals, goals and summary
    SaveUser();
}

void TwMain::SummaryTypeChange() {
    m_profile.profileEdited();
    Recalc();
    SaveUser();
}

}  // namespace zelko::app
