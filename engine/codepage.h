// Code pages: the OEM (CP437) and ANSI (Windows-1252) conversions applied to table records of
// OEM tables, and the conversions between Windows-1252 and UTF-8 used at the window boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelko::engine {

// Converts the bytes in place from CP437 to Windows-1252. Characters of both pages keep their
// identity; the others (box drawing, Greek letters, ...) become a look-alike ("|", "+", "a",
// ...) or "?". Bytes below 0x80 are unchanged.
void OemToAnsiBuffer(std::uint8_t* buffer, std::size_t length);

// Converts the bytes in place from Windows-1252 to CP437, best fit as above ("À" gives "A").
// OemToAnsiBuffer gives back every character that exists in both pages.
void AnsiToOemBuffer(std::uint8_t* buffer, std::size_t length);

// Windows-1252 text as UTF-8. The five bytes that Windows-1252 leaves undefined become the
// control characters of the same number, so that they survive the way back.
std::string Cp1252ToUtf8(std::string_view text);

// UTF-8 text as Windows-1252. A character that Windows-1252 cannot hold, and each malformed
// byte sequence, becomes "?".
std::string Utf8ToCp1252(std::string_view text);

}  // namespace zelko::engine
