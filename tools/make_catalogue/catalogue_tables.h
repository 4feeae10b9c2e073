// Writes the shipped catalogue tables with the program's own table engine: "tabs.dbf",
// "groups.dbf", "foods30.dbf", "fav30.dbf" (empty), "tindex30.dbf" and "zelknutr.dbf".
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tools/make_catalogue/catalogue_plan.h"

namespace zelko::tools {

// Writes every table of the plan, and the nutrient table, into folder (which must exist).
// The files are first written into a scratch folder inside it and moved into place only when
// all of them were written, so a failure leaves the folder's earlier tables as they were.
// step (when given) is told the name of each file as it is begun. Throws std::runtime_error
// (engine failures as engine::EVovuzError) with the reason.
void WriteCatalogueTables(const CataloguePlan& plan, const std::string& folder,
                          const std::function<void(std::string_view file)>& step = {});

}  // namespace zelko::tools
