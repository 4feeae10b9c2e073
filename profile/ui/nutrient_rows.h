// The rows of the nutrient table that the column chooser offers, read in the order of its
// class-and-number tag.
#pragma once

#include <optional>
#include <vector>

#include "profile/display_options.h"

namespace zelko::datasets {
class TTzDbf;
}

namespace zelko::profile::ui {

// Every row of the open nutrient table on its first tag; nothing when the table is not open,
// lacks the chooser's fields or cannot be read. Leaves the table on its first tag.
std::optional<std::vector<NutrientRow>> ReadNutrientRows(datasets::TTzDbf& nutrients);

}  // namespace zelko::profile::ui
