/*
 * Converts diary food lines, exercise rows and a weight to and from tab-separated clipboard text,
 * and turns a parsed clipboard plus the state of the shown day into a paste plan. The copy
 * functions build each line through FoodLineText or ExerciseText, behind the marker and a kind
 * letter with a slash. ParseClipboard splits the text back into ClipLine values in the same field
 * order, and PlanPaste looks only at which kinds are present. Writing and reading must keep one
 * value order: index, subindex, description, count, size, then 52 nutrients.
 */
#include "diary/log_clipboard.h"

#include <cmath>

#include "datasets/tables/table_schema.h"
#include "diet/formats.h"
#include "recipes/number_readers.h"

namespace zelko::diary {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// 5 fixed values plus the 52 nutrients.
constexpr std::size_t kFoodValues = 57;
constexpr int kDescWidth = 100;
constexpr int kSizeWidth = 30;
constexpr int kWeightWidth = 20;

bool IsFoodKind(char k) { return k == 'F' || k == 'M' || k == 'D' || k == 'A'; }
bool IsExerciseKind(char k) { return k == 'E' || k == 'G'; }
bool IsWeightKind(char k) { return k == 'W' || k == 'X'; }
bool IsKind(char k) { return IsFoodKind(k) || IsExerciseKind(k) || IsWeightKind(k); }

// A value as it goes into the text: no TAB, no line breaks, no blanks around it.
std::string Value(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    // A text of blanks or line breaks only comes back empty.
    const auto b = out.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return out.substr(b, out.find_last_not_of(' ') - b + 1);
}

// A text read back: control bytes become blanks, cut to the field's width, trimmed.
std::string CleanValue(std::string_view text, int width) {
    // The width is applied before trimming, so leading blanks count against it.
    std::string out(text.substr(0, std::size_t(width)));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    return Value(out);
}

double Number(std::string_view text) { return recipes::ReadDecimal(text).value_or(0.0); }

int Whole(std::string_view text) {
    const double v = Number(text);
    // Truncates toward zero (-2.7 gives -2). Magnitudes of 1e9 or more become 0 instead of
    // overflowing int.
    return std::fabs(v) < 1e9 ? int(std::trunc(v)) : 0;
}

// Always yields at least one value. Two adjacent TABs give an empty value between them, and a
// trailing TAB gives an empty last one.
std::vector<std::string_view> SplitTabs(std::string_view text) {
    std::vector<std::string_view> values;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = text.find('\t', start);
        values.push_back(text.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return values;
        start = tab + 1;
    }
}

std::string Joined(std::string_view prefix, const std::vector<FoodLine>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += kLineEnd;
        // Each line repeats the marker and kind. Lines are joined by CR LF, with none after the
        // last.
        out += std::string(kClipboardMarker) + std::string(prefix) + FoodLineText(lines[i]);
    }
    return out;
}

bool ReadFoodLine(std::string_view values, FoodLine& line) {
    const std::vector<std::string_view> v = SplitTabs(values);
    if (v.size() != kFoodValues) return false;
    line.index = Whole(v[0]);
    line.subindex = Whole(v[1]);
    line.desc = CleanValue(v[2], kDescWidth);
    line.count = Number(v[3]);
    line.size = CleanValue(v[4], kSizeWidth);
    // Nutrients occupy values 5 to 56, in FoodLineNutrients order.
    for (std::size_t i = 0; i < line.nutrients.size(); ++i) line.nutrients[i] = Number(v[5 + i]);
    return true;
}

}  // namespace

const std::array<std::string_view, 52>& FoodLineNutrients() {
    static const std::array<std::string_view, 52> names = [] {
        // Static so that the string_views stored in the array keep pointing at live strings. The
        // first 12 names are fixed and tail names fill the slots from 12 on. Extra tail names are
        // dropped, and a short tail leaves empty names.
        static const std::vector<std::string> tail = datasets::tables::NutrientTail();
        std::array<std::string_view, 52> n{"cal",  "gl_index", "prot", "fat",    "carb",   "fiber",
                                           "sugar", "sodium", "chol", "satfat", "monfat", "polyfat"};
        for (std::size_t i = 0; i < tail.size() && 12 + i < n.size(); ++i) n[12 + i] = tail[i];
        return n;
    }();
    return names;
}

std::string FoodLineText(const FoodLine& line) {
    std::string out = std::to_string(line.index) + '\t' + std::to_string(line.subindex) + '\t' + Value(line.desc) +
                      '\t' + diet::FormatWhole2(line.count) + '\t' + Value(line.size);
    for (double v : line.nutrients) out += '\t' + diet::FormatWhole1(v);
    return out;
}

std::string ExerciseText(const ExerciseRow& row) {
    return Value(row.calsPerHour) + '\t' + Value(row.minutes) + '\t' + Value(row.calsUsed) + '\t' + Value(row.activity);
}

std::string CopyFoodItemText(const FoodLine& line) { return std::string(kClipboardMarker) + "F/" + FoodLineText(line); }
std::string CopyMealText(const std::vector<FoodLine>& lines) { return Joined("M/", lines); }
std::string CopyDayFoodText(const std::vector<FoodLine>& lines) { return Joined("D/", lines); }

std::string CopyExerciseText(const ExerciseRow& row) {
    return std::string(kClipboardMarker) + "E/" + ExerciseText(row) + std::string(kLineEnd);
}

