// The daily-log settings mapping and the column chooser's model.
#include "profile/display_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zelko::profile {
namespace {

// Each character goes through unsigned char before std::tolower, so bytes above 127 are valid
// arguments; only single-byte case folding is done.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Besides blanks, tabs and line ends, NUL characters are also stripped from both ends, so padded
// fixed-width fields from the nutrient table come out bare.
std::string Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// The comparison is exact and case-sensitive: "basic" is not one of kSummaryChoices, only "Basic"
// is.
template <std::size_t N>
bool IsOneOf(std::string_view text, const std::array<std::string_view, N>& list) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

LogSettingsChoice ReadLogSettings(const TUserRec& rec) {
    LogSettingsChoice choice;
    // Only the record's value is lower-cased, so "FOUR", "four" and "Four" all show "Four"; an
    // empty or unknown value falls through to "Five".
    const std::string meals = Lower(rec.dailymeals);
    if (meals == "six")
        choice.meals = "Six";
    else if (meals == "four")
        choice.meals = "Four";
    else if (meals == "three")
        choice.meals = "Three";
    else
        choice.meals = "Five";
    choice.dailyTotals = rec.showdaytotals == "true" ? "Yes" : "No";
    choice.summary = "Basic";
    // The record's value is not lower-cased here, so "summarytype" must already be lower case:
    // "calorie counter" shows "Calorie Counter", while "Calorie Counter" shows "Basic".
    for (std::string_view kind : kSummaryChoices) {
        if (Lower(kind) == rec.summarytype) choice.summary = std::string(kind);
    }
    return choice;
}

void WriteLogSettings(const LogSettingsChoice& choice, TUserRec& rec) {
    rec.showdaytotals = choice.dailyTotals == "Yes" ? "true" : "false";
    // A summary outside the list, including a wrongly cased one, is stored as "basic", which
    // ReadLogSettings reads back as "Basic".
    rec.summarytype = IsOneOf(choice.summary, kSummaryChoices) ? Lower(choice.summary) : "basic";
    // Meals are stored in the capitalised form shown ("Four"); ReadLogSettings lower-cases on
    // reading, so either case reads back the same.
    rec.dailymeals = IsOneOf(choice.meals, kMealChoices) ? choice.meals : "Five";
}

const std::array<std::string_view, DisplayOptions::kPageCount> DisplayOptions::kPageNames{
    "Energy", "Vitamins", "Minerals", "Amino Acids", "Other"};

std::string_view DisplayField(std::string_view entry) {
    return entry.substr(0, entry.find('#'));
}

// std::from_chars takes a leading "-" but not "+", so "-5" parses and is then rejected by the
// range check, while "+5" fails to parse; "field#" with nothing after the hash also fails and
// gives the default.
int DisplayWidth(std::string_view entry) {
    const std::size_t hash = entry.find('#');
    if (hash == std::string_view::npos) return DisplayOptions::kDefaultWidth;
    const std::string_view digits = entry.substr(hash + 1);
    int width = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), width);
    if (error != std::errc() || end != digits.data() + digits.size() || width < 1 || width > 999) {
        return DisplayOptions::kDefaultWidth;
    }
    return width;
}

// offered spans all five pages, so a field seen under an earlier class is skipped under any later
// one; the first row in table order wins.
void DisplayOptions::Load(const std::vector<NutrientRow>& rows, const TUserRec& rec) {
    for (auto& page : m_pages) page.clear();
    std::vector<std::string> offered;
    for (const NutrientRow& row : rows) {
        // The trimmed class must equal a page name exactly, case included; rows of any other class
        // are dropped.
        const auto name = std::find(kPageNames.begin(), kPageNames.end(), Trimmed(row.classname));
        if (name == kPageNames.end()) continue;
        auto& page = m_pages[static_cast<std::size_t>(name - kPageNames.begin())];
        DisplayEntry entry{Trimmed(row.nutrdesc), Trimmed(row.tagname), false, kDefaultWidth};
        // A nameless row cannot be shown, a name with "#" cannot be stored in the display list, and
        // one column twice would only repeat it.
        if (entry.field.empty() || entry.field.find('#') != std::string::npos ||
            std::find(offered.begin(), offered.end(), entry.field) != offered.end()) {
            continue;
        }
        // A full page skips the row before its field is recorded, so the same field may still be
        // offered later on another page that has room.
        if (static_cast<int>(page.size()) >= kPageEntries) continue;
        offered.push_back(entry.field);
        page.push_back(std::move(entry));
    }
    // Fields are unique across pages, so each display item checks at most one entry; an item
    // listed twice keeps the width of its last occurrence.
    for (const std::string& item : rec.DisplayList) {
        if (item.empty()) continue;
        const std::string_view field = DisplayField(item);
        for (auto& page : m_pages) {
            for (DisplayEntry& entry : page) {
                if (entry.field != field) continue;
                entry.checked = true;
                entry.width = DisplayWidth(item);
            }
        }
    }
}

// An out-of-range page throws std::out_of_range through at(), while an out-of-range entry index is
// silently ignored.
void DisplayOptions::SetChecked(int page, int entry, bool checked) {
    auto& entries = m_pages.at(static_cast<std::size_t>(page));
    if (entry >= 0 && entry < static_cast<int>(entries.size()))
        entries[static_cast<std::size_t>(entry)].checked = checked;
}

void DisplayOptions::SetAll(int page, bool checked) {
    for (DisplayEntry& entry : m_pages.at(static_cast<std::size_t>(page))) entry.checked = checked;
}

int DisplayOptions::CheckedCount() const {
    int count = 0;
    for (const auto& page : m_pages) {
        count += static_cast<int>(
            std::count_if(page.begin(), page.end(), [](const DisplayEntry& e) { return e.checked; }));
    }
    return count;
}

// Too many columns is reported before too few, so only one message is returned.
std::optional<std::string> DisplayOptions::SaveProblem() const {
    const int checked = CheckedCount();
    if (checked > kDisplaySlots) {
        return "You can show at most 60 columns; please clear some of the " + std::to_string(checked) +
               " checked items.";
    }
    if (checked < kMinColumns) return "Please choose at least two columns.";
    return std::nullopt;
}

// Slots are cleared but the list keeps its size; checked entries beyond the last slot are dropped
// without notice, which is why SaveProblem should be checked before calling this.
void DisplayOptions::Save(TUserRec& rec) const {
    for (std::string& item : rec.DisplayList) item.clear();
    std::size_t next = 0;
    for (const auto& page : m_pages) {
        for (const DisplayEntry& entry : page) {
            if (!entry.checked || entry.field.empty() || next >= rec.DisplayList.size()) continue;
            rec.DisplayList[next++] = entry.field + "#" + std::to_string(entry.width);
        }
    }
}

// With kBoxes at 11, up to 11 entries need no bar; 20 entries give a maximum of 20 - 10 = 10, so
// the top row can move from 1 to 10 and the last box shows entry 20.
ChooserScroll ScrollFor(int entryCount) {
    if (entryCount < DisplayOptions::kBoxes + 1) return {};
    return {true, entryCount - (DisplayOptions::kBoxes - 1)};
}

}  // namespace zelko::profile
