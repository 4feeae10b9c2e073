// The shipped catalogue's rows from the SR24 foods: numbering, tabs and groups, serving texts,
// nutrients per serving and the word table.
#include "tools/make_catalogue/catalogue_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "engine/codepage.h"

namespace zelko::tools {
namespace {

// Where each nutrient column comes from: the data's nutrient name and the factor from the
// data's unit to ours (copper mg → ug, vitamin E mg alpha-tocopherol → IU). An empty name has
// no source in SR24.
struct ColumnSource {
    // The name passed to SrFood::Nutrient to find the value per 100 g.
    std::string_view xmlName;
    // Applied after scaling to the serving. It is 0 where there is no source, but such entries are
    // skipped anyway.
    double factor;
};

// Index i fills nutrients[i] of every FoodRow, so the order must match the catalogue's column
// order. The fifth entry has no source, so that column stays 0 in every food.
constexpr std::array<ColumnSource, catalogue::kNutrientCount> kSources = {{
    {"Energy", 1}, {"Fat", 1}, {"Carbs", 1}, {"Protein", 1}, {"", 0}, {"Fiber", 1}, {"Sugars", 1},
    {"Sodium", 1}, {"Cholesterol", 1}, {"Saturated", 1}, {"Monounsaturated", 1}, {"Polyunsaturated", 1},
    {"Alcohol", 1}, {"Caffeine", 1}, {"Calcium", 1}, {"Iron", 1}, {"Magnesium", 1}, {"Phosphorus", 1},
    {"Potassium", 1}, {"Zinc", 1}, {"Copper", 1000}, {"Manganese", 1}, {"Selenium", 1}, {"Vitamin A", 1},
    {"Vitamin D", 1}, {"Vitamin E", 1.49}, {"Vitamin C", 1}, {"B1 (Thiamine)", 1}, {"B2 (Riboflavin)", 1},
    {"B3 (Niacin)", 1}, {"B5 (Pantothenic Acid)", 1}, {"B6 (Pyridoxine)", 1}, {"Folate", 1},
    {"B12 (Cyanocobalamin)", 1}, {"TRP", 1}, {"THR", 1}, {"ILE", 1}, {"LEU", 1}, {"LYS", 1}, {"MET", 1},
    {"CYS", 1}, {"PHE", 1}, {"TYR", 1}, {"VAL", 1}, {"ARG", 1}, {"HIS", 1}, {"ALA", 1}, {"ASP", 1},
    {"GLU", 1}, {"GLY", 1}, {"PRO", 1}, {"SER", 1},
}};

struct TabDef {
    int tab;
    const char* name;
};

// Tabs a person browses by; numbers are also their order. 13 is never used.
constexpr TabDef kTabs[] = {
    {1, "Meat, Poultry & Fish"},     {2, "Dairy & Eggs"},           {3, "Fruit & Vegetables"},
    {4, "Beans, Nuts & Seeds"},      {5, "Grains, Bread & Cereals"}, {6, "Prepared & Fast Foods"},
    {7, "Snacks, Sweets & Drinks"},  {8, "Other"},
};

// The USDA food groups (the first two digits of the food number) in the order they appear
// under their tab. The short name heads the parts of a group that is split.
struct GroupDef {
    const char* prefix;  // "" for the foods of any other prefix
    int tab;
    const char* name;
    const char* shortName;
};

// Order matters in three ways. It sets each group's sort order within its tab, and the last entry
// catches every prefix not listed. Each group's number is its prefix times ten plus its part
// index, so "13" gives 130, 131 and so on.
constexpr GroupDef kGroups[] = {
    {"13", 1, "Beef Products", "Beef"},
    {"10", 1, "Pork Products", "Pork"},
    {"17", 1, "Lamb, Veal, and Game Products", "Lamb, Veal & Game"},
    {"05", 1, "Poultry Products", "Poultry"},
    {"07", 1, "Sausages and Luncheon Meats", "Sausages"},
    {"15", 1, "Finfish and Shellfish Products", "Fish & Shellfish"},
    {"01", 2, "Dairy and Egg Products", "Dairy & Eggs"},
    {"09", 3, "Fruits and Fruit Juices", "Fruits"},
    {"11", 3, "Vegetables and Vegetable Products", "Vegetables"},
    {"16", 4, "Legumes and Legume Products", "Legumes"},
    {"12", 4, "Nut and Seed Products", "Nuts & Seeds"},
    {"08", 5, "Breakfast Cereals", "Cereals"},
    {"18", 5, "Baked Products", "Baked Products"},
    {"20", 5, "Cereal Grains and Pasta", "Grains & Pasta"},
    {"22", 6, "Meals, Entrees, and Side Dishes", "Meals"},
    {"06", 6, "Soups, Sauces, and Gravies", "Soups & Sauces"},
    {"21", 6, "Fast Foods", "Fast Foods"},
    {"36", 6, "Restaurant Foods", "Restaurant Foods"},
    {"25", 7, "Snacks", "Snacks"},
    {"19", 7, "Sweets", "Sweets"},
    {"14", 7, "Beverages", "Beverages"},
    {"04", 8, "Fats and Oils", "Fats & Oils"},
    {"02", 8, "Spices and Herbs", "Spices & Herbs"},
    {"03", 8, "Baby Foods", "Baby Foods"},
    {"35", 8, "American Indian/Alaska Native Foods", "Native Foods"},
    {"", 8, "Other Foods", "Other Foods"},
};
// Number of the catch-all group, which has no prefix to derive one from.
constexpr int kOtherFoodsGroupBase = 900;

// Measure names the serving reader would not know, rewritten to a name it does.
struct MeasureRename {
    std::string_view from;
    std::string_view to;
};
// A rename matches only at the start of a measure name.
constexpr MeasureRename kMeasureRenames[] = {{"fl oz", "fluid oz"}, {"Tbsp", "tbsp"}};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimView(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string MeasureName(std::string_view name) {
    name = TrimView(name);
    for (const MeasureRename& r : kMeasureRenames) {
        // The prefix must be followed by the end of the name or a non-letter. So "Tbsp, chopped"
        // becomes "tbsp, chopped", but a word that merely begins with "Tbsp" is left alone. The
        // rest of the name is kept as it was.
        if (name.starts_with(r.from) && (name.size() == r.from.size() || !std::isalpha(static_cast<unsigned char>(name[r.from.size()])))) {
            return std::string(r.to) + std::string(name.substr(r.from.size()));
        }
    }
    return std::string(name);
}

// Only ASCII letters change. Other Windows-1252 bytes, accented letters included, keep their case.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The name's comma-separated parts, trimmed.
std::vector<std::string> CommaParts(std::string_view name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = name.find(',', start);
        // There is always at least one part, which SplitGroup relies on when it reads parts[i][0].
        // An empty name gives one empty part, and "a,,b" gives "a", "" and "b".
        parts.emplace_back(TrimView(name.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

struct Bucket {
    std::string sortKey;  // lower case, orders the buckets
    std::string label;    // shown in a group name
    std::vector<FoodRow*> foods;
};

// A group of more than kLargestGroup foods becomes parts of consecutive name ranges, each made
// of whole buckets of foods that share the leading part of their names ("Potatoes", or
// "Beef, chuck" where a leading part alone holds too many foods).
std::vector<std::vector<Bucket>> SplitGroup(const GroupDef& def, std::vector<FoodRow*>& foods,
                                           const std::vector<std::string>& fullNames) {
    // Counts foods per leading part, ignoring case, to find the leading parts that hold more than
    // kLargestGroup foods by themselves.
    std::map<std::string, std::size_t> firstCount;
    std::vector<std::vector<std::string>> parts(foods.size());
    for (std::size_t i = 0; i < foods.size(); ++i) {
        parts[i] = CommaParts(fullNames[i]);
        ++firstCount[Lower(parts[i][0])];
    }
    const std::string shortName = Lower(def.shortName);
    std::map<std::string, Bucket> buckets;
    for (std::size_t i = 0; i < foods.size(); ++i) {
        const std::vector<std::string>& p = parts[i];
        std::string key = p[0];
        std::string label = p[0];
        // Only foods whose leading part is too common and whose name has a second part are keyed
        // by their first two parts. A one-part name stays in the one-part bucket.
        if (firstCount[Lower(p[0])] > kLargestGroup && p.size() > 1) {
            key = p[0] + ", " + p[1];
            // "Beef: chuck" rather than "Beef: Beef, chuck".
            label = shortName.starts_with(Lower(p[0])) ? p[1] : key;
        }
        // The lower-case key merges names that differ only in case. The label comes from the first
        // food that reaches the bucket.
        Bucket& b = buckets[Lower(key)];
        b.sortKey = Lower(key);
        if (b.label.empty()) b.label = label;
        b.foods.push_back(foods[i]);
    }

    // Rounds up per 300 foods. For example, 650 foods give 3 parts with a target of about 216.7
    // each. Only groups above kLargestGroup get here, so there are always at least 2 parts.
    const std::size_t partCount = (foods.size() + 299) / 300;
    const double target = double(foods.size()) / double(partCount);
    std::vector<std::vector<Bucket>> result(1);
    std::size_t inPart = 0;
    // std::map iterates in lower-case key order, so each part is a consecutive alphabetical range
    // of whole buckets.
    for (auto& [key, bucket] : buckets) {
        const bool moreParts = result.size() < partCount;
        // A bucket opens a new part when more than half of it would spill past the target. With a
        // target of 216.7, 180 foods so far and a bucket of 80, 180 + 40 > 216.7 starts a new
        // part. Once the last part is open, it takes every remaining bucket, so parts can exceed
        // the target.
        if (inPart > 0 && moreParts && double(inPart) + double(bucket.foods.size()) / 2.0 > target) {
            result.emplace_back();
            inPart = 0;
        }
        inPart += bucket.foods.size();
        result.back().push_back(std::move(bucket));
    }
    return result;
}

// Uses the first and last bucket labels, each cut to 24 characters, as in "Beef: chuck to round".
// A part made of one bucket is named only "Beef: chuck".
std::string PartName(const GroupDef& def, const std::vector<Bucket>& part) {
    const std::string first = CutAtWord(part.front().label, 24);
    const std::string last = CutAtWord(part.back().label, 24);
    std::string name = std::string(def.shortName) + ": " + first;
    if (part.size() > 1) name += " to " + last;
    return name;
}

bool IsReservedGroup(int group) {
    return std::find(std::begin(kReservedGroups), std::end(kReservedGroups), group) != std::end(kReservedGroups);
}

}  // namespace

std::string CutAtWord(std::string_view text, std::size_t width) {
    text = TrimView(text);
    if (text.size() > width) {
        std::size_t cut = width;
        // Searches from width down to width / 2 for a position beside a blank or comma. If none is
        // found, the text is cut hard at width. For example, "Cheese, cheddar, sharp" at width 10
        // finds position 8, after the blank, giving "Cheese, ", which the trim below turns into
        // "Cheese".
        for (std::size_t p = width; p >= width / 2 && p > 0; --p) {
            const char next = text[p];
            const char prev = text[p - 1];
            if (next == ' ' || next == ',' || prev == ' ' || prev == ',') {
                cut = p;
                break;
            }
        }
        text = text.substr(0, cut);
    }
    while (!text.empty() && std::string_view(" ,;(-/").find(text.back()) != std::string_view::npos) text.remove_suffix(1);
    return std::string(text);
}

std::string AmountText(double amount) {
    // Zero, negative, NaN or infinite amounts show as "1".
    if (!(amount > 0) || !std::isfinite(amount)) return "1";
    double whole = std::floor(amount);
    const double fraction = amount - whole;
    if (fraction < 0.005) return std::to_string(static_cast<long long>(whole));
    if (fraction > 0.995) return std::to_string(static_cast<long long>(whole + 1));
    // Denominators are tried in this order, so the smallest that fits wins: 0.5 gives "1/2", never
    // "2/4". For 0.333, d=2 misses by more than 0.005 and d=3 gives "1/3". The whole > 0 test
    // turns 0.25 into "1/4" rather than "0 1/4".
    for (const int d : {2, 3, 4, 5, 6, 8}) {
        const long n = std::lround(fraction * d);
        if (n > 0 && n < d && std::fabs(fraction - double(n) / d) <= 0.005) {
            const std::string part = std::to_string(n) + "/" + std::to_string(d);
            return whole > 0 ? std::to_string(static_cast<long long>(whole)) + " " + part : part;
        }
    }
    char buffer[64];
    // Fallback for a fraction no listed denominator fits. For example, 1.1 prints as "1.100" and
    // the trailing zeros are then dropped, giving "1.1".
    std::snprintf(buffer, sizeof buffer, "%.3f", amount);
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::vector<std::string> WordKeys(std::string_view name) {
    const std::string lower = Lower(name);
    std::vector<std::string> keys;
    std::size_t start = 0;
    // The <= test also handles the piece after the last separator; start then passes the end and
    // the loop stops.
    while (start <= lower.size()) {
        std::size_t end = lower.find_first_of(" ,;/()-", start);
        if (end == std::string::npos) end = lower.size();
        const std::string_view word = TrimView(std::string_view(lower).substr(start, end - start));
        // Pieces that begin with a digit or a non-ASCII byte give no key.
        if (!word.empty() && word.front() >= 'a' && word.front() <= 'z') {
            std::string key(word.substr(0, kWordWidth));
            // A short word is padded and a long one cut: "egg" becomes "egg " and "cheddar"
            // becomes "ched". A repeated key is kept only once.
            key.resize(kWordWidth, ' ');
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
        }
        start = end + 1;
    }
    return keys;
}

FoodRow FoodToRow(const SrFood& food) {
    FoodRow row;
    row.uid = food.uid;
    row.food = CutAtWord(engine::Utf8ToCp1252(food.name), kFoodNameWidth);

    double grams = 100;
    row.serving = "100 grams";
    // The first usable measure becomes the serving; without one, the row keeps 100 grams.
    for (const SrMeasure& m : food.measures) {
        // Also rejects NaN amounts and weights.
        if (!(m.amount > 0) || !(m.grams > 0)) continue;  // a measure without a weight cannot serve
        grams = m.grams;
        row.serving = CutAtWord(AmountText(m.amount) + " " + MeasureName(engine::Utf8ToCp1252(m.name)), kServingWidth);
        break;
    }
    for (std::size_t i = 0; i < kSources.size(); ++i) {
        if (kSources[i].xmlName.empty()) continue;
        if (const double* per100 = food.Nutrient(kSources[i].xmlName)) {
            // The per-100 g value is scaled to the serving, then to our unit. For example, copper
            // at 0.1 mg per 100 g with a 28.35 g serving gives 0.02835 mg × 1000 = 28.35 ug.
            // Nutrients the food lacks stay 0.
            row.nutrients[i] = *per100 * grams / 100.0 * kSources[i].factor;
        }
    }
    return row;
}

CataloguePlan PlanCatalogue(std::vector<SrFood> foods) {
    // Sorted by the text of the USDA number. Item numbers follow this order.
    std::sort(foods.begin(), foods.end(), [](const SrFood& a, const SrFood& b) { return a.uid < b.uid; });
    // After sorting, equal numbers sit next to each other, so one pass finds every duplicate.
    for (std::size_t i = 1; i < foods.size(); ++i) {
        if (foods[i].uid == foods[i - 1].uid) throw SourceError("two foods carry the number " + foods[i].uid);
    }
    // Items run from 1 to foods.size(), so this keeps every item number below 20000.
    if (foods.size() >= 20000) throw SourceError("too many foods: catalogue numbers must stay below 20000");

    CataloguePlan plan;
    plan.foods.reserve(foods.size());
    for (std::size_t i = 0; i < foods.size(); ++i) {
        plan.foods.push_back(FoodToRow(foods[i]));
        plan.foods.back().item = static_cast<int>(i + 1);
    }

    // A tab's number also serves as its sort order.
    for (const TabDef& t : kTabs) plan.tabs.push_back({t.tab, t.tab, t.name});

    // Foods by their USDA group; any other prefix falls to "Other Foods".
    std::map<std::string, std::size_t> groupOfPrefix;
    std::size_t otherGroup = 0;
    for (std::size_t g = 0; g < std::size(kGroups); ++g) {
        // Groups with a prefix are looked up by it; the entry with no prefix becomes the
        // catch-all.
        if (*kGroups[g].prefix) groupOfPrefix[kGroups[g].prefix] = g;
        else otherGroup = g;
    }
    std::vector<std::vector<FoodRow*>> members(std::size(kGroups));
    std::vector<std::vector<std::string>> fullNames(std::size(kGroups));
    for (std::size_t i = 0; i < foods.size(); ++i) {
        const auto found = groupOfPrefix.find(foods[i].uid.substr(0, 2));
        const std::size_t g = found == groupOfPrefix.end() ? otherGroup : found->second;
        // The pointers stay valid because plan.foods gets no more elements after the loop above
        // filled it.
        members[g].push_back(&plan.foods[i]);
        // Kept in the same order as members. SplitGroup sees the full converted names, not the row
        // names cut to 72 characters.
        fullNames[g].push_back(engine::Utf8ToCp1252(foods[i].name));
    }

    // Counts per tab across kGroups, so each tab's groups, including every part of a split group,
    // are numbered 1, 2, 3 and so on.
    std::map<int, int> nextSortOrder;
    for (std::size_t g = 0; g < std::size(kGroups); ++g) {
        const GroupDef& def = kGroups[g];
        // A group with no foods gets no row.
        if (members[g].empty()) continue;
        // For example, prefix "05" gives base 50 and "36" gives 360, while the catch-all uses 900.
        const int base = *def.prefix ? std::stoi(def.prefix) * 10 : kOtherFoodsGroupBase;
        std::vector<std::vector<Bucket>> parts;
        if (members[g].size() > kLargestGroup) {
            parts = SplitGroup(def, members[g], fullNames[g]);
        } else {
            // A group within the limit is a single part with one bucket. Its label stays empty,
            // which is fine because a single part keeps def.name.
            parts.emplace_back(1);
            parts.back().back().foods = members[g];
        }
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const int number = base + static_cast<int>(p);
            // A tenth part would take the next prefix's number, since "13" owns 130 to 139 and 140
            // belongs to "14". For example, "07" is based at 70, so a fourth part would reach the
            // reserved 73.
            if (IsReservedGroup(number) || p >= 10) throw SourceError("group numbering ran into a reserved number");
            const std::string name = parts.size() == 1 ? def.name : PartName(def, parts[p]);
            // The sort order is incremented before use, so each tab's first group gets 1.
            plan.groups.push_back({def.tab, number, ++nextSortOrder[def.tab], name});
            for (const Bucket& b : parts[p]) {
                for (FoodRow* f : b.foods) {
                    f->tab = def.tab;
                    f->group = number;
                }
            }
        }
    }

    for (const FoodRow& f : plan.foods) {
        // Word keys come from the cut Windows-1252 row name. Each key is linked to the food's item
        // number.
        for (std::string& key : WordKeys(f.food)) plan.words.push_back({std::move(key), f.item});
    }
    return plan;
}

}  // namespace zelko::tools