std::string CopyAllExercisesText(const std::vector<ExerciseRow>& rows) {
    std::string out(kClipboardMarker);
    // The marker appears once at the start. Rows with neither activity nor calories used are left
    // out; with no such row the text is the marker alone, which ParseClipboard does not treat as
    // ours.
    for (const ExerciseRow& row : rows)
        if (!Value(row.activity).empty() || !Value(row.calsUsed).empty())
            out += "E/" + ExerciseText(row) + std::string(kLineEnd);
    return out;
}

std::string CopyWeightText(std::string_view weight) { return std::string(kClipboardMarker) + "W/" + Value(weight); }

std::string CopyDayAllText(const std::vector<FoodLine>& lines, const std::vector<ExerciseRow>& rows,
                           std::string_view weight) {
    std::string out(kClipboardMarker);
    for (const FoodLine& line : lines) out += "A/" + FoodLineText(line) + std::string(kLineEnd);
    for (const ExerciseRow& row : rows) out += "G/" + ExerciseText(row) + std::string(kLineEnd);
    // The weight comes last, with no line end, and only when not blank.
    if (!Value(weight).empty()) out += "X/" + Value(weight);
    return out;
}

int ParsedClipboard::count(char kind) const {
    int n = 0;
    for (const ClipLine& line : lines) n += line.kind == kind;
    return n;
}

ParsedClipboard ParseClipboard(std::string_view text) {
    ParsedClipboard out;
    // A kind letter and slash must follow the marker directly before the text counts as ours.
    if (text.size() < kClipboardMarker.size() + 2 || text.substr(0, kClipboardMarker.size()) != kClipboardMarker ||
        !IsKind(text[kClipboardMarker.size()]) || text[kClipboardMarker.size() + 1] != '/')
        return out;
    out.ours = true;
    // The size check comes after ours is set, so an oversized text of ours still yields a refusal
    // rather than a beep.
    if (text.size() > kMaxClipboardBytes) {
        out.refusal = kClipboardTooLarge;
        return out;
    }
    // Starting after the marker makes the first line look like every later line once their
    // repeated markers are stripped.
    std::string_view rest = text.substr(kClipboardMarker.size());
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.starts_with(kClipboardMarker)) line.remove_prefix(kClipboardMarker.size());
        if (line.empty()) continue;
        if (line.size() < 2 || line[1] != '/' || !IsKind(line[0])) {
            ++out.skipped;
            continue;
        }
        ClipLine parsed;
        parsed.kind = line[0];
        const std::string_view values = line.substr(2);
        if (IsFoodKind(parsed.kind)) {
            if (!ReadFoodLine(values, parsed.food)) {
                ++out.skipped;
                continue;
            }
        } else if (IsExerciseKind(parsed.kind)) {
            // Three TABs is what an all-blank row produces. Such rows are not counted as skipped.
            if (values.empty() || values == "\t\t\t") continue;  // an empty grid row
            const std::vector<std::string_view> v = SplitTabs(values);
            if (v.size() < 4) {
                ++out.skipped;
                continue;
            }
            // The activity comes from the fourth value and is cut to the description width; the
            // three numbers are cut to the size width.
            parsed.exercise = {CleanValue(v[3], kDescWidth), CleanValue(v[0], kSizeWidth), CleanValue(v[1], kSizeWidth),
                               CleanValue(v[2], kSizeWidth)};
        } else {
            // Index 0 always exists, since SplitTabs returns at least one value.
            parsed.weight = CleanValue(SplitTabs(values)[0], kWeightWidth);
        }
        out.lines.push_back(std::move(parsed));
    }
    return out;
}

PastePlan PlanPaste(const ParsedClipboard& c, const PasteTarget& t) {
    PastePlan plan;
    if (!c.ours) return plan;
    if (!c.refusal.empty()) {
        plan.step = PasteStep::Refuse;
        plan.message = c.refusal;
        return plan;
    }
    // Checked before any other rule, so a single food or a meal off a food tab is refused even
    // when other kinds are present.
    if (!t.onFoodTab && (c.has('F') || c.has('M'))) {
        plan.step = PasteStep::Refuse;
        plan.message = kNeedFoodTab;
        return plan;
    }
    // A single food item takes precedence over every other kind in the text.
    if (c.has('F')) {
        plan.step = PasteStep::PasteOneFood;
        return plan;
    }
    const bool dayFood = c.has('D') || c.has('A');
    // A kind asks first only when the matching part of the day already holds data. For example, D
    // with dayHasFood gives AskReplace, while D alone on an empty day gives Paste.
    bool existing = (dayFood && t.dayHasFood) || (c.has('M') && t.mealHasFood);
    if (!existing && c.has('E') && t.exerciseHasData) existing = true;
    if (c.has('G') && t.exerciseHasData) existing = true;
    if (!existing && c.has('W') && t.weightNotEmpty) existing = true;
    if (c.has('X') && t.weightNotEmpty) existing = true;
    plan.step = existing ? PasteStep::AskReplace : PasteStep::Paste;
    // A meal clears only the meal. Any A, G or X marks a whole-day copy and clears food, exercise
    // and weight together.
    if (c.has('M')) {
        plan.clearMeal = true;
    } else {
        const bool all = c.has('A') || c.has('G') || c.has('X');
        plan.clearDayFood = c.has('D') || all;
        plan.clearExercise = c.has('E') || all;
        plan.clearWeight = c.has('W') || all;
    }
    return plan;
}

std::string SkippedLinesMessage(int skipped) {
    if (skipped <= 0) return {};
    // A count of one gets the singular wording; any larger count gets the plural.
    return std::to_string(skipped) + (skipped == 1 ? " pasted line could not be read and was left out."
                                                   : " pasted lines could not be read and were left out.");
}

}  // namespace zelko::diary
