// Choosing a diet type with its preset: the goals the type switches on, the values it sets and
// the kind of daily summary it draws, applied to a profile record. The new-user wizard and the
// diet-type choice of the profile page both go through here.
#pragma once

#include "profile/user_rec.h"

namespace zelko::profile {

// Makes style (0-4) the record's diet type with its preset: "style" and "summarytype" are set,
// every goal is switched off and then the type's goals on, and the type's values are set.
// Goals and values absent from the record's lists are not added. The points plan keeps the
// allowance the user had chosen ("pointsnorm" or "pointsmanual"). Returns false, changing
// nothing, for a style outside 0-4.
bool ApplyDietPreset(TUserRec& rec, int style);

}  // namespace zelko::profile
