// INI documents with Windows profile-function semantics.
#include "platform/ini_file.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/text_case.h"

namespace zelko::platform {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Line breaks are not blanks here because Parse splits them off before any trimming.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Mirrors the class's private LineKind so parsing needs nothing private; MakeLine maps one to the
// other.
enum class Kind { Blank, Comment, Section, Key, Other };

struct ParsedLine {
    Kind kind = Kind::Other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, trimmed, quotes not yet removed
};

ParsedLine ParseLine(std::string_view text) {
    const std::string_view t = Trim(text);
    if (t.empty()) return {Kind::Blank, {}, {}};
    // Only ';' as the first non-blank character starts a comment; a ';' later in a line is part of
    // its value.
    if (t.front() == ';') return {Kind::Comment, {}, {}};
    if (t.front() == '[') {
        const auto close = t.find(']');
        if (close == std::string_view::npos) return {Kind::Other, {}, {}};
        // The name lies between '[' and the first ']', trimmed; text after ']' is ignored, so "[
        // Main ] x" is section Main, and "[Main" without ']' is an Other line.
        return {Kind::Section, Trim(t.substr(1, close - 1)), {}};
    }
    const auto eq = t.find('=');
    if (eq == std::string_view::npos) return {Kind::Other, {}, {}};
    const std::string_view name = Trim(t.substr(0, eq));
    // A line such as "=value" has no name and is kept as Other, never as a key.
    if (name.empty()) return {Kind::Other, {}, {}};
    return {Kind::Key, name, Trim(t.substr(eq + 1))};
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

std::string_view StripQuotes(std::string_view v) {
    // One pair only, and only when both ends hold the same quote: 'a' loses its single quotes,
    // while a value opened with a double quote and closed with a single one stays whole, as does a
    // lone quote.
    if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

bool HasLineBreakOrNul(std::string_view s) {
    // The view has length 3 so the NUL is searched for too; a plain literal would end before it.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool ValidSectionName(std::string_view s) {
    return !s.empty() && !HasLineBreakOrNul(s) && s.find(']') == std::string_view::npos;
}

bool ValidKeyName(std::string_view k) {
    // These names would not read back as the same key: an '=' would split the line, and a leading
    // ';' or '[' would make it a comment or a section.
    return !k.empty() && !HasLineBreakOrNul(k) && k.find('=') == std::string_view::npos && k.front() != ';' &&
           k.front() != '[';
}

// The value as it must stand in the file to read back unchanged.
std::string StoredValue(std::string_view value) {
    std::string v(value);
    for (char& c : v) {
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    }
    // A read applies Trim and StripQuotes, so a value they would change is wrapped in double
    // quotes, which the read then strips; a value with a leading blank reads back with it, and one
    // already in matching quotes keeps its quotes.
    const bool changedByTrim = !v.empty() && (IsBlank(v.front()) || IsBlank(v.back()));
    if (changedByTrim || StripQuotes(v).size() != v.size()) return '"' + v + '"';
    return v;
}

// The leading number of a value as GetPrivateProfileInt reads it, wrapping at 32 bits.
int LeadingInt(std::string_view s) {
    std::size_t i = 0;
    bool negative = false;
    // One sign only: "--5" has no digits after its sign and gives 0.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    unsigned base = 10;
    // A prefix needs a character after the '0', so "0" alone is decimal 0 and "08" is 8, '8' being
    // no prefix letter.
    if (i + 1 < s.size() && s[i] == '0') {
        const char p = LowerCp1252(s[i + 1]);
        if (p == 'x') base = 16;
        if (p == 'o') base = 8;
        if (p == 'b') base = 2;
        if (base != 10) i += 2;
    }
    std::uint32_t result = 0;
    for (; i < s.size(); ++i) {
        const char c = LowerCp1252(s[i]);
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else {
            break;
        }
        // Hex letters end the number when too big for the base: in base 10 "12abc" stops at 'a'
        // and gives 12, and "0b102" gives 2.
        if (digit >= base) break;
        // Unsigned arithmetic wraps modulo 2^32, so "4294967297" reads as 1.
        result = result * base + digit;
    }
    // The sign is applied in unsigned arithmetic too, and the 32-bit pattern is then cast to int.
    if (negative) result = 0u - result;
    return static_cast<int>(result);
}

std::string_view SkipPlus(std::string_view s) {
    // std::from_chars rejects a leading '+', so one is dropped: "+5" becomes "5", while "+-5",
    // "++5" and a lone "+" stay and then fail, giving the default.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

}  // namespace

// Lines end at CR LF, LF or CR, each keeping its own ending: "a", CR LF, "b", CR, "c" gives three
// lines ending in CR LF, CR and nothing. Text ending in a break gives no empty last line, and
// empty text gives no lines.
IniFile IniFile::Parse(std::string_view text) {
    IniFile doc;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto stop = text.find_first_of("\r\n", start);
        if (stop == std::string_view::npos) {
            doc.m_lines.push_back(MakeLine(std::string(text.substr(start)), "", doc.m_lines.empty()));
            break;
        }
        // CR then LF is one two-byte ending; a CR at the very end of the text is an ending of one
        // byte.
        const std::size_t eolLength = (text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n') ? 2 : 1;
        doc.m_lines.push_back(MakeLine(std::string(text.substr(start, stop - start)),
                                       std::string(text.substr(stop, eolLength)), doc.m_lines.empty()));
        start = stop + eolLength;
    }
    return doc;
}

IoResult IniFile::load(const std::string& path) {
    // Cleared first so that any failure leaves an empty document.
    m_lines.clear();
    std::string bytes;
    IoResult result = ReadWholeFile(path, &bytes);
    if (!result.ok()) return result;
    *this = Parse(bytes);
    return result;
}

IoResult IniFile::save(const std::string& path) const {
    return WriteFileAtomically(path, text());
}

std::string IniFile::text() const {
    std::string out;
    for (const Line& line : m_lines) {
        out += line.text;
        out += line.eol;
    }
    return out;
}

IniFile::Line IniFile::MakeLine(std::string text, std::string eol, bool first) {
    Line line{std::move(text), std::move(eol)};
    // t views line.text after the move, so the views ParseLine returns point into the string the
    // line keeps, and their offsets can be taken from its data.
    std::string_view t = line.text;
    // A UTF-8 byte-order mark before the first line is not part of it.
    if (first && t.substr(0, kUtf8Bom.size()) == kUtf8Bom) t.remove_prefix(kUtf8Bom.size());
    const ParsedLine p = ParseLine(t);
    auto offset = [&line](std::string_view part) {
        // An empty part stores offset 0, length 0. Offsets count from the start of the text, so a
        // byte-order mark skipped on the first line is still counted in them.
        return part.empty() ? 0 : static_cast<std::size_t>(part.data() - line.text.data());
    };
    switch (p.kind) {
        case Kind::Blank: line.kind = LineKind::Blank; break;
        case Kind::Comment: line.kind = LineKind::Comment; break;
        case Kind::Section: line.kind = LineKind::Section; break;
        case Kind::Key: line.kind = LineKind::Key; break;
        case Kind::Other: line.kind = LineKind::Other; break;
    }
    line.nameAt = offset(p.name);
    line.nameLength = p.name.size();
    line.valueAt = offset(p.value);
    line.valueLength = p.value.size();
    return line;
}

std::string_view IniFile::nameOf(std::size_t index) const {
    // Every line in m_lines is built by MakeLine, so its offsets match its text.
    const Line& line = m_lines[index];
    return std::string_view(line.text).substr(line.nameAt, line.nameLength);
}

std::string_view IniFile::valueOf(std::size_t index) const {
    const Line& line = m_lines[index];
    return std::string_view(line.text).substr(line.valueAt, line.valueLength);
}

// Only the first section of the name is found; its range runs to the next header of any name or to
// the end, so a later duplicate section is never read.
std::optional<IniFile::Range> IniFile::firstSection(std::string_view section) const {
    section = Trim(section);
    if (section.empty()) return std::nullopt;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (kindOf(i) != LineKind::Section || !EqualNoCase(nameOf(i), section)) continue;
        std::size_t end = i + 1;
        while (end < m_lines.size() && kindOf(end) != LineKind::Section) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniFile::findKey(const Range& range, std::string_view key) const {
    key = Trim(key);
    if (key.empty()) return std::nullopt;
    // Starts after the header; the first matching key wins, shadowing later duplicates.
    for (std::size_t i = range.begin + 1; i < range.end; ++i) {
        if (kindOf(i) == LineKind::Key && EqualNoCase(nameOf(i), key)) return i;
    }
    return std::nullopt;
}

bool IniFile::hasSection(std::string_view section) const {
    return firstSection(section).has_value();
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const {
    const auto range = firstSection(section);
    return range && findKey(*range, key);
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    const auto range = firstSection(section);
    if (!range) return std::nullopt;
    const auto index = findKey(*range, key);
    if (!index) return std::nullopt;
    return std::string(StripQuotes(valueOf(*index)));
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const {
    if (auto v = value(section, key)) return std::move(*v);
    while (!def.empty() && IsBlank(def.back())) def.remove_suffix(1);
    return std::string(def);
}

int IniFile::readInt(std::string_view section, std::string_view key, int def) const {
    const auto v = value(section, key);
    // Quotes are already removed, so a key whose stored value is two quotes reads as empty and
    // gives the default.
    if (!v || v->empty()) return def;
    return LeadingInt(*v);
}

int IniFile::readStrictInt(std::string_view section, std::string_view key, int def) const {
    const auto v = value(section, key);
    if (!v) return def;
    // Trimmed again because blanks may sit inside the quotes: a quoted " 5 " becomes "5".
    const std::string_view s = SkipPlus(Trim(*v));
    int result = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), result);
    // from_chars reports out of range for a number too big for int and stops at trailing
    // characters, so "3000000000" and "12abc" both give the default.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return def;
    return result;
}

float IniFile::readStrictFloat(std::string_view section, std::string_view key, float def) const {
    const auto v = value(section, key);
    if (!v) return def;
    std::string s(SkipPlus(Trim(*v)));
    // A file written under a locale with a decimal comma ("32,5") reads the same.
    if (s.find('.') == std::string::npos) {
        const auto comma = s.find(',');
        if (comma != std::string::npos && s.find(',', comma + 1) == std::string::npos) s[comma] = '.';
    }
    float result = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), result);
    // from_chars also accepts "inf" and "nan"; isfinite turns them into the default.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(result)) return def;
    return result;
}

std::vector<std::string> IniFile::sectionNames() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        // A header such as "[ ]" names no section and is left out; duplicates compare without
        // case, so "[Main]" then "[MAIN]" lists Main once.
        if (kindOf(i) != LineKind::Section || nameOf(i).empty()) continue;
        bool seen = false;
        for (const auto& n : names) seen = seen || EqualNoCase(n, nameOf(i));
        if (!seen) names.emplace_back(nameOf(i));
    }
    return names;
}

