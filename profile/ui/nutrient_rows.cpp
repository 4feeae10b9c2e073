// Reading the nutrient table for the column chooser.
#include "profile/ui/nutrient_rows.h"

#include <exception>

#include "datasets/UTzFDS.h"
#include "engine/errors.h"

namespace zelko::profile::ui {

// Reads the classname, tagname and nutrdesc of every row of the nutrient table, walking order 1
// from the top into a vector. It returns nothing if the table is not open, lacks one of those
// fields, reports an engine error during the walk, or throws. HaltOffGuard is held for the whole
// read.
std::optional<std::vector<NutrientRow>> ReadNutrientRows(datasets::TTzDbf& nutrients) {
    if (!nutrients.active()) return std::nullopt;
    const engine::HaltOffGuard haltOff;
    try {
        for (const char* field : {"classname", "tagname", "nutrdesc"}) {
            if (nutrients.FieldNo(field) <= 0) return std::nullopt;
        }
        // Cleared first, so only errors raised during this walk stop the loop.
        engine::EngineStatus = 0;
        nutrients.SetOrderTo(1);
        nutrients.GoTop();
        std::vector<NutrientRow> rows;
        while (!nutrients.dEOF() && engine::EngineStatus == 0) {
            rows.push_back({nutrients.GetCField("classname"), nutrients.GetCField("tagname"),
                            nutrients.GetCField("nutrdesc")});
            nutrients.Skip(1);
        }
        if (engine::EngineStatus != 0) {
            engine::EngineStatus = 0;
            engine::LastErrorText();  // consumed: the chooser says itself that it cannot read the table
            return std::nullopt;
        }
        return rows;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace zelko::profile::ui
