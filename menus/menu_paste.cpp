#include "menus/menu_paste.h"

#include <array>
#include <chrono>
#include <optional>

#include "datasets/UTzFDS.h"
#include "diary/diary_fields.h"
#include "diary/engine_scope.h"
#include "diary/entry_kinds.h"
#include "engine/Memo.h"
#include "engine/navigation.h"
#include "engine/workarea.h"
#include "menus/meal_notes.h"
#include "menus/memo_text.h"
#include "menus/menu_store.h"
#include "recipes/table_locks.h"

namespace zelko::menus {

using datasets::TTzDbf;
using diary::FieldInfo;
using diary::ValueRecord;

namespace {

constexpr int kTagTAG1 = 1;
constexpr int kMeals = 6;
constexpr const char* kDiaryLocked = "The diary is in use by another program and could not be locked.\nThe menu was not pasted; please try again.";

// One food line of a menu day: its kind and the values of every field it carries over.
struct MenuLine {
    int index = 0;
    std::vector<std::string> texts;   // by field number - 1 (character fields)
    std::vector<double> numbers;      // by field number - 1 (numeric fields)
};

struct MenuDay {
    std::vector<MenuLine> lines;                     // in key order
    std::array<std::optional<std::string>, kMeals> notes;  // by meal tab position
    bool empty() const {
        if (!lines.empty()) return false;
        for (const auto& note : notes)
            if (note) return false;
        return true;
    }
};

bool IsNoteIndex(int index) { return index >= diary::kFirstMealNote && index <= diary::kLastMealNote; }

// The fields a pasted line takes from the menu's: all but the key and the memo.
bool IsCarried(const FieldInfo& f) {
    return f.name != "person" && f.name != "date" && f.name != "index" && f.name != "subindex" &&
           f.name != "comments" && (f.type == 'C' || f.type == 'N' || f.type == 'F');
}

// The menu's days 1-31. Only food lines and meal notes are read: other kinds are no part of
// a menu day, and dates outside January are no menu day.
std::array<MenuDay, kMaxMenuDays> LoadMenu(TTzDbf& diary, const ValueRecord& v, int menu,
                                           std::vector<std::string>& messages) {
    std::array<MenuDay, kMaxMenuDays> days;
    const int personField = v.find("person"), dateField = v.find("date"), indexField = v.find("index"),
              memoField = v.find("comments");
    diary.SetOrderTo(kTagTAG1);
    diary.ReadRange("999" + MenuYear(menu), [&](const datasets::TRangeRow& row) {
        const int index = int(row.number(indexField));
        const int day = MenuDayOfDate(row.text(dateField));
        if (int(row.number(personField)) != diary::kMenuPerson || day == 0) return true;
        MenuDay& target = days[std::size_t(day - 1)];
        if (diary::IsMealIndex(index)) {
            MenuLine line;
            line.index = index;
            line.texts.resize(v.fields().size());
            line.numbers.resize(v.fields().size());
            for (std::size_t i = 0; i < v.fields().size(); ++i) {
                if (!IsCarried(v.fields()[i])) continue;
                if (v.fields()[i].type == 'C')
                    line.texts[i] = row.text(int(i) + 1);
                else
                    line.numbers[i] = row.number(int(i) + 1);
            }
            target.lines.push_back(std::move(line));
        } else if (IsNoteIndex(index) && memoField) {
            try {
                target.notes[std::size_t(index - diary::kFirstMealNote)] =
                    ReadMemoBlock(diary, row.memoBlock(memoField), diary::kMaxCommentLength);
            } catch (...) {
                if (messages.empty()) messages.emplace_back(kNoteReadFailure);
            }
        }
        return true;
    });
    return days;
}

// The records of the person's day whose kinds a paste replaces (food lines and meal notes),
// in key order.
std::vector<std::uint32_t> PastedSlots(TTzDbf& diary, const ValueRecord& v, int person, const std::string& date) {
    std::vector<std::uint32_t> slots;
    const int personField = v.find("person"), dateField = v.find("date"), indexField = v.find("index");
    diary.ReadRange(diary::DayKey(person, date), [&](const datasets::TRangeRow& row) {
        const int index = int(row.number(indexField));
        if (int(row.number(personField)) == person && row.text(dateField) == date &&
            (diary::IsMealIndex(index) || IsNoteIndex(index)))
            slots.push_back(row.recNo());
        return true;
    });
    return slots;
}

// Writes the menu day over the day's food lines and notes: their records are reused in key
// order, new ones appended, those left over deleted (gone at the next pack, as a day's save
// leaves them). The caller holds the diary's file lock.
void WriteDay(TTzDbf& diary, const ValueRecord& v, const MenuDay& menuDay, int person, const std::string& date) {
    const std::vector<std::uint32_t> slots = PastedSlots(diary, v, person, date);
    const int personField = v.find("person"), dateField = v.find("date"), indexField = v.find("index"),
              subindexField = v.find("subindex"), descField = v.find("desc"), memoField = v.find("comments");
    std::size_t next = 0;
    // Starts the next record: a reused slot or a blank new one, its memo replaced or freed.
    auto begin = [&](const std::optional<std::string>& memo) {
        const bool reuse = next < slots.size();
        v.select();
        if (reuse)
            engine::Go(slots[next++]);
        else
            engine::ClearRecord();
        const std::int32_t old = reuse && memoField ? v.block(memoField) : 0;
        if (memoField && (memo || old != 0)) {
            const std::string stored = StoredMemoText(diary, memo.value_or(""));
            v.select();
            v.setBlock(memoField, engine::SetBlobField(old, stored.data(), stored.size()));
        }
        for (std::size_t i = 0; i < v.fields().size(); ++i) {
            const char type = v.fields()[i].type;
            if (type == 'C')
                v.setText(int(i) + 1, "");
            else if (type == 'N' || type == 'F')
                v.setNumber(int(i) + 1, 0);
        }
        v.setNumber(personField, person);
        v.setText(dateField, date);
        return reuse;
    };
    auto finish = [&](bool reused) {
        v.select();
        if (reused)
            engine::Replace();
        else
            engine::Append();
    };

    std::array<int, 8> counters{};
    for (const MenuLine& line : menuDay.lines) {
        const bool reused = begin(std::nullopt);
        for (std::size_t i = 0; i < v.fields().size(); ++i) {
            if (!IsCarried(v.fields()[i])) continue;
            if (v.fields()[i].type == 'C')
                v.setText(int(i) + 1, line.texts[i]);
            else
                v.setNumber(int(i) + 1, line.numbers[i]);
        }
        v.setNumber(indexField, line.index);
        v.setNumber(subindexField, ++counters[std::size_t(line.index)]);
        finish(reused);
    }
    for (int tab = 0; tab < kMeals; ++tab) {
        const auto& note = menuDay.notes[std::size_t(tab)];
        if (!note) continue;
        const bool reused = begin(note);
        v.setNumber(indexField, diary::kFirstMealNote + tab);
        v.setNumber(subindexField, 0);
        v.setText(descField, kNoteDesc);
        finish(reused);
    }
    for (; next < slots.size(); ++next) {
        v.select();
        engine::Go(slots[next]);
        engine::DeleteRec();
    }
}

std::optional<std::chrono::sys_days> ParseDate(std::string_view text) {
    if (text.size() != 8) return std::nullopt;
    int parts[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    std::size_t at = 0;
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < widths[p]; ++k, ++at) {
            if (text[at] < '0' || text[at] > '9') return std::nullopt;
            parts[p] = parts[p] * 10 + (text[at] - '0');
        }
    const std::chrono::year_month_day date{std::chrono::year{parts[0]}, std::chrono::month{unsigned(parts[1])},
                                           std::chrono::day{unsigned(parts[2])}};
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days{date};
}

}  // namespace

PasteResult PasteMenu(TTzDbf& diary, int menu, int day, int person, std::string_view start) {
    PasteResult result;
    const std::optional<std::chrono::sys_days> first = ParseDate(start);
    if (menu < 1 || menu > kMaxMenus || day < 0 || day > kMaxMenuDays || !first) {
        result.failure = "The menu could not be pasted: no such menu day or date.";
        return result;
    }
    diary::RaiseEngineErrors raise;
    bool locked = false;
    try {
        const ValueRecord v(diary);
        const std::array<MenuDay, kMaxMenuDays> days = LoadMenu(diary, v, menu, result.messages);
        int from = day, to = day;
        if (day == 0) {
            from = 1;
            to = 0;
            for (int d = 1; d <= kMaxMenuDays; ++d)
                if (!days[std::size_t(d - 1)].empty()) to = d;
        }
        if (!recipes::LockBriefly(diary, &TTzDbf::FLock)) {
            result.failure = kDiaryLocked;
            return result;
        }
        locked = true;
        const std::chrono::year_month_day startDate{*first};
        for (int d = from; d <= to; ++d) {
            const std::chrono::year_month_day target{*first + std::chrono::days{d - from}};
            // A menu has no day after 31 January: a day written there would be seen by no menu.
            if (person == diary::kMenuPerson &&
                (target.year() != startDate.year() || target.month() != std::chrono::January))
                break;
            WriteDay(diary, v, days[std::size_t(d - 1)], person, diary::DateText(target));
            ++result.daysPasted;
        }
        diary.UnLock();
        diary.GoTop();  // the component's rows in step with the table again
    } catch (...) {
        result.failure = "The menu could not be pasted:\n" + diary::CurrentFailureText();
        if (locked) {
            try {
                diary.UnLock();
            } catch (...) {
            }
        }
    }
    return result;
}

}  // namespace zelko::menus