std::vector<std::string> IniFile::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    const auto range = firstSection(section);
    if (!range) return names;
    // Keys come from the first section of the name only, the one reads can reach.
    for (std::size_t i = range->begin + 1; i < range->end; ++i) {
        if (kindOf(i) != LineKind::Key) continue;
        bool seen = false;
        for (const auto& n : names) seen = seen || EqualNoCase(n, nameOf(i));
        if (!seen) names.emplace_back(nameOf(i));
    }
    return names;
}

std::string IniFile::newLineEnding() const {
    // A new line takes the first ending in the file, so an LF file stays LF; a document with no
    // ending at all, such as an empty one, gets CR LF.
    for (const Line& line : m_lines) {
        if (!line.eol.empty()) return line.eol;
    }
    return "\r\n";
}

void IniFile::insertLine(std::size_t at, std::string text) {
    const std::string eol = newLineEnding();
    // A last line without an ending would run into the inserted one, so it gets the document's
    // ending first.
    if (at > 0 && m_lines[at - 1].eol.empty()) m_lines[at - 1].eol = eol;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), MakeLine(std::move(text), eol, false));
}

bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    // The names are checked before anything changes, so false leaves the document untouched.
    if (!ValidSectionName(section) || !ValidKeyName(key)) return false;
    const std::string stored = StoredValue(value);

    if (const auto range = firstSection(section)) {
        if (const auto index = findKey(*range, key)) {
            // Keep the key's spelling in the file; only its value changes.
            const std::string name(nameOf(*index));
            // The line keeps its ending, but blanks around '=' and the old value's form are
            // rewritten.
            m_lines[*index] = MakeLine(name + "=" + stored, m_lines[*index].eol, false);
            return true;
        }
        std::size_t at = range->end;
        while (at > range->begin + 1 && kindOf(at - 1) == LineKind::Blank) --at;
        insertLine(at, std::string(key) + "=" + stored);
        return true;
    }
    // A blank line separates the new section from existing text unless the file already ends in
    // one; an empty document starts directly with the header.
    if (!m_lines.empty() && kindOf(m_lines.size() - 1) != LineKind::Blank) {
        insertLine(m_lines.size(), "");
    }
    insertLine(m_lines.size(), "[" + std::string(section) + "]");
    insertLine(m_lines.size(), std::string(key) + "=" + stored);
    return true;
}

