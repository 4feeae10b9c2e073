// What the food selector finds and lists: the word search over the whole catalogue (the user's
// own foods, the shipped foods through the word table, the recipe foods), the tabs, the groups
// of a tab and the foods of a group. Plain C++ on the open catalogue tables; the window shows
// the rows.
//
// The shipped foods and the word table do not change while the program runs, so the first
// search reads both once, whole (a few tens of milliseconds), and later searches work on that
// copy; it is read again when either table's record count changes. The user's foods and the
// recipe foods are read from their table at every search, so edits show at once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/food_search_words.h"
#include "catalogue/nutrient_names.h"

namespace zelko::datasets {
class TTzDbf;
}

namespace zelko::catalogue {

// The text of the one row an empty result shows; adding such a row adds nothing.
inline constexpr std::string_view kNoMatchesText = "no matches found";
// The group list's separator line; choosing it chooses "Recipes".
inline constexpr std::string_view kGroupSeparator = "---------------";

// One row of a result: a food with its values per serving.
struct FoodRow {
    long number = 0;
    int group = 0;
    std::string name;                               // blanks trimmed
    std::string serving;                            // blanks trimmed
    std::array<float, kNutrientCount> nutrients{};  // in column order (kNutrientNames)
    int rank = 2;  // 1: the words appear in the name in the order typed (or a user or recipe food)

    // The value of a nutrient by its short name (a display entry "cal#45" may be passed whole);
    // 0 for names that are not nutrient columns.
    float nutrient(std::string_view shortName) const;
};

// A nutrient value as a result grid shows it: one decimal ("12.5"), blank when that is "0.0".
std::string NutrientCellText(float value);

struct SearchResult {
    enum class Outcome {
        NoText,    // nothing to search: the grid is hidden
        TooBroad,  // no usable word: say kTooBroadText, the grid is hidden
        Rows,      // rows in display order; none means "no matches found"
    };
    Outcome outcome = Outcome::NoText;
    std::vector<FoodRow> rows;
    std::string indexKey;  // the word-table key read, blank-padded
    long indexRows = 0;    // word-table rows read
};

class FoodSearch {
  public:
    // The tables stay owned by the caller and must stay open while this object is used.
    FoodSearch(datasets::TTzDbf& foods, datasets::TTzDbf& favorites, datasets::TTzDbf& words);
    ~FoodSearch();
    FoodSearch(const FoodSearch&) = delete;
    FoodSearch& operator=(const FoodSearch&) = delete;

    // Counts of word-table rows per key for choosing the index key, instead of those of the
    // word table itself.
    void SetKeyCounts(KeyCounts counts);

    // The word search. Every row whose name holds, for each search word, a word beginning with
    // it: user foods (group 48) rank 1, shipped foods found through the word table rank 1 or 2,
    // recipe foods (group 73) rank 1. Display order: rank 1, then rank 2, each in the reverse
    // of the order found. A food is listed once.
    SearchResult Search(std::string_view text);

    // The foods of a group in name order (rank 2): groups 48 and 73 from the user's table, any
    // other from the shipped foods.
    std::vector<FoodRow> GroupFoods(int group);

    // Drops the copy of the shipped foods and the word table; the next search reads them again.
    void Forget();

  private:
    struct Snapshot;
    const Snapshot& snapshot();

    datasets::TTzDbf& m_foods;
    datasets::TTzDbf& m_favorites;
    datasets::TTzDbf& m_words;
    std::unique_ptr<Snapshot> m_snapshot;
    std::unique_ptr<KeyCounts> m_injectedCounts;
};

struct TabEntry {
    int number = 0;
    std::string name;
};
// The tabs in the table's current order (by position from opening on): every row with a name
// and a number other than 0.
std::vector<TabEntry> LoadTabs(datasets::TTzDbf& tabs);

struct GroupEntry {
    int number = 0;  // the separator carries the recipe group, which choosing it chooses
    std::string name;
    bool separator = false;
};
// The group list of a tab: "Favorites" (48), "Recipes" (73), the separator, then the tab's
// groups in their order, without those without a name and any named "Recipes".
std::vector<GroupEntry> LoadGroups(datasets::TTzDbf& groups, int tab);
// The row that choosing a row of the group list selects (the separator selects "Recipes").
int ChosenGroupRow(const std::vector<GroupEntry>& list, int row);

}  // namespace zelko::catalogue
