// Date texts: validation and normalisation in every format, the century window, the stored
// form in both directions, building dates, today's date, weekdays and names.
#include "engine/dates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/errors.h"
#include "engine/settings.h"

namespace zelko::engine {
namespace {

using std::chrono::year_month_day;
using F = TDateFormat;

// Names a format for SCOPED_TRACE messages; "?" covers any value outside the five enumerators.
const char* FormatName(F format) {
    switch (format) {
        case F::American: return "American";
        case F::ANSI: return "ANSI";
        case F::British: return "British";
        case F::Italian: return "Italian";
        case F::German: return "German";
    }
    return "?";
}

// The five formats, walked by the round trip at the end of StoredFormReadAndWrite.
constexpr F kAllFormats[] = {F::American, F::ANSI, F::British, F::Italian, F::German};

class DatesTest : public ::testing::Test {
protected:
    // Settings is global and the tests change it, so it is saved here and restored in TearDown.
    // Turning exceptions on makes an engine error throw EVovuzError, which
    // DateFromReportsImpossibleDates catches.
    void SetUp() override {
        ResetErrorState();
        SetRaiseExceptions(true);
        m_saved = Settings;
        Use(F::American, true);
        Settings.CenturyWindowStart = 1956;
        Settings.DecimalChar = '.';
    }
    void TearDown() override {
        Settings = m_saved;
        // Drops the date fixed by TodayComesFromTheSettableClock so that later tests do not see
        // it.
        SetTodayForTesting(std::nullopt);
        ResetErrorState();
    }
    // Switches both the format and the century setting; every test passes through here to pick one
    // of the ten combinations.
    static void Use(F format, bool century) {
        Settings.Century = century;
        SetDateFormat(format);
    }

private:
    TEngineSettings m_saved;
};

TEST_F(DatesTest, DateValidNormalisesOrRejects) {
    struct Case {
        F format;
        bool century;
        int windowStart;
        std::string input;
        bool valid;
        std::string expected;  // the text afterwards (unchanged when invalid)
    };
    // A valid text is rewritten with the format's own separator, two-digit day and month, and a
    // four-digit year, or a two-digit year with Century off. For example, British "1/2/26" with
    // the window at 1956 reads 26 as 2026 and becomes "01/02/2026". American with Century off
    // shortens "12/31/1999" to "12/31/99" but rejects the three-digit year in "1/2/999".
    const Case cases[] = {
        {F::British, true, 1956, "1/2/26", true, "01/02/2026"},
        {F::British, true, 1956, "29/02/2023", false, "29/02/2023"},
        {F::British, true, 1956, "29.02.2024", true, "29/02/2024"},
        {F::British, true, 1956, "31/04/2024", false, "31/04/2024"},
        {F::British, true, 1956, "30/02/2024", false, "30/02/2024"},
        {F::British, true, 1956, "31/06/2024", false, "31/06/2024"},
        {F::British, true, 1956, "31/07/2024", true, "31/07/2024"},
        {F::British, true, 1956, "0/1/2024", false, "0/1/2024"},
        {F::British, true, 1956, "32/1/2024", false, "32/1/2024"},
        {F::British, true, 1956, "1/13/2024", false, "1/13/2024"},
        {F::British, true, 1956, "1/0/2024", false, "1/0/2024"},
        {F::British, true, 1956, "ab/cd/2024", false, "ab/cd/2024"},
        {F::British, true, 1956, "+1/02/2024", false, "+1/02/2024"},
        {F::British, true, 1956, "1/2/3/4", false, "1/2/3/4"},
        {F::British, true, 1956, "1/2/999", true, "01/02/0999"},
        {F::British, true, 1956, " 1/ 2/2024  ", true, "01/02/2024"},
        {F::American, false, 1956, "12/31/1999", true, "12/31/99"},
        {F::American, false, 1956, "1/2/3", true, "01/02/03"},
        {F::American, false, 1956, "1/2/999", false, "1/2/999"},
        {F::American, true, 1956, "1-2-2024", true, "01/02/2024"},
        {F::American, true, 1956, "20240102", false, "20240102"},
        {F::ANSI, true, 1956, "26.2.1", true, "2026.02.01"},
        {F::ANSI, false, 1956, "2026/2/1", true, "26.02.01"},
        {F::Italian, true, 1956, "5-3-2024", true, "05-03-2024"},
        {F::Italian, true, 1956, "5.3.24", true, "05-03-2024"},
        {F::German, false, 1956, "5.3.2024", true, "05.03.24"},
        // The century window: 55 is 2055, 56 is 1956, 00 is 2000 when the window starts in 1956.
        {F::British, true, 1956, "1/1/55", true, "01/01/2055"},
        {F::British, true, 1956, "1/1/56", true, "01/01/1956"},
        {F::British, true, 1956, "1/1/00", true, "01/01/2000"},
        {F::British, true, 1956, "29/2/00", true, "29/02/2000"},
        // With the window starting in 1850, 00 is 1900, which is not a leap year.
        {F::British, true, 1850, "29/2/00", false, "29/2/00"},
        {F::British, false, 1850, "29/2/00", false, "29/2/00"},
        {F::British, false, 1956, "29/2/00", true, "29/02/00"},
        // Blank texts: separators only are the blank date; empty or blanks only are not valid.
        {F::American, true, 1956, "  .  .  ", true, "  /  /    "},
        {F::German, false, 1956, "  /  /  ", true, "  .  .  "},
        {F::ANSI, true, 1956, " - - ", true, "    .  .  "},
        {F::American, true, 1956, "", false, ""},
        {F::American, true, 1956, "        ", false, "        "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(FormatName(c.format)) + (c.century ? " century on, " : " century off, ") +
                     "window " + std::to_string(c.windowStart) + ": \"" + c.input + "\"");
        Use(c.format, c.century);
        Settings.CenturyWindowStart = c.windowStart;
        std::string text = c.input;
        // DateValid works on the text in place, so a rejected text must come back exactly as
        // given.
        EXPECT_EQ(DateValid(text), c.valid);
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(DatesTest, DateValidStopsAtNul) {
    Use(F::British, true);
    // The literal is 13 bytes with a NUL after the date. The ten characters before the NUL are
    // normalised and the rest is dropped.
    std::string text("1/2/2026\0junk", 13);
    EXPECT_TRUE(DateValid(text));
    EXPECT_EQ(text, "01/02/2026");
}

TEST_F(DatesTest, WindowYearPlacesTwoDigitYears) {
    const struct {
        int start, yy, year;
    } cases[] = {{1956, 55, 2055}, {1956, 56, 1956}, {1956, 0, 2000}, {1956, 99, 1999},
                 {2000, 0, 2000},  {2000, 99, 2099}, {1999, 98, 2098}, {1999, 99, 1999}};
    for (const auto& c : cases) {
        Settings.CenturyWindowStart = c.start;
        EXPECT_EQ(WindowYear(c.yy), c.year) << "start " << c.start << " yy " << c.yy;
    }
}

TEST_F(DatesTest, BlankDateAndPatternOfEveryFormat) {
    const struct {
        F format;
        bool century;
        const char* blank;
        const char* pattern;
        char separator;
    } cases[] = {
        {F::American, true, "  /  /    ", "MM/dd/yyyy", '/'}, {F::American, false, "  /  /  ", "MM/dd/yy", '/'},
        {F::ANSI, true, "    .  .  ", "yyyy.MM.dd", '.'},     {F::ANSI, false, "  .  .  ", "yy.MM.dd", '.'},
        {F::British, true, "  /  /    ", "dd/MM/yyyy", '/'},  {F::British, false, "  /  /  ", "dd/MM/yy", '/'},
        {F::Italian, true, "  -  -    ", "dd-MM-yyyy", '-'},  {F::Italian, false, "  -  -  ", "dd-MM-yy", '-'},
        {F::German, true, "  .  .    ", "dd.MM.yyyy", '.'},   {F::German, false, "  .  .  ", "dd.MM.yy", '.'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormatName(c.format));
        Use(c.format, c.century);
        EXPECT_EQ(BlankDate(c.format), c.blank);
        EXPECT_EQ(ShortDatePattern(), c.pattern);
        EXPECT_EQ(DateSeparator(), c.separator);
    }
}

TEST_F(DatesTest, InitDateSettingsReadsTheLocale) {
    const struct {
        const char* pattern;
        char dateSeparator;
        char decimal;
        int year;
        F format;
        bool century;
        const char* ownPattern;
    } cases[] = {
        {"M/d/yyyy", '/', '.', 2026, F::American, true, "MM/dd/yyyy"},
        {"dd.MM.yyyy", '.', ',', 2026, F::German, true, "dd.MM.yyyy"},
        {"d-M-yy", '-', ',', 2030, F::Italian, false, "dd-MM-yy"},
        {"dd/MM/yyyy", '/', '.', 2026, F::British, true, "dd/MM/yyyy"},
        {"D.M.YYYY", '.', ',', 2026, F::German, true, "dd.MM.yyyy"},
        {"yyyy-MM-dd", '-', '.', 2026, F::ANSI, true, "yyyy.MM.dd"},
        {"yy/MM/dd", '/', '.', 2026, F::ANSI, false, "yy.MM.dd"},
        {"MMM d, yyy", ' ', '.', 2026, F::American, false, "MM/dd/yy"},
        {"", '/', '.', 2026, F::American, false, "MM/dd/yy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        InitDateSettings(c.pattern, c.dateSeparator, c.decimal, c.year);
        EXPECT_EQ(Settings.DateFormat, c.format);
        EXPECT_EQ(Settings.Century, c.century);
        EXPECT_EQ(Settings.DecimalChar, c.decimal);
        EXPECT_EQ(Settings.CenturyWindowStart, c.year - 70);
        EXPECT_EQ(ShortDatePattern(), c.ownPattern);
    }
}

// DateToAmerican reorders the parts into month/day/year and pads day and month, but keeps the year
// as written: "01.02.2026" keeps 2026 with Century off. A text without a separator comes back
// unchanged, cut to ten characters, and separator-only texts become the American blank of the
// current width.
TEST_F(DatesTest, AmericanFormConversions) {
    const struct {
        F format;
        bool century;
        const char* text;
        const char* american;
    } cases[] = {
        {F::British, true, "31/12/1999", "12/31/1999"},
        {F::British, true, "1.2.26", "02/01/2026"},
        {F::ANSI, true, "2026-2-1", "02/01/2026"},
        {F::German, false, "01.02.2026", "02/01/2026"},  // the year stays as written
        {F::German, true, "01.02.026", "02/01/0026"},
        {F::American, true, "1/2-2026", "01/2-20/20"},  // "/" wins; the parts keep any "-"
        {F::American, true, "20260201", "20260201"},      // no separator: unchanged
        {F::American, true, "2026020112345", "2026020112"},
        {F::American, true, " / / ", "  /  /    "},
        {F::American, false, ". .", "  /  /  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(FormatName(c.format)) + " \"" + c.text + "\"");
        Use(c.format, c.century);
        EXPECT_EQ(DateToAmerican(c.text), c.american);
    }

    Use(F::ANSI, true);
    // DateFromAmerican goes the other way and places two-digit years through the window, so
    // "2/1/26" in ANSI with Century on is "2026.02.01".
    EXPECT_EQ(DateFromAmerican("2/1/26"), "2026.02.01");
    EXPECT_EQ(DateFromAmerican(" / / "), "    .  .  ");
    Use(F::Italian, false);
    EXPECT_EQ(DateFromAmerican("12/31/99"), "31-12-99");
}

// Reading a stored date, writing a date, and the way through both directions.
TEST_F(DatesTest, StoredFormReadAndWrite) {
    const struct {
        F format;
        bool century;
        std::string_view stored;
        const char* text;
    } reads[] = {
        {F::American, true, "20260201", "02/01/2026"}, {F::American, false, "20260201", "02/01/26"},
        {F::ANSI, true, "20260201", "2026.02.01"},     {F::ANSI, false, "20260201", "26.02.01"},
        {F::British, true, "20260201", "01/02/2026"},  {F::British, false, "19991231", "31/12/99"},
        {F::Italian, true, "20260201", "01-02-2026"},  {F::German, true, "20260201", "01.02.2026"},
        {F::German, false, "        ", "  .  .  "},    {F::ANSI, true, "2026 201", "    .  .  "},
        {F::American, true, "2026020", "  /  /    "},  {F::British, true, std::string_view("2026\0" "201", 8), "  /  /    "},
    };
    for (const auto& c : reads) {
        SCOPED_TRACE(std::string(FormatName(c.format)) + " " + std::string(c.stored));
        Use(c.format, c.century);
        EXPECT_EQ(YmdToDate(c.stored), c.text);
    }

    const struct {
        F format;
        bool century;
        const char* text;
        const char* stored;
    } writes[] = {
        {F::British, true, "1/2/26", "20260201"},      {F::British, false, "01/02/55", "20550201"},
        {F::British, false, "01/02/56", "19560201"},   {F::ANSI, true, "26.2.1", "20260201"},
        {F::American, true, "12/31/1999", "19991231"}, {F::German, false, "29.02.2024", "20240229"},
        {F::British, true, "31/04/2024", "        "},  {F::British, true, "not a date", "        "},
        {F::American, true, "", "        "},           {F::American, true, "        ", "        "},
        {F::American, true, "  /  /  ", "        "},   {F::American, false, "  -  -    ", "        "},
        {F::German, true, "  .  .    ", "        "},   {F::American, true, "  12/31/1999  ", "19991231"},
        // A four-digit year outside the window keeps its century, also with Century off.
        {F::American, false, "12/31/1940", "19401231"}, {F::American, false, "12/31/40", "20401231"},
        {F::American, false, "12/31/999", "        "},
    };
    for (const auto& c : writes) {
        SCOPED_TRACE(std::string(FormatName(c.format)) + " \"" + c.text + "\"");
        Use(c.format, c.century);
        EXPECT_EQ(DateToStored(c.text), c.stored);
    }

    // Every date the window can express comes back unchanged, in every format.
    for (F format : kAllFormats) {
        for (bool century : {true, false}) {
            SCOPED_TRACE(std::string(FormatName(format)) + (century ? " century on" : " century off"));
            Use(format, century);
            for (const char* ymd : {"19560101", "19991231", "20000229", "20240229", "20550630", "20261031"}) {
                std::string text = YmdToDate(ymd);
                EXPECT_EQ(DateToStored(text), ymd) << text;
                EXPECT_EQ(DateToYmd(text), ymd) << text;
            }
        }
    }
}

TEST_F(DatesTest, DateToYmdOfBlankAndShortYears) {
    Use(F::British, false);
    // With Century off a two-digit year goes through the window: 26 is 2026 and 56 is 1956.
    EXPECT_EQ(DateToYmd("  /  /  "), "        ");
    EXPECT_EQ(DateToYmd("01/02/26"), "20260201");
    EXPECT_EQ(DateToYmd("01/02/56"), "19560201");
    Use(F::ANSI, true);
    EXPECT_EQ(DateToYmd("26.2.1"), "20260201");
    EXPECT_EQ(DateToYmd("    .  .  "), "        ");
    // Whatever the text, the result has the width of the stored form.
    for (const char* text : {"", "abc", "1/2", "1/2/3/4", "////////////"})
        EXPECT_EQ(DateToYmd(text).size(), 8u) << text;
}

TEST_F(DatesTest, DateFromBuildsInTheCurrentFormat) {
    const struct {
        F format;
        bool century;
        int year, month, day;
        const char* text;
    } cases[] = {
        {F::American, true, 2026, 2, 1, "02/01/2026"}, {F::British, true, 26, 2, 1, "01/02/2026"},
        {F::British, true, 56, 12, 31, "31/12/1956"},  {F::ANSI, false, 26, 2, 1, "26.02.01"},
        {F::German, false, 2026, 2, 1, "01.02.2026"},  // a four-digit year is kept as given
        {F::Italian, true, 2024, 2, 29, "29-02-2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(FormatName(c.format)) + " " + c.text);
        Use(c.format, c.century);
        EXPECT_EQ(DateFrom(c.year, c.month, c.day), c.text);
        EXPECT_EQ(EngineStatus, 0);
    }
}

TEST_F(DatesTest, DateFromReportsImpossibleDates) {
    Use(F::British, true);
    const struct {
        int year, month, day;
        const char* message;
    } cases[] = {
        {2023, 2, 29, "[DateFrom(2023, 2,29)]"}, {2024, 13, 1, "[DateFrom(2024,13, 1)]"},
        {2024, 0, 5, "[DateFrom(2024, 0, 5)]"},  {2024, 4, 31, "[DateFrom(2024, 4,31)]"},
        {2024, 2, 30, "[DateFrom(2024, 2,30)]"}, {2024, 1, 0, "[DateFrom(2024, 1, 0)]"},
        {12345, 1, 1, "[DateFrom(12345, 1, 1)]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            DateFrom(c.year, c.month, c.day);
            ADD_FAILURE() << "no error reported";
        } catch (const EVovuzError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Error # 220 (Invalid parameter)\r\n") + c.message);
        }
        ResetErrorState();
        SetRaiseExceptions(true);
    }

    // With halt on error off the text is still built and the status tells the caller.
    HaltOffGuard guard;
    EXPECT_EQ(DateFrom(2023, 2, 29), "29/02/2023");
    EXPECT_EQ(EngineStatus, 220);
    EXPECT_EQ(DateFrom(2024, 2, 29), "29/02/2024");
    EXPECT_EQ(EngineStatus, 0);
}

TEST_F(DatesTest, TodayComesFromTheSettableClock) {
    // The fixed date takes the place of the clock for TodayDate and TodayYmd until TearDown clears
    // it.
    SetTodayForTesting(year_month_day{std::chrono::year{2026}, std::chrono::month{2}, std::chrono::day{1}});
    const struct {
        F format;
        bool century;
        const char* text;
    } cases[] = {{F::British, true, "01/02/2026"}, {F::British, false, "01/02/26"}, {F::ANSI, false, "26.02.01"},
                 {F::American, true, "02/01/2026"}};
    for (const auto& c : cases) {
        Use(c.format, c.century);
        EXPECT_EQ(TodayDate(), c.text);
    }
    EXPECT_EQ(TodayYmd(), year_month_day(std::chrono::year{2026}, std::chrono::month{2}, std::chrono::day{1}));
}

// Zeller's congruence against the calendar of the standard library, through both year widths.
TEST_F(DatesTest, DateWeekdayMatchesTheCalendar) {
    using namespace std::chrono;
    auto check = [](year_month_day ymd) {
        char stored[16];
        std::snprintf(stored, sizeof stored, "%04d%02u%02u", int(ymd.year()), unsigned(ymd.month()),
                      unsigned(ymd.day()));
        // c_encoding numbers Sunday 0 to Saturday 6, so adding 1 gives DateWeekday's Sunday 1 to
        // Saturday 7. For example, 1 January 2000, a Saturday, is 6 + 1 = 7. ASSERT_EQ inside the
        // lambda ends only that call, so the loops keep going.
        int expected = int(weekday(sys_days(ymd)).c_encoding()) + 1;
        ASSERT_EQ(DateWeekday(YmdToDate(stored)), expected) << stored;
    };
    // The 36,525 days from 1956 to 2055 are checked with both Century settings, so the two-digit
    // texts also pass through the window.
    for (bool century : {true, false}) {
        Use(F::British, century);
        // Every day that a two-digit year can name with the window at 1956.
        for (sys_days d = sys_days(1956y / January / 1); d <= sys_days(2055y / December / 31); d += days{1})
            check(year_month_day(d));
    }
    Use(F::American, true);
    // Four-digit years spread from 1600 to 2400 test the first and last day of every month,
    // outside the window and across several centuries.
    for (int y = 1600; y <= 2400; y += 7)
        for (unsigned m = 1; m <= 12; ++m) {
            check(year{y} / month{m} / day{1});
            check(year{y} / month{m} / last);
        }
}

TEST_F(DatesTest, WeekdayAndMonthNames) {
    const struct {
        F format;
        const char* date;  // 1 January 2000, a Saturday, in that format
        const char* weekday;
        const char* month;
    } cases[] = {
        {F::American, "01/01/2000", "Saturday ", "January  "}, {F::ANSI, "2000.01.01", "Saturday ", "January  "},
        {F::British, "01/01/2000", "Saturday ", "January  "},  {F::Italian, "01-01-2000", "Sabato   ", "Gennaio  "},
        {F::German, "01.01.2000", "Samstag   ", "Januar   "},
    };
    // Names are padded with spaces: English and Italian weekdays to 9 characters, German weekdays
    // to 10 and all months to 9. A blank date gives 10 spaces for the weekday, 9 for the month and
    // weekday 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(FormatName(c.format));
        Use(c.format, true);
        EXPECT_EQ(DateWeekday(c.date), 7);
        EXPECT_EQ(WeekdayName(c.date), c.weekday);
        EXPECT_EQ(MonthName(c.date), c.month);
        EXPECT_EQ(WeekdayName(BlankDate(c.format)), std::string(10, ' '));
        EXPECT_EQ(MonthName(BlankDate(c.format)), std::string(9, ' '));
        EXPECT_EQ(DateWeekday(BlankDate(c.format)), 0);
    }

    Use(F::German, true);
    EXPECT_EQ(WeekdayName("05.01.2000"), "Mittwoch  ");
    EXPECT_EQ(WeekdayName("06.01.2000"), "Donnerstag");
    EXPECT_EQ(MonthName("01.09.2000"), "September");
    // März is held in the OEM code page: the ä is byte 0x84.
    EXPECT_EQ(MonthName("15.03.2024"), "M\x84rz     ");
    Use(F::Italian, true);
    EXPECT_EQ(WeekdayName("05-01-2000"), "Mercoledi");
    EXPECT_EQ(MonthName("15-03-2024"), "Marzo    ");
    Use(F::American, true);
    EXPECT_EQ(WeekdayName("01/02/2000"), "Sunday   ");
    // The American text "13/02/2000" names month 13, so the month name is blank.
    EXPECT_EQ(MonthName("13/02/2000"), std::string(9, ' '));
}

TEST_F(DatesTest, PartsOfADate) {
    const struct {
        F format;
        bool century;
        const char* text;
        int month, day, year, daysInMonth;
    } cases[] = {
        {F::American, true, "02/29/2024", 2, 29, 2024, 29}, {F::British, true, "15/02/2023", 2, 15, 2023, 28},
        {F::British, false, "15/02/23", 2, 15, 23, 28},     {F::British, false, "15/02/00", 2, 15, 0, 29},
        {F::British, true, "1/2/1900", 2, 1, 1900, 28},     {F::ANSI, true, "2026.04.30", 4, 30, 2026, 30},
        {F::German, true, "xx.12.2026", 12, 0, 2026, 31},   {F::German, true, "01.12.abcd", 12, 1, 0, 31},
        {F::German, true, "  .  .    ", 0, 0, 0, 0},       {F::Italian, true, "1-13-2026", 13, 1, 2026, 0},
    };
    // Each part is read on its own: unparsable digits give 0 for that part only, so "xx.12.2026"
    // has day 0 but month 12. DateYear returns the year as written (23, 0), while "15/02/00" still
    // has 29 days in February and 1900 has 28. DaysInMonth is 0 for month 13 and for a blank date.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(FormatName(c.format)) + " \"" + c.text + "\"");
        Use(c.format, c.century);
        EXPECT_EQ(DateMonth(c.text), c.month);
        EXPECT_EQ(DateDay(c.text), c.day);
        EXPECT_EQ(DateYear(c.text), c.year);
        EXPECT_EQ(DaysInMonth(c.text), c.daysInMonth);
    }
}

}  // namespace
}  // namespace zelko::engine
