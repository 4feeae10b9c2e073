// Date texts: conversions between the display form, the American form MM/DD/YYYY through
// which every operation reads a date, and the stored form YYYYMMDD.
#include "dates.h"

#include <array>
#include <cstdio>
#include <ctime>

#include "errors.h"

namespace zelko::engine {

namespace {

// Dates are short: every text built here fits std::string's inline buffer, so no allocation.
constexpr std::size_t kMaxDateText = 10;

// The three positions that day, month and year take in a format; Join and DateToAmerican use it to
// pick up or place each part.
enum class Order : std::uint8_t { MonthDayYear, YearMonthDay, DayMonthYear };
enum class Language : std::uint8_t { English, Italian, German };

// What a TDateFormat means for building and reading texts: the order of the parts, the one
// separator written between them, and the language of the weekday and month names.
struct FormatInfo {
    Order order;
    char separator;
    Language language;
};

// A value outside the five listed formats falls through the switch and gets the American
// description, so callers always receive a usable order and separator.
FormatInfo Info(TDateFormat format) {
    switch (format) {
        case TDateFormat::American: return {Order::MonthDayYear, '/', Language::English};
        case TDateFormat::ANSI: return {Order::YearMonthDay, '.', Language::English};
        case TDateFormat::British: return {Order::DayMonthYear, '/', Language::English};
        case TDateFormat::Italian: return {Order::DayMonthYear, '-', Language::Italian};
        case TDateFormat::German: return {Order::DayMonthYear, '.', Language::German};
    }
    return {Order::MonthDayYear, '/', Language::English};
}

// Indexed by weekday minus one, with DateWeekday's numbering: index 0 is Sunday and index 6 is
// Saturday.
constexpr std::array<const char*, 7> kWeekdaysEnglish = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                         "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 7> kWeekdaysItalian = {"Domenica", "Lunedi",  "Martedi", "Mercoledi",
                                                         "Giovedi",  "Venerdi", "Sabato"};
constexpr std::array<const char*, 7> kWeekdaysGerman = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                                        "Donnerstag", "Freitag", "Samstag"};
// Indexed by month minus one; MonthName checks the range 1-12 before it reads any entry.
constexpr std::array<const char*, 12> kMonthsEnglish = {"January", "February", "March",     "April",
                                                        "May",     "June",     "July",      "August",
                                                        "September", "October", "November", "December"};
constexpr std::array<const char*, 12> kMonthsItalian = {"Gennaio", "Febbraio", "Marzo",     "Aprile",
                                                        "Maggio",  "Giugno",   "Luglio",    "Agosto",
                                                        "Settembre", "Ottobre", "Novembre", "Dicembre"};
// "März" is kept in the OEM code page, as stored texts of that language were.
constexpr std::array<const char*, 12> kMonthsGerman = {"Januar", "Februar", "M\x84rz",    "April",
                                                       "Mai",    "Juni",    "Juli",       "August",
                                                       "September", "Oktober", "November", "Dezember"};

// Every byte below 33 counts as a blank: the space, each control character and NUL. The cast to
// unsigned keeps bytes of 0x80 and above, such as the OEM 0x84, from counting as blanks.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) < 33; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view CutAtNul(std::string_view text) {
    std::size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// A date text as the operations see it: up to a NUL, at most 10 characters.
std::string_view Effective(std::string_view text) { return CutAtNul(text).substr(0, kMaxDateText); }

// An empty part is rejected here, so ReadWhole also fails on an empty month, day or year, as well
// as on signs and inner blanks.
bool IsDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A whole number made of digits only (parts are at most 4 characters long).
bool ReadWhole(std::string_view s, int& value) {
    // The limit of nine digits keeps value * 10 + digit within int: the largest accepted text,
    // 999999999, still fits.
    if (!IsDigits(s) || s.size() > 9) return false;
    value = 0;
    for (char c : s) value = value * 10 + (c - '0');
    return true;
}

// Precondition: month is 1-12, because it indexes kDays directly; every caller checks the month
// before it calls this.
int DaysIn(int month, int year) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDays[month - 1];
}

