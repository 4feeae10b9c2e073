/*
 * Reads a person's diary records for a range of dates from the diary table into DiaryRow values,
 * and names meal kinds for the reports. ReadDiaryRows walks the table in its first order from the
 * person's key and copies each record's fields. For comment rows it also reads the memo text
 * through CommentOf. The small helpers answer questions about single rows.
 */
#include "reports/report_diary_rows.h"

#include "datasets/UTzFDS.h"
#include "diary/day_totals.h"
#include "diary/diary_fields.h"
#include "diary/engine_scope.h"
#include "diary/entry_kinds.h"
#include "engine/Memo.h"
#include "engine/codepage.h"
#include "engine/navigation.h"

namespace zelko::reports {
namespace {

// The comment memo of the record the work area is on (the component's row is out of step).
std::string CommentOf(const datasets::TTzDbf& diary, const diary::ValueRecord& d, int field) {
    // A field number of 0 means the table has no comments field, and a block of 0 means no memo;
    // both give empty text.
    const std::int32_t block = field ? d.block(field) : 0;
    if (block == 0) return {};
    std::string text(diary::kMaxCommentLength, '\0');
    // The record's work area is selected before the memo is read, because the blob read goes by
    // the current record.
    d.select();
    // The buffer is cut to the length the engine reports having copied.
    text.resize(engine::GetBlobField(block, text.data(), text.size()));
    if (diary.TableLanguage == datasets::tlOem)
        engine::OemToAnsiBuffer(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    return text;
}

}  // namespace

double DiaryRow::nutrient(std::string_view name) const {
    for (std::size_t i = 0; i < catalogue::kNutrientNames.size(); ++i)
        if (catalogue::kNutrientNames[i] == name) return nutrients[i];
    return 0;
}

bool IsHiddenRow(const DiaryRow& row) {
    // The calories checked are per serving, not multiplied by the count.
    return diary::HiddenLine(row.desc, row.nutrient("cal"));
}

std::vector<DiaryRow> ReadDiaryRows(datasets::TTzDbf& diary, int person, std::string_view from,
                                    std::string_view to) {
    // Held for the whole read, so any engine failure comes out as an exception.
    diary::RaiseEngineErrors raise;
    std::vector<DiaryRow> rows;
    diary.SetOrderTo(1);
    // The key's person part alone finds the person's first record; dates before `from` are passed.
    const std::string key = diary::DayKey(person, from);
    // If no record matches both the person and the first date, the person part alone places the
    // table on the person's first record. If neither is found, found stays false and the loop
    // reads nothing.
    const bool found = diary.Find(key) || diary.Find(key.substr(0, 3));
    const diary::ValueRecord d(diary);
    const int fPerson = d.find("person"), fDate = d.find("date"), fIndex = d.find("index"),
              fSub = d.find("subindex"), fDesc = d.find("desc"), fSize = d.find("size"), fCount = d.find("count"),
              fComments = d.find("comments");
    std::array<int, catalogue::kNutrientCount> fNutrients{};
    for (std::size_t i = 0; i < fNutrients.size(); ++i) fNutrients[i] = d.find(catalogue::kNutrientNames[i]);
    // The loop stops at the first record of another person or at the first date past the last one;
    // records before the first date are skipped without stopping.
    for (d.select(); found && !engine::dEOF(); d.select(), engine::Skip(1)) {
        if (d.whole(fPerson) != person) break;
        const std::string date = d.text(fDate);
        if (date < from) continue;
        if (date > to) break;
        DiaryRow row;
        row.date = date;
        row.index = d.whole(fIndex);
        // An optional field the table lacks gives 0 or empty text instead of a value.
        row.subindex = fSub ? d.whole(fSub) : 0;
        row.desc = diary::Trimmed(d.text(fDesc));
        row.size = fSize ? diary::Trimmed(d.text(fSize)) : "";
        row.count = d.number(fCount);
        for (std::size_t i = 0; i < fNutrients.size(); ++i)
            row.nutrients[i] = fNutrients[i] ? d.number(fNutrients[i]) : 0;
        if (row.index == diary::kComment) {
            row.comment = CommentOf(diary, d, fComments);
        }
        rows.push_back(std::move(row));
    }
    // Returns the table to its top record once the read is done.
    diary.GoTop();
    return rows;
}

std::string MealName(int index, std::string_view dailyMeals) {
    // Under "six", kinds 6 and 7 are named Meal 5 and Meal 6, so the names run on without a gap
    // for kind 5.
    if (dailyMeals == "six") {
        switch (index) {
            case 1: case 2: case 3: case 4: return "Meal " + std::to_string(index);
            case 6: return "Meal 5";
            case 7: return "Meal 6";
            default: return {};
        }
    }
    switch (index) {
        case 1: return "Breakfast";
        case 2: return "Lunch";
        case 3: return "Dinner";
        case 4: return "Snack 1";
        case 6: return "Snack 2";
        case 7: return "Meal 6";
        default: return {};
    }
}

}  // namespace zelko::reports
