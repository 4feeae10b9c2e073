// The food selector's search and browse lists.
#include "catalogue/food_search.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "catalogue/food_numbers.h"
#include "catalogue/table_reader.h"
#include "catalogue/value_list.h"
#include "datasets/UTzFDS.h"
#include "engine/codepage.h"

namespace zelko::catalogue {
namespace {

using datasets::TTzDbf;

// Tag numbers passed to SetOrderTo, each with the key expression its index is built on. Find is
// given NumberKey, the ten-character right-justified number, so it lines up with the Str(n, 10) at
// the start of these keys.
constexpr int kTagFD1 = 1;                  // tabs: Str(sort_order, 10)
constexpr int kTagTG1 = 1;                  // groups: Str(tab_num, 10) + Str(sort_order, 10)
constexpr int kTagFD3 = 3;                  // food tables: Str(group_num, 10) + '*' + Substr(food, 1, 30)
// This must stay equal to the Substr length of the FD3 key. Otherwise NameOrderKey would order
// foods differently from the index walk that GroupFoods follows.
constexpr std::size_t kNameKeyLength = 30;  // the name part of the group order: Substr(food, 1, 30)

// Strips only the space character. Tabs and other control bytes at the ends stay, unlike the
// Trimmed of the word rules.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

// The fields a food row is read from, in this order.
std::vector<std::string_view> FoodFieldNames() {
    // ToFoodRow reads these fields by position: 0 to 3 for the fixed fields, then 4 + i for
    // nutrient i. This list and ToFoodRow must change together.
    std::vector<std::string_view> names = {"item_num", "group_num", "food", "serving"};
    names.insert(names.end(), kNutrientNames.begin(), kNutrientNames.end());
    return names;
}

// Whole-number fields go through double into long or int, so a fractional value is truncated.
FoodRow ToFoodRow(const TableRecord& r) {
    FoodRow row;
    row.number = long(r.number(0));
    row.group = int(r.number(1));
    row.name = Trimmed(r.text(2));
    row.serving = Trimmed(r.text(3));
    for (std::size_t i = 0; i < kNutrientCount; ++i) row.nutrients[i] = float(r.number(4 + i));
    return row;
}

// The name part of a food's key in the group order, as the index file holds it: the first 30
// characters, blank-padded, in the table's stored code page.
std::string NameOrderKey(std::string_view name, const TTzDbf& table) {
    // Cut to 30 characters, then blank-padded to exactly 30. "Apple" becomes "Apple" plus 25
    // blanks. Two names that differ only after character 30 get equal keys and are ordered by
    // record number.
    std::string key(name.substr(0, std::min(name.size(), kNameKeyLength)));
    key.resize(kNameKeyLength, ' ');
    // std::string compares bytes, so the key has to be in the table's stored code page for the
    // sort to agree with the index's order.
    if (table.TableLanguage == datasets::tlOem) {
        engine::AnsiToOemBuffer(reinterpret_cast<std::uint8_t*>(key.data()), key.size());
    }
    return key;
}

// A food with what orders it within its group: name key, then record number (the index itself
// may hold foods of equal keys in another order).
struct OrderedFood {
    FoodRow row;
    std::string orderKey;
    std::uint32_t recordNumber = 0;
};

// The order is group, then name key, then record number. The record number makes every pair of
// rows distinct, so the unstable std::sort still gives one fixed order.
void SortInGroupOrder(std::vector<OrderedFood>& foods) {
    std::sort(foods.begin(), foods.end(), [](const OrderedFood& a, const OrderedFood& b) {
        if (a.row.group != b.row.group) return a.row.group < b.row.group;
        if (a.orderKey != b.orderKey) return a.orderKey < b.orderKey;
        return a.recordNumber < b.recordNumber;
    });
}

// The user's foods and the recipe foods, group 48 then 73, each in name order.
std::vector<OrderedFood> ReadOwnFoods(TTzDbf& favorites) {
    std::vector<OrderedFood> own;
    const std::vector<std::string_view> names = FoodFieldNames();
    // Reads every row of the favourites table on each call. Rows of any group other than 48 and 73
    // are dropped.
    ReadWholeTable(favorites, names, [&](const TableRecord& r) {
        const int group = int(r.number(1));
        if (group != kFavoritesGroup && group != kRecipesGroup) return;
        own.push_back({ToFoodRow(r), NameOrderKey(r.text(2), favorites), r.recordNumber});
    });
    // Because 48 < 73, the favourites come out before the recipe foods.
    SortInGroupOrder(own);
    return own;
}

// One word-table row: its lower-cased word cut to kKeyLength and blank-padded, and the food number
// it points to.
struct WordRow {
    std::array<char, kKeyLength> key;
    std::int32_t item;
};

// The view covers the padding too, so comparisons see the blanks. "egg " sorts before "eggs"
// because a blank is below any letter.
std::string_view KeyOf(const WordRow& w) {
    return {w.key.data(), w.key.size()};
}

}  // namespace

struct FoodSearch::Snapshot {
    // Record counts at the time of reading. snapshot() rebuilds only when one of them differs from
    // the table's current count.
    std::uint32_t foodRecords = 0;
    std::uint32_t wordRecords = 0;
    std::vector<OrderedFood> foods;                  // record order
    // Filled with try_emplace, so when a number appears twice, the earlier row in record order is
    // the one found.
    std::unordered_map<long, std::size_t> byNumber;  // the first food of each number
    std::vector<WordRow> words;                      // key order, record order within a key
    KeyCounts counts;
};

// The part from '#' on is dropped and the rest lower-cased before a linear search of the column
// names. "CAL#45" looks up "cal".
float FoodRow::nutrient(std::string_view shortName) const {
    if (const std::size_t hash = shortName.find('#'); hash != std::string_view::npos)
        shortName = shortName.substr(0, hash);
    const std::string lower = LowerAscii(shortName);
    for (std::size_t i = 0; i < kNutrientCount; ++i) {
        if (kNutrientNames[i] == lower) return nutrients[i];
    }
    return 0;
}

std::string NutrientCellText(float value) {
    char buffer[64];
    // "%4.1f" rounds to one decimal and pads to four characters, and Trimmed removes the padding.
    // 12.46 gives "12.5". Both 0.04 and -0.04 round to a zero text and come out blank.
    std::snprintf(buffer, sizeof buffer, "%4.1f", double(value));
    std::string text = Trimmed(buffer);
    return text == "0.0" || text == "-0.0" ? std::string() : text;
}

FoodSearch::FoodSearch(TTzDbf& foods, TTzDbf& favorites, TTzDbf& words)
    : m_foods(foods), m_favorites(favorites), m_words(words) {}

FoodSearch::~FoodSearch() = default;

void FoodSearch::SetKeyCounts(KeyCounts counts) {
    // Forget does not clear these. Once set, they replace the snapshot's counts for every later
    // search.
    m_injectedCounts = std::make_unique<KeyCounts>(std::move(counts));
}

void FoodSearch::Forget() {
    m_snapshot.reset();
}

// An edit that leaves both record counts unchanged is not picked up until Forget is called.
// Rebuilding replaces m_snapshot, so a reference returned by an earlier call no longer refers to
// live data after that.
const FoodSearch::Snapshot& FoodSearch::snapshot() {
    const std::uint32_t foodRecords = m_foods.RecCount();
    const std::uint32_t wordRecords = m_words.RecCount();
    if (m_snapshot && m_snapshot->foodRecords == foodRecords && m_snapshot->wordRecords == wordRecords) {
        return *m_snapshot;
    }
    auto s = std::make_unique<Snapshot>();
    s->foodRecords = foodRecords;
    s->wordRecords = wordRecords;

    const std::vector<std::string_view> foodFields = FoodFieldNames();
    s->foods.reserve(foodRecords);
    ReadWholeTable(m_foods, foodFields, [&](const TableRecord& r) {
        s->foods.push_back({ToFoodRow(r), NameOrderKey(r.text(2), m_foods), r.recordNumber});
        // The index is the row's position in foods, taken right after the push_back.
        s->byNumber.try_emplace(s->foods.back().row.number, s->foods.size() - 1);
    });

    const std::vector<std::string_view> wordFields = {"word", "item_num"};
    s->words.reserve(wordRecords);
    ReadWholeTable(m_words, wordFields, [&](const TableRecord& r) {
        const double item = r.number(1);
        // The range check comes before the int32 cast, so values below 1 or beyond int32 are
        // dropped rather than cast. A fractional number is truncated by the cast.
        if (item < 1 || item > 2147483647.0) return;  // names no food
        WordRow w;
        // Blank-fill first, then copy at most four lower-cased bytes. "Egg" becomes "egg " and
        // "Eggplant" becomes "eggp".
        w.key.fill(' ');
        const std::string lower = LowerAscii(r.text(0));
        std::memcpy(w.key.data(), lower.data(), std::min(lower.size(), kKeyLength));
        w.item = std::int32_t(item);
        s->words.push_back(w);
    });
    // A stable sort keeps record order within one key. Search lists foods in that order, and the
    // result order depends on it.
    std::stable_sort(s->words.begin(), s->words.end(),
                     [](const WordRow& a, const WordRow& b) { return KeyOf(a) < KeyOf(b); });
    // Counts each run of equal keys. KeyCounts::set trims the padding, so "egg " is stored as
    // "egg".
    for (std::size_t i = 0; i < s->words.size();) {
        std::size_t j = i;
        while (j < s->words.size() && KeyOf(s->words[j]) == KeyOf(s->words[i])) ++j;
        s->counts.set(KeyOf(s->words[i]), int(j - i));
        i = j;
    }
    m_snapshot = std::move(s);
    return *m_snapshot;
}

SearchResult FoodSearch::Search(std::string_view text) {
    SearchResult result;
    // An empty text, or one made only of bytes up to ' ', keeps the default NoText outcome and
    // reads nothing.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; })) {
        return result;
    }
    const SearchTerms terms = MakeSearchTerms(text);
    // TooBroad is returned before the snapshot is read, so a text without a usable word costs no
    // table read.
    if (terms.keys.empty()) {
        result.outcome = SearchResult::Outcome::TooBroad;
        return result;
    }
    const Snapshot& s = snapshot();
    result.outcome = SearchResult::Outcome::Rows;
    result.indexKey = ChooseIndexKey(terms.keys, m_injectedCounts ? *m_injectedCounts : s.counts);

