#include "diary/day_image.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "datasets/UTzFDS.h"
#include "diary/diary_fields.h"
#include "diary/entry_kinds.h"
#include "engine/Memo.h"
#include "engine/codepage.h"
#include "engine/navigation.h"
#include "engine/workarea.h"

namespace zelko::diary {

using datasets::TTzFileDataSet;

namespace {

constexpr int kTagTAG1 = 1;

// Record numbers of the day's records whose kind a save owns, in key order.
std::vector<std::uint32_t> OwnedSlots(TTzFileDataSet& diary, const ValueRecord& v, int person, const std::string& date) {
    std::vector<std::uint32_t> slots;
    diary.SetOrderTo(kTagTAG1);
    if (!diary.Find(DayKey(person, date))) return slots;
    const int personField = v.find("person"), dateField = v.find("date"), indexField = v.find("index");
    for (v.select(); !engine::dEOF(); v.select(), engine::Skip(1)) {
        if (v.whole(personField) != person || v.text(dateField) != date) break;
        if (IsOwnedIndex(v.whole(indexField))) slots.push_back(engine::RecNo());
    }
    return slots;
}

std::string OemText(const TTzFileDataSet& diary, std::string text) {
    if (diary.TableLanguage == datasets::tlOem)
        engine::AnsiToOemBuffer(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    return text;
}

// The memo at the block holds exactly the text (the current area's memo file).
bool SameMemo(std::int32_t block, const std::string& text) {
    std::string stored(text.size() + 1, '\0');
    stored.resize(engine::GetBlobField(block, stored.data(), stored.size()));
    return stored == text;
}

}  // namespace

bool WriteDayImage(TTzFileDataSet& diary, const DayImage& image) {
    bool memoTouched = false;
    const ValueRecord v(diary);
    const std::vector<std::uint32_t> slots = OwnedSlots(diary, v, image.person, image.date);
    const int memoField = v.find("comments") && v.fields()[std::size_t(v.find("comments") - 1)].type == 'M'
                              ? v.find("comments")
                              : 0;
    std::unordered_map<std::string, int> numbers;
    for (std::size_t i = 0; i < v.fields().size(); ++i) numbers.emplace(v.fields()[i].name, int(i) + 1);
    auto fieldOf = [&](const std::string& name) {
        auto at = numbers.find(name);
        return at == numbers.end() ? 0 : at->second;
    };

    // In key order, as the slots are: each record lands on the slot of its own kind and place
    // whenever the day had one, so its key (and the index) and its memo stay where they were.
    std::vector<const ImageRecord*> ordered;
    for (const ImageRecord& record : image.records) ordered.push_back(&record);
    auto keyOf = [](const ImageRecord* r) {
        double subindex = 0;
        for (const auto& [name, value] : r->numbers)
            if (name == "subindex") subindex = value;
        return std::pair(r->index(), subindex);
    };
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const ImageRecord* a, const ImageRecord* b) { return keyOf(a) < keyOf(b); });

    std::size_t next = 0;
    for (const ImageRecord* each : ordered) {
        const ImageRecord& record = *each;
        const bool reuse = next < slots.size();
        v.select();
        if (reuse)
            engine::Go(slots[next++]);
        else
            engine::ClearRecord();
        if (memoField) {
            // The old memo is replaced where it lies, or freed when the record needs none.
            const std::int32_t old = reuse ? v.block(memoField) : 0;
            if (record.memo || old != 0) {
                const std::string text = OemText(diary, record.memo.value_or(""));
                v.select();
                // An unchanged memo is left as it is (each memo write is synced on its own).
                if (old == 0 || !SameMemo(old, text)) {
                    v.setBlock(memoField, engine::SetBlobField(old, text.data(), text.size()));
                    memoTouched = true;
                }
            }
        }
        for (std::size_t i = 0; i < v.fields().size(); ++i) {
            const FieldInfo& f = v.fields()[i];
            if (f.type == 'C')
                v.setText(int(i) + 1, "");
            else if (f.type == 'N' || f.type == 'F')
                v.setNumber(int(i) + 1, 0);
        }
        for (const auto& [name, text] : record.texts)
            if (const int n = fieldOf(name); n && v.fields()[std::size_t(n - 1)].type == 'C') v.setText(n, text);
        for (const auto& [name, value] : record.numbers)
            if (const int n = fieldOf(name); n && v.fields()[std::size_t(n - 1)].type != 'C' &&
                                             v.fields()[std::size_t(n - 1)].type != 'M')
                v.setNumber(n, value);
        v.select();
        if (reuse)
            engine::Replace();
        else
            engine::Append();
    }
    // Leftovers stay deleted until the diary is packed (File/Save, opening a user): packing the
    // whole diary on every save would be slow and puts every other day at risk.
    for (; next < slots.size(); ++next) {
        v.select();
        engine::Go(slots[next]);
        engine::DeleteRec();
    }
    diary.GoTop();  // the component's rows in step with the table again
    return memoTouched;
}

}  // namespace zelko::diary