bool IniFile::eraseKey(std::string_view section, std::string_view key) {
    section = Trim(section);
    key = Trim(key);
    if (section.empty() || key.empty()) return false;
    bool inSection = false;
    bool removed = false;
    std::vector<Line> kept;
    kept.reserve(m_lines.size());
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        // Unlike reads, this visits every section of the name and every matching key in them;
        // lines before the first header belong to no section and are never removed.
        if (kindOf(i) == LineKind::Section) inSection = EqualNoCase(nameOf(i), section);
        if (inSection && kindOf(i) == LineKind::Key && EqualNoCase(nameOf(i), key)) {
            removed = true;
            continue;
        }
        kept.push_back(std::move(m_lines[i]));
    }
    m_lines = std::move(kept);
    return removed;
}

bool IniFile::eraseSection(std::string_view section) {
    section = Trim(section);
    if (section.empty()) return false;
    bool inSection = false;
    bool removed = false;
    std::vector<Line> kept;
    kept.reserve(m_lines.size());
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        // A header of the name turns removal on and any other header turns it off, so each run
        // from a matching header up to the next other header goes.
        if (kindOf(i) == LineKind::Section) inSection = EqualNoCase(nameOf(i), section);
        if (inSection) {
            removed = true;
            continue;
        }
        kept.push_back(std::move(m_lines[i]));
    }
    m_lines = std::move(kept);
    return removed;
}

