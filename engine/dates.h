// Date texts of the engine: the stored form YYYYMMDD and the display form in the current date
// format (Settings.DateFormat, Settings.Century), the century window that places two-digit
// years, today's date from a clock that tests can set, weekday and month names.
//
// Date texts passed in are in the current format unless said otherwise; at most their first
// 10 characters count and a NUL character ends them. Any of ".", "-" and "/" is accepted as the
// separator, whatever the format; the order of day, month and year is the current format's.
// None of these functions allocates for texts of date length.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "settings.h"

namespace zelko::engine {

// --- Settings --------------------------------------------------------------------------------

// Start-up from the platform's locale, before any table is opened: the century window starts
// 70 years before currentYear, DecimalChar is the decimal separator, Century is on when the
// upper-cased pattern holds "YYYY", and the format follows the pattern's first character
// ("d": Italian with "-", German with ".", else British; "y": ANSI; anything else: American).
void InitDateSettings(std::string_view shortDatePattern, char dateSeparator, char decimalSeparator,
                      int currentYear);

// Sets Settings.DateFormat. Date conversions above the engine follow ShortDatePattern() and
// DateSeparator(), which always describe the current format and Century.
void SetDateFormat(TDateFormat format);

// The short date pattern of the current format and Century: "MM/dd/yyyy", "yy.MM.dd", ...
std::string ShortDatePattern();
// The separator of the current format: '/', '.' or '-'.
char DateSeparator();

// The four-digit year that a two-digit year (0-99) stands for under the century window.
int WindowYear(int twoDigitYear);

// Leap year of the Gregorian calendar.
bool IsLeapYear(int year);

// --- Date texts ----------------------------------------------------------------------------

// The blank date text of the format under the current Century ("  /  /    ", "    .  .  ", ...).
std::string BlankDate(TDateFormat format);

// The American form MM/DD/YY or MM/DD/YYYY of a date text; a text without any separator is
// returned as it is (cut to 10 characters).
std::string DateToAmerican(std::string_view dateText);

// The date in the current format from its American form.
std::string DateFromAmerican(std::string_view american);

// Validates the text and, when valid, replaces it by the normalised date text of the current
// format (two-digit day and month, the year's width by Century; a blank date becomes the blank
// text). An empty text or one of blanks only is not valid. Invalid texts stay unchanged.
bool DateValid(std::string& dateText);

// YYYYMMDD (a two-digit year placed by the century window); 8 blanks for a blank date.
std::string DateToYmd(std::string_view dateText);

// Builds a date text in the current format. A year below 100 is placed by the century window
// and written with two digits when Century is off. Impossible dates (month outside 1-12, a day
// beyond its month, a year outside 0-9999) report code 220 with "[DateFrom(<year>,<mm>,<dd>)]",
// month and day right-aligned in two characters ("[DateFrom(2023, 2,29)]"); the text is still
// returned.
std::string DateFrom(int year, int month, int day);

// Today's local date in the current format.
std::string TodayDate();

// Today's local date as the clock gives it (the test date when one is set).
std::chrono::year_month_day TodayYmd();

// Makes "today" a fixed date for tests; nullopt goes back to the system clock.
void SetTodayForTesting(std::optional<std::chrono::year_month_day> today);

// --- Parts and names -----------------------------------------------------------------------

// 1 Sunday, 2 Monday ... 7 Saturday; 0 when the text holds no readable date.
int DateWeekday(std::string_view dateText);

// The weekday's name in the language of the current format, padded to its width (9, German 10);
// 10 blanks for a blank or unreadable date.
std::string WeekdayName(std::string_view dateText);

// The month's name in the language of the current format, padded to 9; 9 blanks for a blank or
// unreadable date. The German "März" is returned in the OEM code page (byte 0x84).
std::string MonthName(std::string_view dateText);

// Month, day and year as written in the text (a two-digit year stays two-digit under Century
// off); 0 when the part is not a number.
int DateMonth(std::string_view dateText);
int DateDay(std::string_view dateText);
int DateYear(std::string_view dateText);

// Days of the text's month (February by the leap year of its year, a two-digit year placed by
// the century window); 0 when the month is not readable.
int DaysInMonth(std::string_view dateText);

// --- Stored form -------------------------------------------------------------------------------

// The date field's 8 stored characters YYYYMMDD as a date text in the current format; the blank
// date text when they are not 8 non-blank characters.
std::string YmdToDate(std::string_view ymd);

// The 8 characters to store for a date text: YYYYMMDD, or 8 blanks for a blank or invalid date.
// A four-digit year is stored as written, also with Century off; a two-digit one is placed by
// the century window.
std::string DateToStored(std::string_view dateText);

}  // namespace zelko::engine
