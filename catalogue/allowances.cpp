// Recommended daily allowances (the dietary reference intakes for the United States, in the
// units the food tables use: vitamin A, D and E converted to IU).
#include "catalogue/allowances.h"

#include <cmath>

#include "recipes/rounding.h"

namespace zelko::catalogue {
namespace {

// One nutrient's values: infants (0-6, 7-12 months), children (1-3, 4-8), males and females
// (9-13, 14-18, 19-30, 31-49, 50-69, 70+), pregnancy and lactation (18 and under, 19-30, 31+).
struct AllowanceRow {
    // Unit text copied into the result beside each value, in the same position as the row.
    const char* unit;
    // Multiplied into the picked value before rounding; 1 keeps the listed figure, while the
    // vitamin D row's 40 turns a male 70+ value of 15 into 600.
    float factor;
    // Each array is indexed by the field that Field returns for its stage.
    float infant[2];
    float child[2];
    float male[6];
    float female[6];
    float pregnancy[3];
    float lactation[3];
};

// Row i fills position i of the result, so this order must match the positions in the header and
// the numbers in the name tables below.
constexpr AllowanceRow kRows[kAllowanceCount] = {
    {"mg", 1, {210, 270}, {500, 800}, {1300, 1300, 1000, 1000, 1200, 1200}, {1300, 1300, 1000, 1000, 1200, 1200}, {1300, 1000, 1000}, {1300, 1000, 1000}},
    {"mg", 1, {0.27f, 11}, {7, 10}, {8, 11, 8, 8, 8, 8}, {8, 15, 18, 18, 8, 8}, {27, 27, 27}, {10, 9, 9}},
    {"mg", 1, {30, 75}, {80, 130}, {240, 410, 400, 420, 420, 420}, {240, 360, 310, 320, 320, 320}, {400, 350, 360}, {360, 310, 320}},
    {"mg", 1, {100, 275}, {460, 500}, {1250, 1250, 700, 700, 700, 700}, {1250, 1250, 700, 700, 700, 700}, {1250, 700, 700}, {1250, 700, 700}},
    {"mg", 1, {2, 3}, {3, 5}, {8, 11, 11, 11, 11, 11}, {8, 9, 8, 8, 8, 8}, {12, 11, 11}, {13, 12, 12}},
    {"ug", 1, {15, 20}, {20, 30}, {40, 55, 55, 55, 55, 55}, {40, 55, 55, 55, 55, 55}, {60, 60, 60}, {70, 70, 70}},
    {"IU", 3.334f, {400, 500}, {300, 400}, {600, 900, 900, 900, 900, 900}, {600, 700, 700, 700, 700, 700}, {750, 770, 770}, {1200, 1300, 1300}},
    {"IU", 40, {5, 5}, {5, 5}, {5, 5, 5, 5, 10, 15}, {5, 5, 5, 5, 10, 15}, {5, 5, 5}, {5, 5, 5}},
    {"IU", 1.49f, {4, 5}, {6, 7}, {11, 15, 15, 15, 15, 15}, {11, 15, 15, 15, 15, 15}, {15, 15, 15}, {19, 19, 19}},
    {"mg", 1, {40, 50}, {12, 25}, {45, 75, 90, 90, 90, 90}, {45, 65, 75, 75, 75, 75}, {80, 85, 85}, {115, 120, 120}},
    {"mg", 1, {0.2f, 0.3f}, {0.5f, 0.6f}, {0.9f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f}, {0.9f, 1.0f, 1.1f, 1.1f, 1.1f, 1.1f}, {1.4f, 1.4f, 1.4f}, {1.4f, 1.4f, 1.4f}},
    {"mg", 1, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.9f, 1.3f, 1.3f, 1.3f, 1.3f, 1.3f}, {0.9f, 1.0f, 1.1f, 1.1f, 1.1f, 1.1f}, {1.4f, 1.4f, 1.4f}, {1.6f, 1.6f, 1.6f}},
    {"mg", 1, {2, 4}, {6, 8}, {12, 16, 16, 16, 16, 16}, {12, 14, 14, 14, 14, 14}, {18, 18, 18}, {17, 17, 17}},
    {"mg", 1, {0.1f, 0.3f}, {0.5f, 0.6f}, {1.0f, 1.3f, 1.3f, 1.3f, 1.7f, 1.7f}, {1.0f, 1.2f, 1.3f, 1.3f, 1.5f, 1.5f}, {1.9f, 1.9f, 1.9f}, {2.0f, 2.0f, 2.0f}},
    {"ug", 1, {65, 80}, {150, 200}, {300, 400, 400, 400, 400, 400}, {300, 400, 400, 400, 400, 400}, {600, 600, 600}, {500, 500, 500}},
    {"ug", 1, {0.4f, 0.5f}, {0.9f, 1.2f}, {1.8f, 2.4f, 2.4f, 2.4f, 2.4f, 2.4f}, {1.8f, 2.4f, 2.4f, 2.4f, 2.4f, 2.4f}, {2.6f, 2.6f, 2.6f}, {2.8f, 2.8f, 2.8f}},
    {"ug", 1, {200, 220}, {340, 440}, {700, 890, 900, 900, 900, 900}, {700, 890, 900, 900, 900, 900}, {1000, 1000, 1000}, {1300, 1300, 1300}},
    {"mg", 1, {0.003f, 0.6f}, {1.2f, 1.5f}, {1.9f, 2.2f, 2.3f, 2.3f, 2.3f, 2.3f}, {1.6f, 1.6f, 1.8f, 1.8f, 1.8f, 1.8f}, {2.0f, 2.0f, 2.0f}, {2.6f, 2.6f, 2.6f}},
    {"mg", 1, {1.7f, 1.8f}, {2, 3}, {4, 5, 5, 5, 5, 5}, {4, 5, 5, 5, 5, 5}, {6, 6, 6}, {7, 7, 7}},
};

// None is left for a sex code other than M, F, FP or FL from age 9 on; Pick gives 0 for it.
enum class Stage { None, Infant, Child, Male, Female, Pregnancy, Lactation };

// The age band's field (0-based) within the chosen stage's values.
int Field(Stage stage, int age) {
    // Pregnancy and lactation use three bands: age 18 gives 0, 25 gives 1 and 35 gives 2.
    switch (stage) {
        case Stage::Pregnancy:
        case Stage::Lactation: return age < 19 ? 0 : age <= 30 ? 1 : 2;
        case Stage::Infant: return 0;  // whole-year ages never reach the 7-12 months field
        case Stage::Child: return age <= 3 ? 0 : 1;
        default: break;
    }
    // Male, female and None fall through to the six adult bands, e.g. age 45 gives 3 (31-49) and
    // 75 gives 5.
    if (age <= 13) return 0;
    if (age <= 18) return 1;
    if (age <= 30) return 2;
    if (age <= 49) return 3;
    if (age <= 69) return 4;
    return 5;
}

float Pick(const AllowanceRow& row, Stage stage, int field) {
    switch (stage) {
        case Stage::Infant: return row.infant[field];
        case Stage::Child: return row.child[field];
        case Stage::Male: return row.male[field];
        case Stage::Female: return row.female[field];
        case Stage::Pregnancy: return row.pregnancy[field];
        case Stage::Lactation: return row.lactation[field];
        case Stage::None: break;
    }
    // Reached only for None, so every value for an unknown adult sex code is 0.
    return 0;
}

// Above 10 it is a whole number, else one decimal: iron for infants, 0.27f, gives 0.3. The -1 for
// age 0 comes through as -1.
float RoundAllowance(double v) {
    if (v > 10) return static_cast<float>(recipes::RoundToInt(v));
    return static_cast<float>(std::nearbyint(v * 10.0) / 10.0);
}

struct NamedPosition {
    std::string_view name;
    int position;
};

// Names must already be lower case and match exactly; both folic acid spellings lead to 14.
constexpr NamedPosition kSharedNames[] = {
    {"calcium", 0},       {"iron", 1},          {"magnesium", 2},      {"phosphorus", 3},
    {"zinc", 4},          {"selenium", 5},      {"vitamin a", 6},      {"vitamin d", 7},
    {"vitamin e", 8},     {"vitamin c", 9},     {"thiamin (b1)", 10},  {"riboflavin (b2)", 11},
    {"niacin (b3)", 12},  {"vitamin b6", 13},   {"folic acid (b8)", 14}, {"folic acid (b9)", 14},
    {"vitamin b12", 15},  {"copper", 16},       {"manganese", 17},
};
// Checked only after the shared names, and only for AllowanceNames::Profile.
constexpr NamedPosition kProfileOnly[] = {{"pantothenic acid (b5)", 18}};
// The short vitamin spellings the Report look-up adds; b8 and b9 both lead to folic acid.
constexpr NamedPosition kReportOnly[] = {
    {"vitamin b1", 10}, {"vitamin b2", 11}, {"vitamin b3", 12}, {"vitamin b5", 18},
    {"vitamin b8", 14}, {"vitamin b9", 14},
};

}  // namespace

