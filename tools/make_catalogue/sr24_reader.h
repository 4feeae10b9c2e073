// Reads the USDA SR24 food files: one small XML file per food ("01001.xml"), holding its
// name, its household measures and its nutrients per 100 g.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelko::tools {

// A source file or folder that cannot be used; what() says which file and why.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SrMeasure {
    double amount = 0;  // how many of the measure ...
    std::string name;   // ... of this measure ("cup, chopped") ...
    double grams = 0;   // ... weigh this much
};

struct SrFood {
    std::string uid;   // the USDA food number, five digits ("01001")
    std::string name;  // the USDA name, entities decoded
    std::vector<SrMeasure> measures;
    // Amounts per 100 g by the data's nutrient name ("Energy", "Fat"); a nutrient that is
    // absent has no data.
    std::vector<std::pair<std::string, double>> nutrients;

    // The amount of the named nutrient, or nullptr when the food has no data for it.
    const double* Nutrient(std::string_view name) const;
};

// Parses one food file's text; fileName is used in messages only. Throws SourceError when the
// text is not well-formed XML, its root is not <food>, or a required attribute (uid, name,
// measure amount and grams, nutrient amount and name) is missing or not a number.
SrFood ParseFoodXml(std::string_view text, const std::string& fileName);

// Reads every "NNNNN.xml" of the folder, sorted by food number. progress (when given) is told
// how many files are done out of how many. Throws SourceError when the folder is missing, holds
// no food file, or a file cannot be read or parsed.
std::vector<SrFood> ReadSr24Folder(const std::string& folder,
                                   const std::function<void(std::size_t done, std::size_t total)>& progress = {});

}  // namespace zelko::tools
