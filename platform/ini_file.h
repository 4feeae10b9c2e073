// INI files with the semantics of the Windows profile functions (GetPrivateProfileString,
// GetPrivateProfileInt, WritePrivateProfileString):
// - section and key names are matched without regard to case (Windows-1252 letters);
// - a read looks only in the first section of a name and takes the first key of a name there
//   (later duplicates are shadowed); keys and values are trimmed of blanks and tabs, and one
//   pair of matching quotes around a value is removed;
// - a write changes only the line of its key, or adds one line at the end of the section (or a
//   new section at the end of the file): comments, blank lines, order, other sections and lines
//   that are not understood stay byte for byte, with their CR LF, LF or CR line endings;
// - lines starting with ';' are comments; text before the first section belongs to no section;
//   a line without '=' in a section is kept but is not a key.
// The text is Windows-1252 bytes; any byte value, any line length and a UTF-8 byte-order mark
// are accepted.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io_result.h"

namespace zelko::platform {

// One INI document in memory. Load it, read and change it, and save it back in one atomic
// replacement of the file.
class IniFile {
public:
    IniFile() = default;
    // Parses text already in memory.
    static IniFile Parse(std::string_view text);

    // Reads and parses the file. A missing file gives an empty document and NotFound, so a
    // caller that creates the file may go on; any other failure also leaves an empty document
    // and must not be followed by save() (it would replace a file that could not be read).
    IoResult load(const std::string& path);
    // Writes the document over the file atomically (see WriteFileAtomically).
    IoResult save(const std::string& path) const;
    // The document as file bytes.
    std::string text() const;

    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    // The value of the key, or nothing when the section or the key is absent.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // GetPrivateProfileString: the value, or the default with its trailing blanks removed.
    // A key present with an empty value reads as empty, not as the default.
    std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
    // GetPrivateProfileInt: an absent or empty value gives the default; otherwise the leading
    // number of the value (sign, decimal digits or a 0x/0o/0b prefix) in 32 bits, 0 when the
    // value does not start with one ("12abc" gives 12, "abc" gives 0).
    int readInt(std::string_view section, std::string_view key, int def) const;
    // Strict readers: the whole value must be a number (an int in range / a finite float in the
    // form 12, -1, 32.25 or 1e3), else the default. Garbage never turns into a number.
    int readStrictInt(std::string_view section, std::string_view key, int def) const;
    float readStrictFloat(std::string_view section, std::string_view key, float def) const;

    // Section names in file order, each once (the first spelling).
    std::vector<std::string> sectionNames() const;
    // The keys of the section (the first section of that name), in file order, each once.
    std::vector<std::string> keyNames(std::string_view section) const;

    // WritePrivateProfileString. Returns false, changing nothing, when a name cannot be stored:
    // empty, holding a line break or NUL, a section name holding ']', a key holding '=' or
    // starting with ';' or '['. Line breaks and NULs in the value become blanks. A value that
    // reading would change (blanks at either end, or enclosed in matching quotes) is written
    // inside double quotes, so it reads back exactly.
    bool writeString(std::string_view section, std::string_view key, std::string_view value);
    // Removes the key from every section of that name. Returns whether a line was removed.
    bool eraseKey(std::string_view section, std::string_view key);
    // Removes every section of that name with all its lines. Returns whether one was removed.
    bool eraseSection(std::string_view section);

private:
    enum class LineKind : unsigned char { Blank, Comment, Section, Key, Other };
    // One line of the file and what it holds. The parse is kept with the text (as offsets
    // into it), so lookups do not parse every line again.
    struct Line {
        std::string text;  // without its line ending
        std::string eol;   // "\r\n", "\n", "\r", or "" for a last line without one
        LineKind kind = LineKind::Other;
        std::size_t nameAt = 0, nameLength = 0;    // section or key name, trimmed
        std::size_t valueAt = 0, valueLength = 0;  // key value, trimmed, quotes kept
    };
    static Line MakeLine(std::string text, std::string eol, bool first);
    struct Range {
        std::size_t begin;  // the header line
        std::size_t end;    // one past the section's last line
    };

    std::optional<Range> firstSection(std::string_view section) const;
    std::optional<std::size_t> findKey(const Range& range, std::string_view key) const;
    LineKind kindOf(std::size_t index) const { return m_lines[index].kind; }
    std::string_view nameOf(std::size_t index) const;
    std::string_view valueOf(std::size_t index) const;
    void insertLine(std::size_t at, std::string text);
    std::string newLineEnding() const;

    std::vector<Line> m_lines;
};

// One-call forms that read or change a file directly, like the Windows functions. Each write
// loads the file, changes it and saves it atomically; a file that exists but cannot be read is
// never replaced.
std::string ReadIniString(const std::string& path, std::string_view section, std::string_view key,
                          std::string_view def);
int ReadIniInt(const std::string& path, std::string_view section, std::string_view key, int def);
IoResult WriteIniString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);
IoResult EraseIniKey(const std::string& path, std::string_view section, std::string_view key);
IoResult EraseIniSection(const std::string& path, std::string_view section);
std::vector<std::string> IniSectionNames(const std::string& path);
std::vector<std::string> IniKeyNames(const std::string& path, std::string_view section);

}  // namespace zelko::platform
