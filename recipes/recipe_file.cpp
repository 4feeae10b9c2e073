// Recipe files.
#include "recipes/recipe_file.h"

#include <charconv>

#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "recipes/exchange_text.h"
#include "recipes/number_readers.h"
#include "recipes/text_util.h"

namespace zelko::recipes {
namespace {

constexpr std::string_view kRecipe = "Recipe";
constexpr std::string_view kIngredients = "Ingredients";
constexpr int kDefaultServings = 3, kDefaultScale = 3;

// A whole number with an optional sign and nothing else, or nothing.
std::optional<long long> StrictWhole(std::string_view text) {
    // from_chars takes a leading '-' but not '+', so one '+' is removed by hand. Empty text,
    // overflow and trailing characters all give nothing. For example, " +12 " gives 12, while
    // "12a" and "1.0" give nothing.
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

RecipeFileRead Refuse(std::string message) { return {false, {}, std::move(message)}; }

// A key of [Recipe] holding a whole number in [low, high]; the default when the key is absent.
bool ReadRange(const platform::IniFile& ini, std::string_view key, int def, int low, int high, int& out,
               std::string& message) {
    const std::optional<std::string> text = ini.value(kRecipe, key);
    // Only an absent key takes the default. A key that is present but empty fails StrictWhole and
    // refuses the file.
    if (!text) {
        out = def;
        return true;
    }
    const std::optional<long long> value = StrictWhole(*text);
    if (!value || *value < low || *value > high) {
        message = "This recipe file cannot be imported: \"" + std::string(key) + "\" must be a whole number from " +
                  std::to_string(low) + " to " + std::to_string(high) + ".";
        return false;
    }
    out = static_cast<int>(*value);
    return true;
}

std::string LineProblem(int k, std::string_view what) {
    return "This recipe file cannot be imported: ingredient line " + std::to_string(k) + " " + std::string(what) + ".";
}

}  // namespace

RecipeFileRead ReadRecipeText(std::string_view bytes) {
    // The size is checked before any scan or parse, so an oversized input is never parsed.
    if (bytes.size() > kMaxRecipeFileBytes) return Refuse("This file is too large to be a recipe file.");
    // A leading UTF-8 byte order mark refuses the file, since the stored texts are Windows-1252
    // bytes.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return Refuse("This recipe file is saved as UTF-8; save it with the ANSI (Windows-1252) encoding and import it again.");
    if (bytes.find('\0') != std::string_view::npos) return Refuse("This file is not a recipe file.");
    const platform::IniFile ini = platform::IniFile::Parse(bytes);
    if (!ini.hasSection(kRecipe)) return Refuse("This file is not a recipe file: it has no [Recipe] section.");

    RecipeFileRead read;
    TRecipeRecord& r = read.recipe;
    // The name is trimmed before its width is checked, and the width counts bytes.
    r.name = std::string(Trim(ini.readString(kRecipe, "name", "")));
    if (r.name.size() > kNameWidth)
        return Refuse("This recipe file cannot be imported: its name is longer than " + std::to_string(kNameWidth) +
                      " characters.");
    r.description = UnescapeText(ini.readString(kRecipe, "desc", ""));
    r.directions = UnescapeText(ini.readString(kRecipe, "directions", ""));
    int count = 0;
    // The checks short-circuit, so only the first bad key's message reaches the user. Absent
    // servings and scale default to 3, and an absent count gives a recipe with no lines.
    if (!ReadRange(ini, "servings", kDefaultServings, kMinServings, kMaxServings, r.servings, read.message) ||
        !ReadRange(ini, "scale", kDefaultScale, kMinScale, kMaxScale, r.scale, read.message) ||
        !ReadRange(ini, "numingredients", 0, 0, kMaxRecipeLines, count, read.message))
        return Refuse(read.message);

    // Lines are looked up as keys "1" to count of [Ingredients], and keys beyond the count are
    // never read. A missing key in between refuses the whole file.
    for (int k = 1; k <= count; ++k) {
        const std::optional<std::string> text = ini.value(kIngredients, std::to_string(k));
        if (!text) return Refuse(LineProblem(k, "is missing"));
        const std::vector<std::string_view> pieces = SplitFields(*text);
        // More pieces than kLineFieldCount are accepted, and the loop below ignores the extras.
        if (pieces.size() < static_cast<std::size_t>(kLineFieldCount))
            return Refuse(LineProblem(k, "has " + std::to_string(pieces.size()) + " values instead of " +
                                             std::to_string(kLineFieldCount)));
        TIngredientRecord line;
        // Both arrays are indexed by field position: positions 0, 3 and 5 are whole numbers, 1, 2
        // and 4 are texts, and 6 onward are nutrients.
        int* const wholes[] = {&line.sort_order, nullptr, nullptr, &line.serv_scale, nullptr, &line.ing_scale};
        std::string* const texts[] = {nullptr, &line.food, &line.serving, nullptr, &line.ing_serv, nullptr};
        for (int i = 0; i < kLineFieldCount; ++i) {
            // Each piece is unescaped first and then trimmed, so escaped surrounding spaces are
            // trimmed as well.
            const std::string value(Trim(UnescapeText(pieces[i])));
            if (i >= 6) {
                line.nutrients[i - 6] = QuantityValue(value);
            } else if (texts[i]) {
                // The food text may take 254 bytes, while serving and ing_serv take 30 each.
                const std::size_t width = i == 1 ? kFoodWidth : kServingWidth;
                if (value.size() > width)
                    return Refuse(LineProblem(k, "has a " + std::string(LineFieldName(i)) + " longer than " +
                                                     std::to_string(width) + " characters"));
                *texts[i] = value;
            } else {
                const std::optional<long long> number = StrictWhole(value);
                // FitsWhole counts a minus sign, so sort_order takes −99 to 999 and either scale
                // takes −99999 to 999999.
                if (!number || !FitsWhole(*number, i == 0 ? kSortOrderWidth : kScaleWidth))
                    return Refuse(LineProblem(k, "has \"" + value + "\" for " + std::string(LineFieldName(i)) +
                                                     ", which is not a whole number that fits"));
                *wholes[i] = static_cast<int>(*number);
            }
        }
        r.lines.push_back(std::move(line));
    }
    // ok is set only after every line has passed, so a refused file never yields a partial recipe.
    read.ok = true;
    return read;
}

RecipeFileRead ReadRecipeFile(const std::string& path) {
    std::string bytes;
    // A missing file, an unreadable one and one over the size limit all get this same message.
    if (!platform::ReadWholeFile(path, &bytes, kMaxRecipeFileBytes).ok())
        return Refuse("The recipe file \"" + path + "\" could not be read, or is too large to be a recipe file.");
    return ReadRecipeText(bytes);
}

std::string RecipeFileText(const TRecipeRecord& recipe) {
    platform::IniFile ini;
    ini.writeString(kRecipe, "name", recipe.name);
    ini.writeString(kRecipe, "servings", std::to_string(recipe.servings));
    ini.writeString(kRecipe, "scale", std::to_string(recipe.scale));
    ini.writeString(kRecipe, "desc", EscapeText(recipe.description));
    ini.writeString(kRecipe, "directions", EscapeText(recipe.directions));
    // The count is every line given, the summary line included when the recipe has one, and it
    // matches the keys written below.
    ini.writeString(kRecipe, "numingredients", std::to_string(recipe.lines.size()));
    int k = 0;
    for (const TIngredientRecord& line : recipe.lines) {
        // Texts are trimmed and then escaped, and whole numbers are written with no padding, in
        // the order ReadRecipeText reads them.
        const std::string values[] = {std::to_string(line.sort_order), EscapeText(Trim(line.food)),
                                      EscapeText(Trim(line.serving)),  std::to_string(line.serv_scale),
                                      EscapeText(Trim(line.ing_serv)), std::to_string(line.ing_scale)};
        std::string text;
        for (const std::string& value : values) {
            // A separator goes before every value but the first. The 52 nutrients follow with a
            // separator each, giving kLineFieldCount fields, where a trailing ".0" is dropped.
            if (!text.empty()) text += kFieldSeparator;
            text += value;
        }
        for (double value : line.nutrients) {
            text += kFieldSeparator;
            text += FormatOneDecimal(value);
        }
        // Keys start at 1, as the reader expects.
        ini.writeString(kIngredients, std::to_string(++k), text);
    }
    return ini.text();
}

std::string WriteRecipeFile(const std::string& path, const TRecipeRecord& recipe) {
    // An empty string means success; any failure gives a message naming the path.
    if (!platform::WriteFileAtomically(path, RecipeFileText(recipe)).ok())
        return "The recipe could not be written to \"" + path + "\".";
    return {};
}

std::string RecipeFilePath(std::string_view folder, std::string_view typedName) {
    std::string path(folder);
    // An empty folder gives the bare name. For example, "docs" and "soup" give "docs/soup.rcp",
    // while "soup.txt" keeps its own extension.
    if (!path.empty() && path.back() != '/') path += '/';
    path += typedName;
    if (typedName.find('.') == std::string_view::npos) path += ".rcp";
    return path;
}

}  // namespace zelko::recipes