// Splits at the first and the next separator; the third part keeps any further separators.
void Split3(std::string_view text, char separator, std::string_view parts[3]) {
    // Example: "12/31/1999" gives "12", "31", "1999"; "1/2" gives "1", "2", ""; "1/2/3/4" gives
    // "1", "2", "3/4".
    std::size_t first = text.find(separator);
    if (first == std::string_view::npos) {
        parts[0] = text;
        parts[1] = parts[2] = {};
        return;
    }
    parts[0] = text.substr(0, first);
    std::size_t next = text.find(separator, first + 1);
    if (next == std::string_view::npos) {
        parts[1] = text.substr(first + 1);
        parts[2] = {};
    } else {
        parts[1] = text.substr(first + 1, next - first - 1);
        parts[2] = text.substr(next + 1);
    }
}

// Trimmed, at most 4 characters.
std::string_view CleanPart(std::string_view part) { return Trim(part).substr(0, 4); }

// Left-pads with zeros to two characters, so "5" gives "05" and "" gives "00"; a longer part is
// kept whole, so "123" stays "123".
std::string PadTo2(std::string_view part) {
    std::string out;
    if (part.size() < 2) out.append(2 - part.size(), '0');
    out.append(part);
    return out;
}

// The century (e.g. 1900) in which the window places a two-character year; the window's own
// century when the characters are not digits.
int WindowCentury(std::string_view twoChars) {
    // The century is the placed year minus the two digits. With the window starting at 1955, "30"
    // is placed at 2030, which gives 2000, and "70" is placed at 1970, which gives 1900.
    int yy = 0;
    if (ReadWhole(twoChars, yy)) return WindowYear(yy) - yy;
    int start = Settings.CenturyWindowStart;
    return (start / 100) * 100;
}

// Example: century 2000 gives 20, written "20". The % 100 keeps the result to two digits, and a
// negative century is clamped to "00".
std::string CenturyDigits(std::string_view twoChars) {
    int century = (WindowCentury(twoChars) / 100) % 100;
    if (century < 0) century = 0;
    return {char('0' + century / 10), char('0' + century % 10)};
}

// With Century on a two-character year gets the window's century digits and a three-character
// one a "0"; with Century off the year stays as written.
std::string ExpandYear(std::string year) {
    // Callers pass the year after PadTo2, so with Century on and a window starting at 1955, "5"
    // arrives as "05" and becomes "2005", and "99" becomes "1999".
    if (!Settings.Century) return year;
    if (year.size() == 2) return CenturyDigits(year) + year;
    if (year.size() == 3) return "0" + year;
    return year;
}

// This is the blank American text that DateToAmerican returns when all three parts are empty; its
// width follows Century (10 or 8 characters).
std::string AmericanBlank() { return Settings.Century ? "  /  /    " : "  /  /  "; }

// Month, day and year of an American form.
struct AmericanParts {
    std::string_view month, day, year;
};

AmericanParts SplitAmerican(std::string_view american) {
    std::string_view parts[3];
    Split3(american, '/', parts);
    return {parts[0], parts[1], parts[2]};
}

// A year as written, two-digit years placed by the window.
bool ReadYear(std::string_view text, int& year) {
    // Only texts of one or two characters are placed by the window: "99" gives 1999 when the
    // window starts at 1955, while "0099" stays year 99.
    if (!ReadWhole(text, year)) return false;
    if (text.size() <= 2) year = WindowYear(year);
    return true;
}

// The separator and the order come from info, so for example a day-month-year order with '.' turns
// the parts "12", "31" and "1999" into "31.12.1999".
std::string Join(const FormatInfo& info, std::string_view month, std::string_view day,
                 std::string_view year) {
    std::string out;
    auto add3 = [&](std::string_view a, std::string_view b, std::string_view c) {
        out.append(a);
        out.push_back(info.separator);
        out.append(b);
        out.push_back(info.separator);
        out.append(c);
    };
    switch (info.order) {
        case Order::MonthDayYear: add3(month, day, year); break;
        case Order::YearMonthDay: add3(year, month, day); break;
        case Order::DayMonthYear: add3(day, month, year); break;
    }
    return out;
}