namespace {

// Loads a file for a change: a missing file is an empty document, any other failure stops.
IoResult LoadForChange(const std::string& path, IniFile* doc) {
    IoResult result = doc->load(path);
    // NotFound becomes success, so writing to a file that does not exist creates it from the empty
    // document load left.
    if (result.status == IoStatus::NotFound) return {};
    return result;
}

}  // namespace

std::string ReadIniString(const std::string& path, std::string_view section, std::string_view key,
                          std::string_view def) {
    IniFile doc;
    (void)doc.load(path);
    return doc.readString(section, key, def);
}

int ReadIniInt(const std::string& path, std::string_view section, std::string_view key, int def) {
    IniFile doc;
    (void)doc.load(path);
    return doc.readInt(section, key, def);
}

IoResult WriteIniString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
    IniFile doc;
    if (IoResult r = LoadForChange(path, &doc); !r.ok()) return r;
    if (!doc.writeString(section, key, value)) {
        // Nothing is saved here, so the file stays as it was.
        return MakeIoResult(IoStatus::InvalidArgument, "Cannot store the section or key name in " + path + ".");
    }
    return doc.save(path);
}

IoResult EraseIniKey(const std::string& path, std::string_view section, std::string_view key) {
    IniFile doc;
    IoResult r = doc.load(path);
    if (r.status == IoStatus::NotFound) return {};
    if (!r.ok()) return r;
    // The file is saved only when a line was removed, so erasing an absent key leaves it
    // untouched.
    return doc.eraseKey(section, key) ? doc.save(path) : IoResult{};
}

IoResult EraseIniSection(const std::string& path, std::string_view section) {
    IniFile doc;
    IoResult r = doc.load(path);
    if (r.status == IoStatus::NotFound) return {};
    if (!r.ok()) return r;
    return doc.eraseSection(section) ? doc.save(path) : IoResult{};
}

std::vector<std::string> IniSectionNames(const std::string& path) {
    IniFile doc;
    (void)doc.load(path);
    return doc.sectionNames();
}

std::vector<std::string> IniKeyNames(const std::string& path, std::string_view section) {
    IniFile doc;
    (void)doc.load(path);
    return doc.keyNames(section);
}

}  // namespace zelko::platform
