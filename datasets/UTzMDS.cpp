/*
 * Keeps a table in memory as an engine virtual file, laid out from DbfFields, optionally loaded
 * from the DBF file when opened and written back on close. openTable builds a value record buffer
 * (deleted flag, then each field) and gives its address to the engine under a new starred name.
 * afterOpenTable then applies the append mode, installs the key function and fills from disk.
 * Writes go straight to the engine with no lock, each followed by noteChange. Filling and saving
 * open the disk file in a second work area and copy whole value records between the two areas,
 * restoring the selection on every exit.
 */
#include "UTzMDS.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/display.h"
#include "engine/errors.h"
#include "engine/file_helpers.h"
#include "engine/navigation.h"
#include "engine/os_misc.h"
#include "engine/workarea.h"

namespace zelko::datasets {

namespace {

// Bytes a field takes in the value record. Example: C(10), N(5,2), L give offsets 1, 12 and 20 and
// a record of 21 bytes.
std::uint32_t valueSizeOf(const engine::TFieldDef& f) {
    switch (f.type) {
        case 'C': return std::uint32_t(f.length) + 1;
        case 'D': return 11;
        case 'N':
        case 'F': return f.decimals > 0 ? 8 : 4;
        case 'L': return 1;
        default: return 4;
    }
}

// The progress window of filling and saving: one step per 1% of the records.
class Progress {
public:
    // Under 100 records the quotient is 0 and no window is made, so at() never divides by zero.
    // With 250 records the window steps at every even record number.
    Progress(bool show, std::uint32_t count, const char* caption) : m_quotient(count / 100) {
        if (show && m_quotient > 0) m_window = std::make_unique<engine::TzProgress100>(caption);
    }
    void at(std::uint32_t recordNumber) {
        if (m_window && recordNumber % m_quotient == 0) m_window->step();
    }

private:
    std::uint32_t m_quotient;
    std::unique_ptr<engine::TzProgress100> m_window;
};

}  // namespace

void TTzLLDataSet::setDbfFileName(std::string_view name) {
    TTzCDataSet::setDbfFileName(name);
    m_changed = true;
}

// The file name is not used: the table is a virtual file, and its fields come only from DbfFields.
bool TTzLLDataSet::openTable(const std::string&) {
    if (DbfFields.empty()) {
        engine::ShowComponentMessage("FieldList.Count is <= 0 trying to create a database");
        return false;
    }
    auto defs = ParseDbfFields(DbfFields, name(), true);
    if (!defs) return false;  // a line with the wrong number of commas fails without a message
    std::vector<engine::TFieldDesc> entries;
    std::uint32_t offset = 1;  // byte 0 is the deleted flag
    for (const engine::TFieldDef& d : *defs) {
        engine::TFieldDesc f;
        f.name = d.name;
        f.type = d.type;
        f.length = std::uint8_t(std::clamp(d.length, 0, 255));
        f.decimals = std::uint8_t(std::clamp(d.decimals, 0, 255));
        f.offset = std::uint16_t(offset);
        offset += valueSizeOf(d);
        entries.push_back(std::move(f));
    }
    engine::HaltOffGuard quiet;
    // The engine is handed this buffer's address below, so it must not be reallocated while the
    // table is open; closeTable frees it only after the area is closed.
    m_valueRecord.assign(offset, 0);
    m_firstFieldOffset = entries.empty() ? 1 : entries.front().offset;

    // Each open gets a new starred name from the millisecond tick count: waiting for the count
    // to move on keeps two components opened in a row apart.
    const std::uint64_t start = engine::TickCount();
    std::uint64_t tick = start;
    while ((tick = engine::TickCount()) == start) std::this_thread::yield();
    // Masking keeps the number within 31 bits, so it never prints as negative.
    std::string command = "*" + std::to_string(tick & 0x7FFFFFFF) + "* VIRTUAL FILE";
    if (m_appendMode == ASCENDING) command += " ASCENDING";
    if (m_appendMode == DESCENDING) command += " DESCENDING";

    engine::Use(command, m_valueRecord.data(), m_valueRecord.size());
    if (engine::EngineStatus == 0) engine::AddStru(entries);
    return engine::EngineStatus == 0;
}

// A key function from KeyMakerAddress takes precedence; otherwise the key is the first field, read
// as a count byte followed by that many bytes.
void TTzLLDataSet::installKeyMaker() {
    if (KeyMakerAddress) {
        engine::Set_VFileKey_To(KeyMakerAddress());
        return;
    }
    const std::uint32_t at = m_firstFieldOffset;
    engine::Set_VFileKey_To([this, at] {
        const std::uint8_t* p = m_valueRecord.data() + at;
        // The count is clamped to the bytes after it, so a count byte larger than the rest of the
        // record cannot read past the buffer.
        std::size_t n = std::min<std::size_t>(p[0], m_valueRecord.size() - at - 1);
        return std::string(reinterpret_cast<const char*>(p + 1), n);
    });
}

void TTzLLDataSet::afterOpenTable() {
    // Ordered modes are set before filling, so records read from disk are stored in key order.
    // LIFO and INSERTION are set only afterwards, so loading is not done under them.
    if (m_appendMode == ASCENDING || m_appendMode == DESCENDING) engine::Set_VFileMode_To(m_appendMode);
    installKeyMaker();
    if (PopulateFromDisk) fillFromDisk();
    if (m_appendMode == LIFO || m_appendMode == INSERTION) engine::Set_VFileMode_To(m_appendMode);
}

void TTzLLDataSet::fillFromDisk() {
    const std::string& file = DbfFileName();
    if (file.empty() || !engine::FileFound(file)) return;
    const int v = workArea();
    std::unique_ptr<Progress> progress;
    // Restores the component's area and frees the progress window on every exit, including the
    // early return when the file cannot be opened.
    struct Finally {
        TTzLLDataSet& self;
        int v;
        std::unique_ptr<Progress>& progress;
        ~Finally() {
            engine::Select(v);
            engine::GoTop();
            progress.reset();
        }
    } finally{*this, v, progress};

    engine::Select(0);
    engine::Use(file);
    if (engine::EngineStatus != 0) return;
    const int d = engine::CurrentWorkArea();
    engine::GoTop();
    progress = std::make_unique<Progress>(ShowProgress, engine::RecCount(), "Reading from disk...");
    const std::size_t size = m_valueRecord.size();
    while (!engine::dEOF()) {
        progress->at(engine::RecNo());
        if (!(HideDeletedRecs && engine::Deleted())) {
            // Taken while the disk area is selected. The copy lands in our value record once the
            // virtual area is selected, and Append stores it.
            const std::uint8_t* from = engine::FieldAddress(0);
            // The file's value record may be shorter than ours when its fields differ.
            const std::size_t n = std::min<std::size_t>(size, engine::ValueRecordSize());
            selectArea("PopulateFromDisk");
            std::memcpy(m_valueRecord.data(), from, n);
            engine::Append();
            engine::Select(d);
        }
        engine::Skip(1);
    }
    engine::Use("");
    // The memory copy now matches the file, so a close without edits writes nothing back.
    m_changed = false;
}

void TTzLLDataSet::saveToDisk() {
    const std::string& file = DbfFileName();
    if (file.empty()) return;
    const int v = workArea();
    // The file is created from the schema before anything is copied into it.
    CreateTableFromSchema(file, DbfFields, name(), true);
    std::unique_ptr<Progress> progress;
    struct Finally {
        int v;
        std::unique_ptr<Progress>& progress;
        ~Finally() {
            engine::Select(v);
            progress.reset();
        }
    } finally{v, progress};

    engine::Select(0);
    engine::Use(file);
    if (engine::EngineStatus != 0) return;
    const int d = engine::CurrentWorkArea();
    selectArea("SaveToDisk");
    engine::GoTop();
    progress = std::make_unique<Progress>(ShowProgress, engine::RecCount(), "Writing to disk...");
    while (!engine::dEOF()) {
        progress->at(engine::RecNo());
        // Byte 0 of the value record is the deleted flag, as laid out in openTable.
        if (!(HideDeletedRecs && m_valueRecord[0] != 0)) {
            engine::Select(d);
            const std::size_t n = std::min<std::size_t>(m_valueRecord.size(), engine::ValueRecordSize());
            std::memcpy(engine::FieldAddress(0), m_valueRecord.data(), n);
            if (engine::ALock()) {
                engine::Append();
                engine::Unlock();
            }
            selectArea("SaveToDisk");
        }
        engine::Skip(1);
    }
    engine::Select(d);
    engine::Use("");
    m_changed = false;
}

void TTzLLDataSet::closeTable() {
    if (workArea() == 0) return;
    // Saving comes before the base close because it reads records from the still-open virtual
    // area.
    if (SaveToDisk && m_changed) saveToDisk();
    TTzCDataSet::closeTable();
    m_valueRecord.clear();
    m_valueRecord.shrink_to_fit();
}

void TTzLLDataSet::appendWithLock() {
    engine::Append();
    noteChange();
}

void TTzLLDataSet::deleteWithLock() {
    engine::DeleteRec();
    noteChange();
}

void TTzLLDataSet::replaceWithLock() {
    engine::Replace();
    noteChange();
}

// The mode is always stored; on an inactive component afterOpenTable applies it at the next open.
void TTzLLDataSet::setAppendMode(LStatusType mode) {
    m_appendMode = mode;
    if (!active() || !selectArea("SetAppendMode")) return;
    if (mode == ASCENDING || mode == DESCENDING) {
        installKeyMaker();
        // The existing records are re-sorted under the new key, then the component is brought back
        // in line with the engine's status.
        engine::SortVFile(mode);
        resynchronise(engine::EngineStatus);
    } else {
        engine::Set_VFileMode_To(mode);
    }
}

TTzVFile::~TTzVFile() {
    // Exceptions from close are swallowed, because one escaping a destructor would terminate the
    // program.
    try {
        close();
    } catch (...) {
    }
}

}  // namespace zelko::datasets