// Pads to the width without ever cutting the name, so the ten-letter "Donnerstag" needs the German
// width of 10 to line up.
std::string Padded(const char* name, std::size_t width) {
    std::string out(name);
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

// When this holds a date, TodayYmd returns it instead of reading the clock; SetTodayForTesting
// sets it and clears it.
std::optional<std::chrono::year_month_day> g_testToday;

}  // namespace

// --- Settings --------------------------------------------------------------------------------

void InitDateSettings(std::string_view shortDatePattern, char dateSeparator, char decimalSeparator,
                      int currentYear) {
    // Example: currentYear 2025 gives a start of 1955, so two-digit years 55-99 mean 1955-1999 and
    // years 00-54 mean 2000-2054.
    Settings.CenturyWindowStart = currentYear - 70;
    Settings.DecimalChar = decimalSeparator != '\0' ? decimalSeparator : '.';
    bool century = false;
    // Looks for four consecutive 'y' or 'Y' characters anywhere in the pattern; a pattern shorter
    // than four characters leaves Century off.
    for (std::size_t i = 0; i + 4 <= shortDatePattern.size(); ++i) {
        std::string_view four = shortDatePattern.substr(i, 4);
        bool allY = true;
        for (char c : four) allY = allY && (c == 'y' || c == 'Y');
        if (allY) {
            century = true;
            break;
        }
    }
    Settings.Century = century;
    TDateFormat format = TDateFormat::American;
    char first = shortDatePattern.empty() ? '\0' : shortDatePattern.front();
    // Only the pattern's first character and the separator choose the format; a day-first pattern
    // with a separator other than '-' or '.' becomes British.
    if (first == 'd' || first == 'D') {
        format = dateSeparator == '-'   ? TDateFormat::Italian
                 : dateSeparator == '.' ? TDateFormat::German
                                        : TDateFormat::British;
    } else if (first == 'y' || first == 'Y') {
        format = TDateFormat::ANSI;
    }
    SetDateFormat(format);
}

void SetDateFormat(TDateFormat format) { Settings.DateFormat = format; }

std::string ShortDatePattern() {
    const char* year = Settings.Century ? "yyyy" : "yy";
    switch (Settings.DateFormat) {
        case TDateFormat::American: return std::string("MM/dd/") + year;
        case TDateFormat::ANSI: return std::string(year) + ".MM.dd";
        case TDateFormat::British: return std::string("dd/MM/") + year;
        case TDateFormat::Italian: return std::string("dd-MM-") + year;
        case TDateFormat::German: return std::string("dd.MM.") + year;
    }
    return std::string("MM/dd/") + year;
}

char DateSeparator() { return Info(Settings.DateFormat).separator; }

// The window's start year splits each century: a two-digit year below the start's last two digits
// goes into the next century. With a start of 1955, 54 gives 2054 and 55 gives 1955.
int WindowYear(int twoDigitYear) {
    int start = Settings.CenturyWindowStart;
    int century = (start / 100) * 100;
    return twoDigitYear < start % 100 ? century + 100 + twoDigitYear : century + twoDigitYear;
}

bool IsLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

// --- Date texts ----------------------------------------------------------------------------

std::string BlankDate(TDateFormat format) {
    // Example: German with Century on gives "  .  .    ", with two blanks each for day and month
    // and four for the year.
    std::string_view yearBlanks = Settings.Century ? "    " : "  ";
    return Join(Info(format), "  ", "  ", yearBlanks);
}

