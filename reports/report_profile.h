// The personal profile and the diet plan reports, with the numbers recomputed from the profile.
#pragma once

#include "diet/compute.h"
#include "profile/user_rec.h"
#include "reports/report_pages.h"

namespace zelko::reports {

// The calculation's inputs and plan switches as the profile holds them.
diet::ProfileInputs InputsOfProfile(const profile::TUserRec& user);
diet::PlanSwitches SwitchesOfProfile(const profile::TUserRec& user);

void DrawProfileReport(const profile::TUserRec& user, ReportPages& pages);
void DrawGoalsReport(const profile::TUserRec& user, ReportPages& pages);

}  // namespace zelko::reports