// The later checks win: under 9 replaces the sex stage with Child, under 1 replaces that with
// Infant, and FP or FL replaces any of these. So "M" at 5 is Child field 1, and "FP" at 16 is
// Pregnancy field 0.
TAllowances RecommendedAllowances(std::string_view sex, int age) {
    Stage stage = sex == "M" ? Stage::Male : sex == "F" ? Stage::Female : Stage::None;
    if (age < 9) stage = Stage::Child;
    if (age < 1) stage = Stage::Infant;
    if (sex == "FP") stage = Stage::Pregnancy;
    if (sex == "FL") stage = Stage::Lactation;
    const int field = Field(stage, age);

    TAllowances result;
    for (int i = 0; i < kAllowanceCount; ++i) {
        const AllowanceRow& row = kRows[i];
        result.unit[static_cast<std::size_t>(i)] = row.unit;
        // Age 0 skips the table and gives -1 for every position.
        const double v = age == 0 ? -1.0 : double(Pick(row, stage, field)) * double(row.factor);
        result.value[static_cast<std::size_t>(i)] = RoundAllowance(v);
    }
    return result;
}

// Shared names are searched first, then only the list for the chosen kind; a name in neither gives
// -1.
int AllowancePosition(std::string_view lowerName, AllowanceNames names) {
    for (const NamedPosition& n : kSharedNames) {
        if (n.name == lowerName) return n.position;
    }
    if (names == AllowanceNames::Profile) {
        for (const NamedPosition& n : kProfileOnly) {
            if (n.name == lowerName) return n.position;
        }
    } else {
        for (const NamedPosition& n : kReportOnly) {
            if (n.name == lowerName) return n.position;
        }
    }
    return -1;
}

float AllowanceFor(const TAllowances& allowances, std::string_view lowerName, AllowanceNames names) {
    const int position = AllowancePosition(lowerName, names);
    // An unknown name gives 0, while a stored -1 from age 0 is returned as -1.
    if (position < 0) return 0;
    const float v = allowances.value[static_cast<std::size_t>(position)];
    return v > 10 ? static_cast<float>(recipes::RoundToInt(v)) : v;
}

}  // namespace zelko::catalogue
