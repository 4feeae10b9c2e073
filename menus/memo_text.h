// The comments memo as the program holds it (ANSI) and as an OEM table stores it.
#pragma once

#include <cstdint>
#include <string>

namespace zelko::datasets {
class TTzFileDataSet;
}

namespace zelko::menus {

// The text as the table stores it (OEM for an OEM table).
std::string StoredMemoText(const datasets::TTzFileDataSet& table, std::string text);
// At most `limit` bytes of the memo at `block` of the current work area's memo file, as ANSI
// text for an OEM table. Engine failures raise.
std::string ReadMemoBlock(const datasets::TTzFileDataSet& table, std::int32_t block, std::size_t limit);

}  // namespace zelko::menus
