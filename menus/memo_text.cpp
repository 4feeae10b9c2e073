/*
 * Converts comment memo text between the ANSI form the program uses and the OEM form stored by a
 * table whose TableLanguage is tlOem; text for any other table passes through unchanged.
 */
#include "menus/memo_text.h"

#include "datasets/UTzFDS.h"
#include "engine/Memo.h"
#include "engine/codepage.h"

namespace zelko::menus {

std::string StoredMemoText(const datasets::TTzFileDataSet& table, std::string text) {
    if (table.TableLanguage == datasets::tlOem)
        engine::AnsiToOemBuffer(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    return text;
}

std::string ReadMemoBlock(const datasets::TTzFileDataSet& table, std::int32_t block, std::size_t limit) {
    // Block 0 means the record has no memo.
    if (block == 0) return {};
    // The buffer holds limit bytes and is then cut to the length GetBlobField returns, so a longer
    // memo is read only up to limit.
    std::string text(limit, '\0');
    text.resize(engine::GetBlobField(block, text.data(), text.size()));
    if (table.TableLanguage == datasets::tlOem)
        engine::OemToAnsiBuffer(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    return text;
}

}  // namespace zelko::menus