    std::vector<FoodRow> found;  // in the order found
    std::unordered_set<long> listed;
    // The first add of a number wins. The order of the three passes below decides precedence:
    // favourites, then word-table foods, then recipe foods.
    auto add = [&](const FoodRow& row, int rank) {
        if (!listed.insert(row.number).second) return;
        found.push_back(row);
        found.back().rank = rank;
    };

    // Read fresh on every search, unlike the snapshot.
    const std::vector<OrderedFood> own = ReadOwnFoods(m_favorites);
    for (const OrderedFood& f : own) {
        if (f.row.group == kFavoritesGroup && NameMatches(f.row.name, terms.words)) add(f.row, 1);
    }

    // Every word-table row of the key (all keys beginning with it for a short word).
    const std::string prefix = Trimmed(result.indexKey);
    // The word rows are sorted by padded key, and the unpadded prefix sorts before any key it
    // begins. For "egg", lower_bound lands on the first "egg " row, and the loop runs through
    // "eggs" as well. A four-letter prefix matches only its own key.
    auto it = std::lower_bound(s.words.begin(), s.words.end(), prefix,
                               [](const WordRow& w, const std::string& p) { return KeyOf(w) < p; });
    for (; it != s.words.end() && KeyOf(*it).starts_with(prefix); ++it) {
        // Counts every row read, including rows whose food is missing or already listed.
        ++result.indexRows;
        const auto food = s.byNumber.find(it->item);
        if (food == s.byNumber.end()) continue;  // the word table names a food that is not there
        const FoodRow& row = s.foods[food->second].row;
        if (listed.contains(row.number)) continue;
        if (const int rank = NameRank(row.name, terms.words)) add(row, rank);
    }

