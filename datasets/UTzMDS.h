// The virtual table component: an in-memory table declared by its schema (DbfFields), opened
// as a new empty virtual file in a work area of its own, and used through every operation of
// the record-buffer dataset. Optionally it fills itself from the table file DbfFileName when it
// opens and writes its records into a new file of that name when it closes after a change.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "UCommon.h"
#include "UTzCDS.h"
#include "engine/VFiles.h"

namespace zelko::datasets {

// Returns the key maker of the sorted modes.
using TKeyMakerAddress = std::function<engine::TKeyMaker()>;

class TTzLLDataSet : public TTzCDataSet {
public:
    using TTzCDataSet::TTzCDataSet;

    // Order of the records. Changing it on an open component changes the open virtual file
    // (the sorted modes sort the records already there).
    LStatusType AppendMode() const { return m_appendMode; }
    void setAppendMode(LStatusType mode);
    // When opening, append every record of the table file DbfFileName.
    bool PopulateFromDisk = false;
    // When closing after a change, write every record into a new table file DbfFileName.
    bool SaveToDisk = false;
    // Gives the key maker of the sorted modes; without it the key is the first field's value
    // read as a length-prefixed text.
    TKeyMakerAddress KeyMakerAddress;

    // Never closes the component; marks it changed.
    void setDbfFileName(std::string_view name) override;
    // Set by every data change; cleared after filling from and saving to disk.
    bool changed() const { return m_changed; }
    // The value record of the open virtual file.
    const std::vector<std::uint8_t>& valueRecord() const { return m_valueRecord; }

protected:
    bool isVirtual() const override { return true; }
    bool openTable(const std::string& fileName) override;
    void afterOpenTable() override;
    void closeTable() override;
    void noteChange() override { m_changed = true; }
    void appendWithLock() override;
    void deleteWithLock() override;
    void replaceWithLock() override;

private:
    void installKeyMaker();
    void fillFromDisk();
    void saveToDisk();

    LStatusType m_appendMode = FIFO;
    bool m_changed = false;
    std::vector<std::uint8_t> m_valueRecord;
    std::uint32_t m_firstFieldOffset = 1;
};

// The virtual table component the application declares.
class TTzVFile final : public TTzLLDataSet {
public:
    using TTzLLDataSet::TTzLLDataSet;
    ~TTzVFile() override;
};

}  // namespace zelko::datasets
