/*
 * Sorts the nutrient table's rows into the five Nutrient Profile pages and writes a nutrient's
 * daily allowance cell. FillClasses walks the rows once. Energy rows are recognised by their
 * description; every other row goes to the page whose name equals its classname. DailyText looks
 * the lowercased name up among the catalogue's profile allowances.
 */
#include "reports/nutrient_profile.h"

#include <algorithm>

#include "catalogue/value_list.h"
#include "diet/formats.h"

namespace zelko::reports {
namespace {

bool Has(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

const std::array<std::string, kProfileClasses>& ProfileClasses() {
    static const std::array<std::string, kProfileClasses> kClasses = {"Vitamins", "Minerals", "Energy",
                                                                      "Amino Acids", "Other"};
    return kClasses;
}

std::array<std::vector<ProfileEntry>, kProfileClasses> FillClasses(const std::vector<NutrientRow>& rows) {
    std::array<std::vector<ProfileEntry>, kProfileClasses> classes;
    const auto add = [&](int page, ProfileEntry entry) {
        auto& list = classes[std::size_t(page)];
        // An entry past the twentieth on a page is dropped without notice.
        if (list.size() < std::size_t(kEntriesPerClass)) list.push_back(std::move(entry));
    };
    for (const NutrientRow& row : rows) {
        const std::string& desc = row.desc;
        // An energy row is one whose description holds "Carbo" or "Prote" anywhere or begins with
        // "Fat". Such a row is never filed by its class: without "gr" it is skipped.
        const bool energy = Has(desc, "Carbo") || desc.rfind("Fat", 0) == 0 || Has(desc, "Prote");
        if (energy) {
            if (Has(desc, "gr")) {
                // "Carbo" is tested first, so a description that holds it and also begins with
                // "Fat" is filed as "Carbohydrates".
                const char* name = Has(desc, "Carbo") ? "Carbohydrates" : desc.rfind("Fat", 0) == 0 ? "Fat" : "Protein";
                add(2, {name, row.tagname});
            }
            continue;
        }
        const auto& names = ProfileClasses();
        const auto page = std::find(names.begin(), names.end(), row.classname);
        // Unlike DataList, a row without a known classname is not carried into the previous class;
        // it is skipped.
        if (page == names.end()) {
            continue;
        }
        if (desc == "Folic Acid (B8)") {
            add(int(page - names.begin()), {"Folic Acid (B9)", "vb9"});
        } else {
            add(int(page - names.begin()), {desc, row.tagname});
        }
    }
    return classes;
}

std::string DailyText(const catalogue::TAllowances& allowances, const std::string& name) {
    const std::string lower = catalogue::LowerAscii(name);
    const int position = catalogue::AllowancePosition(lower, catalogue::AllowanceNames::Profile);
    const float value = catalogue::AllowanceFor(allowances, lower, catalogue::AllowanceNames::Profile);
    // !(value > 0) also refuses a NaN. The position is checked because it indexes the unit array.
    if (position < 0 || !(value > 0)) {
        return "n/a";
    }
    return diet::FormatWhole1(value) + " " + allowances.unit[std::size_t(position)];
}

}  // namespace zelko::reports