    for (const OrderedFood& f : own) {
        if (f.row.group == kRecipesGroup && NameMatches(f.row.name, terms.words)) add(f.row, 1);
    }

    result.rows.reserve(found.size());
    // Rank 1 comes before rank 2, and each rank is walked backwards through found. A found list of
    // A(1), B(2), C(1) displays as C, A, B. Each row has exactly one rank, so each is moved only
    // once.
    for (int rank : {1, 2}) {
        for (auto r = found.rbegin(); r != found.rend(); ++r) {
            if (r->rank == rank) result.rows.push_back(std::move(*r));
        }
    }
    return result;
}

std::vector<FoodRow> FoodSearch::GroupFoods(int group) {
    // The order is the index's (a walk of its tag); the values come from the whole-table reads,
    // matched by record number.
    const bool own = group == kFavoritesGroup || group == kRecipesGroup;
    std::vector<OrderedFood> ownFoods;
    std::unordered_map<std::uint32_t, const FoodRow*> byRecord;
    if (own) {
        ownFoods = ReadOwnFoods(m_favorites);
        // These pointers stay valid because ownFoods is not changed again before the walk ends.
        for (const OrderedFood& f : ownFoods) byRecord.emplace(f.recordNumber, &f.row);
    } else {
        // This may rebuild the snapshot. The pointers are taken from the result afterwards.
        for (const OrderedFood& f : snapshot().foods) {
            if (f.row.group == group) byRecord.emplace(f.recordNumber, &f.row);
        }
    }
    std::vector<FoodRow> rows;
    TTzDbf& table = own ? m_favorites : m_foods;
    table.SetOrderTo(kTagFD3);
    // The result is empty when the read found no food of the group, or when the tag has no key for
    // it.
    if (byRecord.empty() || !table.Find(NumberKey(group))) return rows;
    // The walk stops at the first index row of another group, so the rows come in the FD3 order of
    // group and then name.
    for (; !table.dEOF() && table.GetLongField("group_num") == group; table.Skip(1)) {
        const auto it = byRecord.find(std::uint32_t(table.recNo()));
        if (it == byRecord.end()) continue;  // deleted
        rows.push_back(*it->second);
        // The rank is set to 2 explicitly on each row.
        rows.back().rank = 2;
    }
    return rows;
}

