/*
 * Converts a menu to and from the INI text of a menu file. MenuFileText writes a [Menu] section
 * with the description and foodcount, and one [Foods] entry per record, numbered from 1. Each
 * entry is the record's fields from layout entry 1 on, each value preceded by the field separator.
 * A meal note goes under a "note" key with its control characters encoded. ReadMenuText undoes
 * this and checks every value against the diary's layout: January menu dates, text lengths, strict
 * numbers that fit their width and decimals, and kinds a menu holds. It refuses the whole file at
 * the first problem, with a message naming the entry.
 */
#include "menus/menu_file_text.h"

#include <charconv>
#include <cmath>

#include "diary/entry_kinds.h"
#include "diary/field_limits.h"
#include "diet/formats.h"
#include "platform/ini_file.h"
#include "recipes/exchange_text.h"

namespace zelko::menus {

namespace {

constexpr std::string_view kMenu = "Menu";
constexpr std::string_view kFoods = "Foods";
constexpr std::string_view kRefused = "This menu file cannot be imported: ";

// Only spaces and tabs are trimmed; other whitespace is kept.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A refusal has ok false, no content, and the message prefixed by kRefused.
MenuFileRead Refuse(std::string message) { return {false, {}, std::string(kRefused) + message}; }

// Entry(3) gives "entry 3 ", ready for the rest of the sentence.
std::string Entry(int k) { return "entry " + std::to_string(k) + " "; }

// Accepts only a whole string in fixed notation with an optional sign and surrounding blanks: "
// +2.50 " gives 2.5, while "1e3", "12abc", an empty string and non-finite results give nullopt.
std::optional<double> StrictNumber(std::string_view text) {
    text = Trim(text);
    // std::from_chars rejects a leading '+', so it is dropped here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A day of January: "yyyy01dd" with dd 01-31.
bool IsMenuDayDate(std::string_view date) {
    if (date.size() != 8) return false;
    for (char c : date)
        if (c < '0' || c > '9') return false;
    // "20010131" passes with day 31; "20010132", "20010231" and "20010100" fail.
    const int day = (date[6] - '0') * 10 + (date[7] - '0');
    return date.substr(4, 2) == "01" && day >= 1 && day <= 31;
}

// Gives the number with trailing zeros dropped: if FormatFixed gives "2.50" the result is "2.5",
// and "3.00" becomes "3"; a "-0" becomes "0".
std::string NumberText(double x, int decimals) {
    std::string text = diet::FormatFixed(x, decimals);
    // Zeros are stripped only after a decimal point, so a whole number such as "100" keeps its
    // zeros.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

}  // namespace

// The kinds a menu file carries: meal food lines, the name record (kPersonal) and meal notes from
// kFirstMealNote to kLastMealNote.
bool IsMenuFileKind(int index) {
    return diary::IsMealIndex(index) || index == diary::kPersonal ||
           (index >= diary::kFirstMealNote && index <= diary::kLastMealNote);
}

// CR, LF and TAB become "<13>", "<10>" and "<9>" so that a note with several lines stays on one
// INI line.
std::string EncodeNote(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\r')
            out += "<13>";
        else if (c == '\n')
            out += "<10>";
        else if (c == '\t')
            out += "<9>";
        else
            out += c;
    }
    return out;
}

// After a tag, i moves on by the tag's length minus one, since the loop adds the last step; every
// other character is copied as it is.
std::string DecodeNote(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<13>")) {
            out += '\r';
            i += 3;
        } else if (rest.starts_with("<10>")) {
            out += '\n';
            i += 3;
        } else if (rest.starts_with("<9>")) {
            out += '\t';
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Keeps letters, made lower case, and digits up to eight of them, drops all else and adds ".mnu":
// "Week 1 Plan" gives "week1pla.mnu"; a title with no letters or digits gives an empty name.
std::string SuggestedMenuFileName(std::string_view title) {
    std::string name;
    for (char c : title) {
        const char lower = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        if (((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) && name.size() < 8) name += lower;
    }
    return name.empty() ? std::string() : name + ".mnu";
}

std::string MenuFileText(const MenuFileContent& menu, const std::vector<diary::FieldInfo>& layout) {
    platform::IniFile ini;
    ini.writeString(kMenu, "description", menu.description);
    ini.writeString(kMenu, "foodcount", std::to_string(menu.records.size()));
    int k = 0;
    for (const MenuFileRecord& record : menu.records) {
        // previous holds the last value written, for the memo column to repeat.
        std::string line, previous;
        // Layout entry 0 is never written; ReadMenuText also starts at 1.
        for (std::size_t i = 1; i < layout.size(); ++i) {
            const diary::FieldInfo& f = layout[i];
            std::string value;
            if (f.name == "date")
                value = record.date;
            else if (f.type == 'C')
                value = recipes::EscapeText(Trim(record.texts[i]));
            else if (f.type == 'M')
                value = previous;  // the memo's place repeats the field before it
            else
                value = NumberText(record.numbers[i], f.decimals);
            // Each value is preceded by the separator, so the line starts with one; ReadMenuText
            // checks this through the empty first piece.
            line += recipes::kFieldSeparator;
            line += value;
            previous = value;
        }
        ini.writeString(kFoods, std::to_string(++k), line);
        // The note's key is the entry number followed by "note", for example "3note".
        if (record.memo) ini.writeString(kFoods, std::to_string(k) + "note", EncodeNote(*record.memo));
    }
    return ini.text();
}

MenuFileRead ReadMenuText(std::string_view bytes, const std::vector<diary::FieldInfo>& layout) {
    // Size and NUL bytes are checked before parsing, so binary or very large files are refused at
    // once.
    if (bytes.size() > kMaxMenuFileBytes) return Refuse("it is too large to be a menu file.");
    if (bytes.find('\0') != std::string_view::npos) return Refuse("it is not a menu file.");
    const platform::IniFile ini = platform::IniFile::Parse(bytes);
    if (!ini.hasSection(kMenu)) return Refuse("it has no [Menu] section.");

    MenuFileRead read;
    MenuFileContent& menu = read.menu;
    // A missing description becomes "unknown".
    menu.description = std::string(Trim(ini.readString(kMenu, "description", "unknown")));
    int descWidth = 0, count = 0;
    // descWidth is the length of the "desc" field; with no such field it stays 0 and any non-empty
    // description is refused.
    for (const diary::FieldInfo& f : layout)
        if (f.name == "desc") descWidth = f.length;
    if (int(menu.description.size()) > descWidth)
        return Refuse("its description is longer than " + std::to_string(descWidth) + " characters.");
    // Without a foodcount, count stays 0 and the file reads as a menu with no records.
    if (const std::optional<std::string> text = ini.value(kMenu, "foodcount")) {
        const std::optional<double> n = StrictNumber(*text);
        // "12" and "12.0" give 12; "12.5", "-1" and anything above kMaxMenuEntries are refused.
        if (!n || *n != std::floor(*n) || *n < 0 || *n > kMaxMenuEntries)
            return Refuse("\"foodcount\" must be a whole number from 0 to " + std::to_string(kMaxMenuEntries) + ".");
        count = int(*n);
    }
    if (count > 0 && !ini.hasSection(kFoods)) return Refuse("it has no [Foods] section.");

    // A line must split into one piece per field after layout entry 0, plus the empty piece before
    // the first separator.
    const std::size_t values = layout.size() - 1;
    for (int k = 1; k <= count; ++k) {
        const std::optional<std::string> text = ini.value(kFoods, std::to_string(k));
        if (!text) return Refuse(Entry(k) + "is missing.");
        const std::vector<std::string_view> pieces = recipes::SplitFields(*text);
        if (!pieces[0].empty()) return Refuse(Entry(k) + "does not begin with \"#!#\".");
        if (pieces.size() != values + 1)
            return Refuse(Entry(k) + "has " + std::to_string(pieces.size() - 1) + " values instead of " +
                          std::to_string(values) + ".");
        MenuFileRecord record;
        record.texts.resize(layout.size());
        record.numbers.resize(layout.size());
        for (std::size_t i = 1; i < layout.size(); ++i) {
            const diary::FieldInfo& f = layout[i];
            // Control characters would make the record look damaged to the diary's repair.
            std::string value = recipes::UnescapeText(pieces[i]);
            for (char& c : value)
                if (static_cast<unsigned char>(c) < 32) c = ' ';
            value = std::string(Trim(value));
            if (f.name == "date") {
                if (!IsMenuDayDate(value))
                    return Refuse(Entry(k) + "has the date \"" + value + "\", which is no menu day (1 to 31 January).");
                record.date = value;
            } else if (f.type == 'C') {
                if (int(value.size()) > f.length)
                    return Refuse(Entry(k) + "has a " + f.name + " longer than " + std::to_string(f.length) +
                                  " characters.");
                record.texts[i] = value;
            } else if (f.type == 'N' || f.type == 'F') {
                const std::optional<double> number = StrictNumber(value);
                // Fields with 0 decimals take only whole numbers.
                if (!number || (f.decimals == 0 && *number != std::floor(*number)))
                    return Refuse(Entry(k) + "has \"" + value + "\" for " + f.name + ", which is not a " +
                                  (f.decimals == 0 ? "whole number." : "number."));
                if (!diary::FitsField(*number, f.length, f.decimals))
                    return Refuse(Entry(k) + "has " + value + " for " + f.name + ", which does not fit the field (at most " +
                                  NumberText(diary::FieldMaximum(f.length, f.decimals), f.decimals) + ").");
                // The field keeps this many decimals; the rest would be lost on the way in anyway.
                const double scale = std::pow(10.0, f.decimals);
                // With 2 decimals, 1.236 becomes 123.6, rounds to 124 and is stored as 1.24.
                record.numbers[i] = std::nearbyint(*number * scale) / scale;
                if (f.name == "index") record.index = int(*number);
            }
        }
        // The kind is checked after all the fields are read; a kind outside the menu kinds refuses
        // the file.
        if (!IsMenuFileKind(record.index))
            return Refuse(Entry(k) + "is of kind " + std::to_string(record.index) + ", which no menu holds.");
        // Only meal notes read a note; a missing note key gives an empty note, and the length
        // limit applies to the decoded text.
        if (record.index >= diary::kFirstMealNote) {
            std::string note = DecodeNote(ini.readString(kFoods, std::to_string(k) + "note", ""));
            if (note.size() > diary::kMaxCommentLength)
                return Refuse(Entry(k) + "has a note longer than " + std::to_string(diary::kMaxCommentLength) +
                              " characters.");
            record.memo = std::move(note);
        }
        menu.records.push_back(std::move(record));
    }
    // ok is set only after every entry has passed its checks.
    read.ok = true;
    return read;
}

}  // namespace zelko::menus
