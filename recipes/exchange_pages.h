// The pages of the recipe exchange: what the exchange server writes and how the program reads
// them back. The program cuts values out of the pages by fixed markers and offsets, so the
// writers and readers live side by side and every cut is bounds-checked: a damaged, cut-off or
// hostile page reads as "nothing" rather than as wrong values. Pages are Windows-1252 bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recipes/recipe_record.h"

namespace zelko::recipes {

// ---- Location page: names the base address of the exchange between "[" and "]".

std::string WriteLocationPage(std::string_view base);
// The text between the first "[" and the next "]"; nullopt when either is missing.
std::optional<std::string> ReadLocationBase(std::string_view page);

// ---- Category page: one "<li>" per category, its name between the next ">" and "</a>".

std::string WriteCategoriesPage(const std::vector<std::string>& categories);
std::vector<std::string> ReadCategories(std::string_view page);

// ---- Search results: a table after the marker "<!-- Recipe List -->".

inline constexpr std::string_view kRecipeListMarker = "<!-- Recipe List -->";

struct TSearchRow {
    int recipe_id = 0;
    std::string name;
    std::vector<std::string> cells;  // one per head, in head order
    friend bool operator==(const TSearchRow&, const TSearchRow&) = default;
};

struct TSearchResults {
    std::vector<std::string> heads;
    std::vector<TSearchRow> rows;
    friend bool operator==(const TSearchResults&, const TSearchResults&) = default;
};

// Writes heads and rows. Names must hold neither "<" nor ">", heads and cells no markup.
std::string WriteSearchResultsPage(const TSearchResults& results);

// Reads the table after the marker: nullopt when the marker is missing. Heads come from the
// first row (each "<th>": from 15 bytes after it to 6 bytes before the next "</u>"); each row
// starts at "<a href": the recipe number after "openRecipe(" (at most 5 digits, up to ")"),
// the name between the next ">" and "</a>", and the cells of each "<td" up to the row's
// "</tr>" (from 16 bytes after "<td" to the next "</td>"). Rows without a readable number
// (1-99999) or without a name are left out; at most maxRows rows are read.
std::optional<TSearchResults> ReadSearchResults(std::string_view page, std::size_t maxRows = 4000);

// The cell of the head called name in row, "err" when no head has that name.
std::string CellFor(const TSearchResults& results, const TSearchRow& row, std::string_view name);

// ---- Recipe page with display=full: values after labels, ingredient lines "ing_0" ... "ing_N".

// Writes the recipe; its lines are written as "ing_0" (the first, normally the summary)
// onwards and "Numingredients" is one less than their count (at least 0).
std::string WriteRecipePage(const TRecipeRecord& recipe);

// Why a recipe page could not be read, for the program's message naming unreadable recipes.
enum class RecipePageError {
    kNone,
    kNoName,        // no "Name:": not a recipe page
    kMissingLabel,  // a label, a line or the end of a value is missing (cut-off page)
    kBadServings,   // servings outside 1-12 or scale outside 1-30
    kBadLineCount,  // Numingredients not a number in 0-500
    kBadLine,       // a line without its 58 fields
    kValueTooWide,  // a text or number beyond the width of its stored field
};

// Reads the labels in their page order (each searched after the value before it, so a label's
// text inside an earlier value is never taken for the label). Returns nullopt and sets *error
// when the page is not readable as a whole; nothing partial is returned.
std::optional<TRecipeRecord> ReadRecipePage(std::string_view page, RecipePageError* error = nullptr);

// ---- Recipe preview page: plain HTML for a browser, every text escaped.

std::string WritePreviewPage(const TRecipeRecord& recipe);

// text with "&", "<", ">", '"' written as entities, line breaks as "<br>".
std::string HtmlEscape(std::string_view text);

}  // namespace zelko::recipes