std::vector<TabEntry> LoadTabs(TTzDbf& tabs) {
    std::vector<TabEntry> list;
    tabs.SetOrderTo(kTagFD1);
    // The tabs come in FD1 order, by sort_order. Rows with number 0 or a blank name are skipped.
    for (tabs.GoTop(); !tabs.dEOF(); tabs.Skip(1)) {
        const int number = tabs.GetLongField("tab_num");
        std::string name = Trimmed(tabs.GetCField("tab_name"));
        if (number != 0 && !name.empty()) list.push_back({number, std::move(name)});
    }
    return list;
}

std::vector<GroupEntry> LoadGroups(TTzDbf& groups, int tab) {
    // These three entries lead every list, even for a tab with no groups. Because of them, tab
    // groups named "Recipes" are skipped below.
    std::vector<GroupEntry> list = {{kFavoritesGroup, "Favorites", false},
                                    {kRecipesGroup, "Recipes", false},
                                    {kRecipesGroup, std::string(kGroupSeparator), true}};
    groups.SetOrderTo(kTagTG1);
    if (!groups.Find(NumberKey(tab))) return list;
    for (; !groups.dEOF() && groups.GetLongField("tab_num") == tab; groups.Skip(1)) {
        std::string name = Trimmed(groups.GetCField("group_name"));
        if (name.empty() || name == "Recipes") continue;
        list.push_back({groups.GetLongField("group_num"), std::move(name), false});
    }
    return list;
}

int ChosenGroupRow(const std::vector<GroupEntry>& list, int row) {
    // Row 1 is the fixed "Recipes" entry that LoadGroups puts second. Rows out of range are
    // returned unchanged.
    if (row >= 0 && std::size_t(row) < list.size() && list[std::size_t(row)].separator) return 1;
    return row;
}

}  // namespace zelko::catalogue