std::string DateToAmerican(std::string_view dateText) {
    std::string_view text = Effective(dateText);
    // The separator is found in the fixed priority '/', '-', '.', whatever the current format is,
    // so "1.2-3" is split at '-' and its '.' stays inside a part.
    char separator = text.find('/') != std::string_view::npos   ? '/'
                     : text.find('-') != std::string_view::npos ? '-'
                     : text.find('.') != std::string_view::npos ? '.'
                                                                : '\0';
    // An empty text also leaves here unchanged, so it never equals AmericanBlank and DateValid
    // rejects it.
    if (separator == '\0') return std::string(text);

    std::string_view parts[3];
    Split3(text, separator, parts);
    // Each part is trimmed and cut to four characters before it is padded, so blanks around the
    // parts do not shift the positions of the separators.
    for (auto& part : parts) part = CleanPart(part);
    if (parts[0].empty() && parts[1].empty() && parts[2].empty()) return AmericanBlank();

    std::string_view month, day, year;
    // The parts are taken in the current format's order, so text typed in that format reads back
    // correctly whichever separator was typed.
    switch (Info(Settings.DateFormat).order) {
        case Order::MonthDayYear: month = parts[0], day = parts[1], year = parts[2]; break;
        case Order::YearMonthDay: year = parts[0], month = parts[1], day = parts[2]; break;
        case Order::DayMonthYear: day = parts[0], month = parts[1], year = parts[2]; break;
    }
    // Example, British with Century on and the window at 1955: "5/3/99" gives day "05", month "03"
    // and year "1999", so the result is "03/05/1999". A part longer than two characters can push
    // the text past 10 characters, and the text is then cut.
    std::string out = PadTo2(month);
    out.push_back('/');
    out.append(PadTo2(day));
    out.push_back('/');
    out.append(ExpandYear(PadTo2(year)));
    if (out.size() > kMaxDateText) out.resize(kMaxDateText);
    return out;
}

std::string DateFromAmerican(std::string_view american) {
    // The American form is split on '/' only, unlike DateToAmerican, which accepts any of the
    // three separators.
    AmericanParts parts = SplitAmerican(Effective(american));
    std::string_view month = CleanPart(parts.month);
    std::string_view day = CleanPart(parts.day);
    std::string_view year = CleanPart(parts.year);
    if (month.empty() && day.empty() && year.empty()) return BlankDate(Settings.DateFormat);
    return Join(Info(Settings.DateFormat), PadTo2(month), PadTo2(day), ExpandYear(PadTo2(year)));
}

// The text is trimmed first, so leading blanks cannot move the separators away from the fixed
// positions checked below.
bool DateValid(std::string& dateText) {
    std::string_view trimmed = Trim(CutAtNul(dateText)).substr(0, kMaxDateText);
    std::string american = DateToAmerican(trimmed);
    if (american == AmericanBlank()) {
        dateText = BlankDate(Settings.DateFormat);
        return true;
    }
    // After PadTo2, a month or day longer than two characters moves the '/' away from position 2
    // or 5, so a text like "123/1/99" fails here.
    if ((american.size() != 8 && american.size() != 10) || american[2] != '/' || american[5] != '/')
        return false;
    int month = 0, day = 0, year = 0;
    std::string_view view = american;
    if (!ReadWhole(view.substr(0, 2), month) || !ReadWhole(view.substr(3, 2), day) ||
        !ReadYear(view.substr(6), year))
        return false;
    // The month is checked before DaysIn is called; the || stops evaluation first, which keeps
    // DaysIn's index in range.
    if (month < 1 || month > 12 || day < 1 || day > DaysIn(month, year)) return false;

    // With Century off, a year written with four digits is cut to its last two before formatting,
    // for example "03/05/1999" becomes "03/05/99".
    if (american.size() == 10 && !Settings.Century) american.erase(6, 2);
    dateText = DateFromAmerican(american);
    return true;
}

// Example: "03/05/1999" gives "19990305"; "03/05/99" gets its century digits from the window and
// gives "19990305" when the window starts at 1955.
std::string DateToYmd(std::string_view dateText) {
    std::string american = DateToAmerican(dateText);
    if (american == AmericanBlank()) return std::string(8, ' ');
    std::string_view view = american;
    std::string_view yearPart = view.size() > 6 ? view.substr(6, 4) : std::string_view{};
    std::string out;
    if (yearPart.size() == 2) {
        out = CenturyDigits(yearPart);
    } else if (yearPart.size() < 4) {
        out.assign(4 - yearPart.size(), '0');
    }
    out.append(yearPart);
    // The month is taken from positions 0-1 and the day from 3-4; a text too short to reach them
    // gets blanks there instead.
    for (std::size_t i = 0; i < 2; ++i) out.push_back(i < view.size() ? view[i] : ' ');
    for (std::size_t i = 3; i < 5; ++i) out.push_back(i < view.size() ? view[i] : ' ');
    return out;
}

