// Reading a whole catalogue table at once.
#include "catalogue/table_reader.h"

#include <cstring>
#include <optional>

#include "datasets/UTzFDS.h"
#include "engine/errors.h"
#include "engine/navigation.h"
#include "engine/settings.h"
#include "engine/workarea.h"

namespace zelko::catalogue {
namespace {

// Area field names are compared in upper case. Only 'a' to 'z' change; other bytes pass through.
std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Only blanks are stripped, not tabs or other padding.
std::string RightTrimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

// Puts back the engine state a read through an area of its own changes.
class EngineStateGuard {
  public:
    EngineStateGuard()
        : m_area(engine::CurrentWorkArea()),
          m_ansi(engine::Settings.AnsiTables),
          m_hide(engine::Settings.HideDeleted),
          m_override(engine::Settings.OpenModeOverride) {}
    // Put back in reverse of the read's changes. The area is reselected only when one was selected
    // before. EngineStatus is cleared so that a failed open or Go is not left for later engine
    // calls.
    ~EngineStateGuard() {
        engine::Settings.AnsiTables = m_ansi;
        engine::Settings.HideDeleted = m_hide;
        engine::Settings.OpenModeOverride = m_override;
        if (m_area > 0) engine::SelectInternal(m_area);
        engine::EngineStatus = 0;
    }
    // A copy would restore the same state twice.
    EngineStateGuard(const EngineStateGuard&) = delete;
    EngineStateGuard& operator=(const EngineStateGuard&) = delete;

  private:
    engine::HaltOffGuard m_quiet;
    int m_area;
    bool m_ansi;
    bool m_hide;
    std::optional<engine::OpenMode> m_override;
};

// Nothing when the file could not be opened (before any record was given out).
std::optional<bool> ReadThroughOwnArea(datasets::TTzFileDataSet& table,
                                       std::span<const std::string_view> names,
                                       const std::function<void(const TableRecord&)>& each) {
    // Declared first so that every return below, early or late, runs the restore.
    EngineStateGuard guard;
    engine::Select(0);
    // Nothing here means "not opened", which makes ReadWholeTable fall back to the component walk.
    if (engine::EngineStatus != 0) return std::nullopt;
    engine::Settings.AnsiTables = table.TableLanguage == datasets::tlAnsi;
    engine::Settings.HideDeleted = false;
    engine::Settings.OpenModeOverride = engine::OpenMode::ReadOnlyShared();
    engine::Use(table.DbfFileName());
    engine::TWorkArea* area = engine::CurrentArea();
    if (engine::EngineStatus != 0 || area == nullptr) {
        engine::CloseArea();
        return std::nullopt;
    }

    // Field number (1-based, 0 for none) of each requested name.
    std::vector<int> numbers;
    // The last field with a matching name wins. A name not found stays 0 and later reads as "" and
    // 0.
    for (std::string_view name : names) {
        const std::string upper = UpperAscii(name);
        int found = 0;
        for (int n = 1; n <= area->fieldCount(); ++n) {
            if (area->fields[std::size_t(n - 1)].name == upper) found = n;
        }
        numbers.push_back(found);
    }

    TableRecord record;
    // One record is reused for all rows and overwritten each time, so the callback must copy
    // anything it keeps.
    record.m_texts.resize(names.size());
    record.m_numbers.resize(names.size());
    bool ok = true;
    const std::uint32_t count = engine::RecCount();
    // HideDeleted was turned off, so Go reaches every record and deleted ones are skipped by the
    // check below.
    for (std::uint32_t r = 1; r <= count; ++r) {
        engine::Go(r);
        // A failed Go ends the read with false. Records already handed to each stay handed out.
        if (engine::EngineStatus != 0) {
            ok = false;
            break;
        }
        if (engine::Deleted()) continue;
        record.recordNumber = r;
        for (std::size_t i = 0; i < names.size(); ++i) {
            record.m_texts[i].clear();
            record.m_numbers[i] = 0;
            if (numbers[i] == 0) continue;
            const engine::TFieldDesc& f = area->fields[std::size_t(numbers[i] - 1)];
            const std::uint8_t* p = engine::FieldAddress(numbers[i]);
            // A character field starts with a length byte followed by that many bytes of text.
            // Numeric fields with decimals hold a double, those without hold a 32-bit integer. Any
            // other type stays "" and 0.
            if (f.type == 'C') {
                record.m_texts[i] =
                    RightTrimmed(std::string_view(reinterpret_cast<const char*>(p + 1), p[0]));
            } else if ((f.type == 'N' || f.type == 'F') && f.decimals > 0) {
                std::memcpy(&record.m_numbers[i], p, sizeof(double));
            } else if (f.type == 'N' || f.type == 'F') {
                std::int32_t whole;
                std::memcpy(&whole, p, sizeof whole);
                record.m_numbers[i] = whole;
            }
        }
        each(record);
    }
    engine::CloseArea();
    return ok;
}

// This walk moves the component's own record. It reads in natural order with deleted records
// hidden, restores HideDeletedRecs afterwards, and leaves order 1 set whatever order was active
// before.
bool ReadThroughComponent(datasets::TTzFileDataSet& table, std::span<const std::string_view> names,
                          const std::function<void(const TableRecord&)>& each) {
    if (!table.active()) return false;
    const bool hide = table.HideDeletedRecs;
    table.HideDeletedRecs = true;
    table.SetOrderTo(0);
    TableRecord record;
    record.m_texts.resize(names.size());
    record.m_numbers.resize(names.size());
    std::vector<int> numbers;
    for (std::string_view name : names) numbers.push_back(table.FieldNo(name));
    for (table.GoTop(); !table.dEOF(); table.Skip(1)) {
        record.recordNumber = std::uint32_t(table.recNo());
        for (std::size_t i = 0; i < names.size(); ++i) {
            record.m_texts[i].clear();
            record.m_numbers[i] = 0;
            const int n = numbers[i];
            // A field number of 0 is treated as a missing field.
            if (n == 0) continue;
            const char type = table.FieldType(n);
            if (type == 'C') {
                record.m_texts[i] = RightTrimmed(table.GetCField(names[i]));
            } else if ((type == 'N' || type == 'F') && table.FieldDec(n) > 0) {
                record.m_numbers[i] = table.GetRealField(names[i]);
            } else if (type == 'N' || type == 'F') {
                record.m_numbers[i] = table.GetLongField(names[i]);
            }
        }
        each(record);
    }
    table.HideDeletedRecs = hide;
    table.SetOrderTo(1);
    return true;
}

}  // namespace

// A table with no file name is not read. A result from the own area, including false after a
// failed Go, is final; only a failed open leads to the component walk.
bool ReadWholeTable(datasets::TTzFileDataSet& table, std::span<const std::string_view> fields,
                    const std::function<void(const TableRecord&)>& each) {
    if (table.DbfFileName().empty()) return false;
    if (const std::optional<bool> read = ReadThroughOwnArea(table, fields, each)) return *read;
    return ReadThroughComponent(table, fields, each);
}

}  // namespace zelko::catalogue
