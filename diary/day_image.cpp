#include "diary/day_image.h"

#include <cstdint>

#include "datasets/UTzFDS.h"
#include "diary/diary_fields.h"
#include "diary/engine_scope.h"
#include "diary/entry_kinds.h"

namespace zelko::diary {

using datasets::TTzFileDataSet;

namespace {

constexpr int kTagTAG1 = 1;

// Record numbers of the day's records whose kind a save owns, in key order.
std::vector<std::uint32_t> OwnedSlots(TTzFileDataSet& diary, int person, const std::string& date) {
    std::vector<std::uint32_t> slots;
    diary.SetOrderTo(kTagTAG1);
    if (!diary.Find(DayKey(person, date))) return slots;
    while (!diary.dEOF() && diary.GetLongField("person") == person && diary.GetCField("date") == date) {
        if (IsOwnedIndex(diary.GetLongField("index"))) slots.push_back(std::uint32_t(diary.recNo()));
        diary.Skip(1);
    }
    return slots;
}

template <typename Pairs>
const typename Pairs::value_type::second_type* Lookup(const Pairs& pairs, const std::string& name) {
    for (const auto& [n, v] : pairs)
        if (n == name) return &v;
    return nullptr;
}

// Every field of the record buffer from the image record (blank where it names none).
void FillFields(TTzFileDataSet& diary, const std::vector<FieldInfo>& fields, const ImageRecord& record) {
    for (const FieldInfo& f : fields) {
        if (f.type == 'C') {
            const std::string* text = Lookup(record.texts, f.name);
            diary.SetCField(f.name, text ? *text : std::string());
        } else if (f.type == 'N' || f.type == 'F') {
            const double* value = Lookup(record.numbers, f.name);
            SetNumber(diary, f, value ? *value : 0.0);
        }
    }
}

bool HasMemo(TTzFileDataSet& diary) {
    char probe;
    return diary.GetBlobField("comments", &probe, 1) > 0;
}

}  // namespace

bool WriteDayImage(TTzFileDataSet& diary, const DayImage& image) {
    bool memoTouched = false;
    const std::vector<FieldInfo> fields = FieldsOf(diary);
    const bool hasMemoField = diary.FieldNo("comments") > 0;
    const std::vector<std::uint32_t> slots = OwnedSlots(diary, image.person, image.date);
    std::size_t next = 0;
    for (const ImageRecord& record : image.records) {
        const bool reuse = next < slots.size();
        if (reuse) {
            diary.Go(slots[next++]);
            // The old memo is replaced where it lies, or freed when the record needs none.
            if (hasMemoField && (record.memo || HasMemo(diary))) {
                WriteComment(diary, record.memo.value_or(""));
                memoTouched = true;
            }
        } else {
            diary.ClearRecord();
            if (hasMemoField && record.memo) {
                WriteComment(diary, *record.memo);
                memoTouched = true;
            }
        }
        FillFields(diary, fields, record);
        if (reuse)
            diary.ReplaceRec();
        else
            diary.AppendRec();
    }
    // Leftovers stay deleted until the diary is packed (File/Save, opening a user): packing the
    // whole diary on every save would be slow and puts every other day at risk.
    for (; next < slots.size(); ++next) {
        diary.Go(slots[next]);
        // Quiet, so the table component keeps the file lock the save holds.
        QuietControls quiet(diary);
        diary.DeleteRec();
    }
    return memoTouched;
}

}  // namespace zelko::diary