std::string DateFrom(int year, int month, int day) {
    // EngineStatus is cleared at the start, before the date is built and before any error is
    // reported.
    EngineStatus = 0;
    // Example: year 24 with the window at 1955 gives 2024. A negative year or one of 100 and above
    // is used as it is.
    bool smallYear = year >= 0 && year < 100;
    int fullYear = smallYear ? WindowYear(year) : year;

    char yearText[16];
    // Two digits are written only for a year given below 100 with Century off; a full year such as
    // 1999 keeps four digits even with Century off.
    if (smallYear && !Settings.Century)
        std::snprintf(yearText, sizeof yearText, "%02d", fullYear % 100);
    else
        std::snprintf(yearText, sizeof yearText, "%04d", fullYear);
    char monthText[16], dayText[16];
    // %2d right-aligns the number in a blank. The blanks become zeros in the date text below, but
    // the error message uses these texts unchanged, which gives " 2".
    std::snprintf(monthText, sizeof monthText, "%2d", month);
    std::snprintf(dayText, sizeof dayText, "%2d", day);

    std::string american;
    american.append(monthText).push_back('/');
    american.append(dayText).push_back('/');
    american.append(yearText);
    for (char& c : american)
        if (c == ' ') c = '0';
    // The text is built before the date is checked, so an impossible date is still returned after
    // its error is reported.
    std::string result = DateFromAmerican(american);

    // The month range is tested before DaysIn is called, and the && stops evaluation first, so
    // DaysIn never gets a month outside 1-12.
    bool valid = fullYear >= 0 && fullYear <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                 day <= DaysIn(month, fullYear);
    if (!valid) {
        std::string message = "[DateFrom(";
        message.append(yearText).append(",").append(monthText).append(",").append(dayText).append(")]");
        ReportError(220, message);
    }
    return result;
}

std::chrono::year_month_day TodayYmd() {
    if (g_testToday) return *g_testToday;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r converts to local time. tm_year counts from 1900 and tm_mon from 0, which is why
    // both are adjusted.
    localtime_r(&now, &local);
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{unsigned(local.tm_mon + 1)},
                                       std::chrono::day{unsigned(local.tm_mday)}};
}

void SetTodayForTesting(std::optional<std::chrono::year_month_day> today) {
    g_testToday = today;
}

std::string TodayDate() {
    std::chrono::year_month_day today = TodayYmd();
    int year = int(today.year());
    // With Century off only the last two digits are passed, so DateFrom places them by the window
    // and writes them with two digits, for example 2025 gives "25".
    return DateFrom(Settings.Century ? year : year % 100, int(unsigned(today.month())),
                    int(unsigned(today.day())));
}

// --- Parts and names -----------------------------------------------------------------------

int DateWeekday(std::string_view dateText) {
    std::string american = DateToAmerican(dateText);
    AmericanParts parts = SplitAmerican(american);
    int m = 0, d = 0, y = 0;
    // The year is read through ReadYear, so a two-digit year is placed by the window before the
    // weekday is computed.
    if (!ReadWhole(parts.month, m) || !ReadWhole(parts.day, d) || !ReadYear(parts.year, y)) return 0;
    // The day is only checked against 31, not against its month, so "02/31/2023" still gets a
    // weekday.
    if (m < 1 || m > 12 || d < 1 || d > 31) return 0;
    // Zeller's congruence, shifted so that 1 is Sunday.
    int k = y % 100;
    int j = y / 100;
    // January and February count as months 13 and 14 of the previous year. The year is split into
    // k (last two digits) and j (century), so a k of 0 borrows from the century.
    if (m < 3) {
        m += 12;
        if (k == 0) {
            k = 99;
            j -= 1;
        } else {
            k -= 1;
        }
    }
    // Division that rounds down, which C++'s / does not do for negatives; j becomes -1 for January
    // or February of year 0.
    auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    // Worked example, 01/01/2000: m 13, k 99, j 19, d 1 gives 1 + 36 + 99 + 24 + 4 - 38 = 126, and
    // 126 % 7 = 0, which is Saturday and is returned as 7.
    int h = (d + (26 * (m + 1)) / 10 + k + k / 4 + floorDiv(j, 4) - 2 * j) % 7;
    // In C++ % can give a negative remainder when j is negative; adding 7 brings h back into 0-6.
    if (h < 0) h += 7;
    return h == 0 ? 7 : h;
}

std::string WeekdayName(std::string_view dateText) {
    int weekday = DateWeekday(dateText);
    // Ten blanks, the widest name width, for any date that DateWeekday cannot read.
    if (weekday == 0) return std::string(10, ' ');
    switch (Info(Settings.DateFormat).language) {
        case Language::English: return Padded(kWeekdaysEnglish[weekday - 1], 9);
        case Language::Italian: return Padded(kWeekdaysItalian[weekday - 1], 9);
        // German names are padded to 10 because "Donnerstag" has ten letters; the English and
        // Italian names fit in 9.
        case Language::German: return Padded(kWeekdaysGerman[weekday - 1], 10);
    }
    return std::string(10, ' ');
}

std::string MonthName(std::string_view dateText) {
    int month = DateMonth(dateText);
    if (month < 1 || month > 12) return std::string(9, ' ');
    switch (Info(Settings.DateFormat).language) {
        case Language::English: return Padded(kMonthsEnglish[month - 1], 9);
        case Language::Italian: return Padded(kMonthsItalian[month - 1], 9);
        case Language::German: return Padded(kMonthsGerman[month - 1], 9);
    }
    return std::string(9, ' ');
}

// The number is read as written: the year is not placed by the window, so DateYear of a two-digit
// year gives 0-99.
int DateMonth(std::string_view dateText) {
    std::string american = DateToAmerican(dateText);
    int value = 0;
    return ReadWhole(SplitAmerican(american).month, value) ? value : 0;
}

int DateDay(std::string_view dateText) {
    std::string american = DateToAmerican(dateText);
    int value = 0;
    return ReadWhole(SplitAmerican(american).day, value) ? value : 0;
}

int DateYear(std::string_view dateText) {
    std::string american = DateToAmerican(dateText);
    int value = 0;
    return ReadWhole(SplitAmerican(american).year, value) ? value : 0;
}

int DaysInMonth(std::string_view dateText) {
    std::string american = DateToAmerican(dateText);
    AmericanParts parts = SplitAmerican(american);
    int month = 0, year = 0;
    if (!ReadWhole(parts.month, month) || month < 1 || month > 12) return 0;
    // An unreadable year falls back to year 1, which is not a leap year, so February then gives
    // 28.
    if (!ReadYear(parts.year, year)) year = 1;  // not a leap year
    return DaysIn(month, year);
}

// --- Stored form -------------------------------------------------------------------------------

std::string YmdToDate(std::string_view ymd) {
    // All eight characters must be present and none may be a blank or control byte; otherwise the
    // blank date of the current format is returned.
    bool filled = ymd.size() >= 8;
    for (std::size_t i = 0; filled && i < 8; ++i) filled = !IsTrimmed(ymd[i]);
    if (!filled) return BlankDate(Settings.DateFormat);
    // With Century off only the last two year digits are shown, for example "19990305" gives "99".
    std::string_view year = Settings.Century ? ymd.substr(0, 4) : ymd.substr(2, 2);
    return Join(Info(Settings.DateFormat), ymd.substr(4, 2), ymd.substr(6, 2), year);
}

std::string DateToStored(std::string_view dateText) {
    std::string_view given = Trim(CutAtNul(dateText)).substr(0, kMaxDateText);
    std::string normalised(given);
    // A blank date passes validation; DateToYmd then returns 8 blanks for it, because its American
    // form equals AmericanBlank.
    if (!DateValid(normalised)) return std::string(8, ' ');
    // Read the year from the text as given: with Century off, validation shortens a four-digit
    // year, and the window would then move a year outside it into another century.
    return DateToYmd(given);
}

}  // namespace zelko::engine
