// Evaluating expressions on constants: every operator and function, precedence, the date
// functions in the date formats, division by zero and the 255-character limit of texts.
#include "engine/TzParser.h"

#include <cmath>

#include "engine/expr_program.h"
#include "engine_fixture.h"

namespace zelko::engine::test {
namespace {

class ExprEvalTest : public EngineTest {
protected:
    // A compile failure returns a marker that matches no expected text. The raw result must also
    // carry a zero byte right after the text, so C-string readers see the same length as
    // EvaluateText.
    static std::string text(std::string_view source) {
        TExprPtr expr = AssignExpr(source);
        if (!expr) return "<no compile>";
        EXPECT_EQ(ExprType(expr.get()), 'C') << source;
        auto raw = static_cast<const char*>(Evaluate(expr.get()));
        std::string value(EvaluateText(expr.get()));
        EXPECT_EQ(raw[value.size()], '\0') << "zero-terminated: " << source;
        return value;
    }
    // Dates evaluate to day numbers held as doubles, so date callers pass 'D'. NAN on a compile
    // failure never equals an expected value.
    static double number(std::string_view source, char type = 'N') {
        TExprPtr expr = AssignExpr(source);
        if (!expr) return NAN;
        EXPECT_EQ(ExprType(expr.get()), type) << source;
        return *static_cast<const double*>(Evaluate(expr.get()));
    }
    static bool logical(std::string_view source) {
        TExprPtr expr = AssignExpr(source);
        if (!expr) return false;
        EXPECT_EQ(ExprType(expr.get()), 'L') << source;
        // Logical results are int32 values. Anything other than 0 or 1 is flagged before it is
        // read as a bool.
        std::int32_t value = *static_cast<const std::int32_t*>(Evaluate(expr.get()));
        EXPECT_TRUE(value == 0 || value == 1);
        return value == 1;
    }
};

TEST_F(ExprEvalTest, TextResults) {
    // Str has a default width of 10 and rounds exact halves to the even neighbour. When the text
    // needs more room than the width, it gives that many asterisks. Str(1, 3, 2) needs "1.00",
    // four characters, so it gives "***". Str(-12, 2) needs three, so it gives "**". Width 0 gives
    // an empty text.
    struct Case {
        const char* source;
        std::string expected;
    } cases[] = {
        {"'abc' + \"def\"", "abcdef"},
        {"\"it's\" + 'say \"hi\"'", "it'ssay \"hi\""},  // the other quote may appear inside
        {"'a  ' - 'b'", "ab  "},                         // trailing blanks move to the end
        {"'ab  ' - 'cd'", "abcd  "},
        {"'   ' - 'x'", "x   "},                         // all blanks count as trailing
        {"'' - 'x'", "x"},
        {"'a' - 'b' + 'c'", "abc"},
        {"Str(5)", "         5"},
        {"Str(123456, 3)", "***"},
        {"Str(2.5, 5, 1)", "  2.5"},
        {"Str(-3.75, 6, 1)", "  -3.8"},
        {"Str(2.5)", "         2"},   // exact halves to the even neighbour
        {"Str(3.5)", "         4"},
        {"Str(-0.4)", "         0"},  // no "-0"
        {"Str(1.005, 6, 2)", "  1.00"},  // 1.005 is slightly below in binary
        {"Str(1, 3, 2)", "***"},
        {"Str(7, 0)", ""},
        {"Str(1e300)", "**********"},
        {"Str(12, 2)", "12"},
        {"Str(-12, 2)", "**"},
        {"Upper('abc xyz 1')", "ABC XYZ 1"},
        {"Upper('\xe9\xe0\xff\x9a\xdf\xf7')", "\xc9\xc0\x9f\x8a\xdf\xf7"},
        {"Lower('ABC \xc9\x8c\xd7')", "abc \xe9\x9c\xd7"},
        {"Substr('abcdef', 2, 3)", "bcd"},
        {"Substr('abc', 0, 2)", "ab"},   // a start below 1 counts as 1
        {"Substr('abc', -5, 1)", "a"},
        {"Substr('abc', 4, 1)", ""},     // past the end
        {"Substr('abc', 2, 10)", "bc"},  // count cut
        {"Substr('abc', 2, 0)", ""},
        {"Substr('abc', 2, -1)", ""},
        {"Substr('abc', 1.9, 1.9)", "a"},  // truncated toward zero
        {"Left('abc', 2)", "ab"},
        {"Left('abc', 5)", "abc"},
        {"Left('abc', -1)", ""},
        {"Right('abc', 2)", "bc"},
        {"Right('abc', 9)", "abc"},
        {"Right('abc', -2)", ""},
        {"Ltrim('  a ')", "a "},
        {"Rtrim('  a ')", "  a"},
        {"Trim(' a  ')", " a"},
        {"Ltrim('   ')", ""},
        {"Rtrim('')", ""},
        {"Replicate('ab', 3)", "ababab"},
        {"Replicate('ab', 0)", ""},
        {"Replicate('', 5)", ""},
        {"Space(3)", "   "},
        {"Space(-1)", ""},
        {"Stuff('abcdef', 2, 3, 'XY')", "aXYef"},
        {"Stuff('abc', 4, 0, 'd')", "abcd"},
        {"Stuff('abc', 9, 1, 'd')", "abcd"},
        {"Stuff('abc', 0, 1, 'X')", "Xbc"},
        {"Stuff('abc', 2, 9, '')", "a"},
        {"Stuff('abc', 2, -1, 'X')", "aXbc"},
        {"Chr(65) + Chr(321)", "AA"},  // codes taken modulo 256
        {"Iif(.T., 'yes', 'no')", "yes"},
        {"Iif(1 > 2, 'yes', 'no')", "no"},
        {"Iif('a' = 'a', '', 'long')", ""},
        {"Soundex('Robert')", "R163"},
        {"Soundex('Rupert')", "R163"},
        {"Soundex('Tymczak')", "T522"},
        {"Soundex('Pfister')", "P236"},
        {"Soundex('Ashcraft')", "A226"},  // a vowel, H or W lets a like consonant count again
        {"Soundex('lee')", "L000"},
        {"Soundex('a-b c')", "A120"},    // non-letters are skipped
        {"Soundex('')", "0000"},
        {"Soundex('1bc')", "1120"},
        {"Upper(Substr('  hello', 3, 3)) + Str(Len('ab'), 2)", "HEL 2"},
    };
    // Stuff treats a start below 1 as 1, appends when the start is past the end, and inserts
    // without removing when the count is negative. Soundex keeps the first character upper-cased
    // and pads with zeros to four. A leading digit stays as the first character.
    for (const Case& c : cases) EXPECT_EQ(text(c.source), c.expected) << c.source;
}

// "2 ^ 3 ^ 2" gives 64, so ^ also groups from the left: (2^3)^2 = 8^2. Right grouping would give
// 512.
TEST_F(ExprEvalTest, NumberResults) {
    struct Case {
        const char* source;
        double expected;
    } cases[] = {
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"10 - 4 - 3", 3},     // binary operators group from the left
        {"2 ^ 3 ^ 2", 64},
        {"2 ** 3", 8},
        {"-2 ^ 2", 4},         // prefix minus binds tighter than ^
        {"- - 2", 2},
        {"+3", 3},
        {"7 / 2", 3.5},
        {"4 ^ 0.5", 2},
        {"(-8) ^ (1 / 3)", 0},  // no real power: 0
        {"(-2) ^ 3", -8},
        {"0 ^ 0", 1},
        {"1.5E2", 150},
        {"1e3", 1000},
        {"12.", 12},
        {"Abs(-3)", 3},
        {"Int(-2.7)", -2},
        {"Int(2.7)", 2},
        {"Round(2.789, 2)", 2.78},   // the fraction is cut, not rounded
        {"Round(-2.789, 1)", -2.7},
        {"Round(2.78, 2)", 2.78},    // not 2.77 from the binary error of 2.78
        {"Round(1.15, 2)", 1.15},
        {"Round(2.5, 0)", 2},
        {"Round(2.5, -1)", 2},
        {"Round(2.123456789, 20)", 2.123456789},
        {"Mod(7, 3)", 1},
        {"Mod(-7, 3)", -1},          // the sign of the dividend
        {"Mod(7, -3)", 1},
        {"Mod(7.9, 3.9)", 1},        // both truncated first
        {"Mod(-9e18, -1)", 0},
        {"Max(1, 2)", 2},
        {"Min(1, 2)", 1},
        {"Len('abc')", 3},
        {"Len('')", 0},
        {"Asc('A')", 65},
        {"Asc('\xe9')", 233},
        {"Asc('')", 0},
        {"At('c', 'abcd')", 3},
        {"At('bc', 'abcbc')", 2},
        {"At('', 'abc')", 0},
        {"At('x', 'abc')", 0},
        {"Val('  -12.5e1  ')", -125},
        {"Val('+.5')", 0.5},
        {"Val('12abc')", 12},
        {"Val('1e')", 1},
        {"Val('abc')", 0},
        {"Val('')", 0},
        {"Val('-')", 0},
        {"Val('1e999')", INFINITY},
        {"Val('1e-999')", 0},
        {"Recno()", 0},
    };
    // Round cuts rather than rounds, and a negative digit count acts like 0: Round(2.5, -1) equals
    // Round(2.5, 0) = 2. Mod truncates both operands toward zero first, so 7.9 and 3.9 become 7
    // and 3, and 7 mod 3 = 1. Val reads a leading number after blanks and stops at the first
    // character that does not fit. An exponent with no digits is dropped. Overflow gives infinity
    // and underflow gives 0.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(number(c.source), c.expected) << c.source;
}

// For texts, = is true when the right text is non-empty and begins the left one, so '' = '' is
// false. $ needs a non-empty left text inside the right one.
TEST_F(ExprEvalTest, LogicalResults) {
    struct Case {
        const char* source;
        bool expected;
    } cases[] = {
        {"'abc' = 'ab'", true},    // the left text begins with the right one
        {"'ab' = 'abc'", false},
        {"'abc' = ''", false},
        {"'' = ''", false},
        {"'abc' == 'ab'", false},
        {"'abc' == 'abc'", true},
        {"'b' $ 'abc'", true},
        {"'' $ 'abc'", false},
        {"'abcd' $ 'abc'", false},
        {"'abc' <> 'ab'", true},   // exact for texts
        {"'abc' # 'abc'", false},
        {"'ab' < 'abc'", true},    // a proper prefix is smaller
        {"'abc' <= 'abc'", true},
        {"'\xe9' > 'z'", true},    // bytes compare unsigned
        {"'b' >= 'a'", true},
        {"1 < 2", true},
        {"2 <= 1", false},
        {"1 = 1.0", true},
        {"1 <> 1", false},
        {".T. .AND. .F.", false},
        {".T. .OR. .F.", true},
        {".NOT. .F.", true},
        {".not. .t.", false},
        {".T. = .T.", true},
        {".T. <> .F.", true},
        {".NOT. .T. = .F.", true},          // (.NOT. .T.) = .F.
        {".T. = 1 < 2", true},              // .T. = (1 < 2)
        {"1 = 1 .AND. 2 # 3 .OR. .F.", true},
        {".F. .AND. .F. .OR. .T.", true},   // .AND. binds tighter than .OR.
        {"'a' $ 'abc' = .T.", true},        // $ binds tighter than =
        {"Ctod('01/02/2026') > Ctod('01/01/2026')", true},
        {"Ctod('01/02/2026') = Ctod('1/2/2026')", true},
        {"Deleted()", false},
    };
    // From these cases, .NOT. binds tighter than =, and < and $ bind tighter than =. Leading zeros
    // in a date are optional: '1/2/2026' equals '01/02/2026'.
    for (const Case& c : cases) EXPECT_EQ(logical(c.source), c.expected) << c.source;
}

TEST_F(ExprEvalTest, DatesInTheAmericanFormat) {
    struct Case {
        const char* source;
        // A text that is no valid day, such as month 13 or February 29 of a non-leap year, becomes
        // the blank date. Two-digit years fall in a window from 1956, so 26 gives 2026 and 56
        // gives 1956. Arithmetic leaving 01/01/0001 to 12/31/9999 gives blank, and a blank plus 1
        // stays blank.
        std::string expected;
    } cases[] = {
        {"Dtos(Ctod('12/31/2026'))", "20261231"},
        {"Dtos(Ctod('13/01/2026'))", "        "},  // month 13: the blank date
        {"Dtos(Ctod('02/29/2023'))", "        "},
        {"Dtos(Ctod('02/29/2024'))", "20240229"},
        {"Dtos(Ctod(''))", "        "},
        {"Dtos(Ctod('  /  /    '))", "        "},
        {"Dtos(Ctod('12/31/2026 and more'))", "20261231"},  // the first 10 characters
        {"Dtoc(Ctod('1/2/26'))", "01/02/2026"},            // window start 1956
        {"Dtoc(Ctod('1/2/56'))", "01/02/1956"},
        {"Dtoc(Ctod('12/31/2026') + 1)", "01/01/2027"},
        {"Dtoc(1 + Ctod('02/28/2024'))", "02/29/2024"},
        {"Dtoc(Ctod('03/01/2024') - 1)", "02/29/2024"},
        {"Dtoc(Ctod(''))", "  /  /    "},
        {"Dtoc(Ctod('') + 1)", "  /  /    "},
        {"Dtoc(Date())", "12/12/2026"},
        {"Dtos(Ctod('12/31/9999') + 1)", "        "},  // past the last valid day
        {"Dtos(Ctod('01/01/0001'))", "00010101"},
        {"Dtos(Ctod('01/01/0001') - 1)", "        "},
        {"Dtos(Max(Ctod('01/02/2026'), Ctod('01/01/2026')))", "20260102"},
        {"Dtos(Min(Ctod('01/02/2026'), Ctod('01/01/2026')))", "20260101"},
        {"Cdow(Ctod('01/01/2000'))", "Saturday "},
        {"Cmonth(Ctod('02/01/2000'))", "February "},
        {"Cdow(Ctod(''))", "          "},
        {"Cmonth(Ctod(''))", "         "},
    };
    for (const Case& c : cases) EXPECT_EQ(text(c.source), c.expected) << c.source;

    // Dow counts Sunday as 1, so the Saturday 01/01/2000 gives 7 and the next day 1. Subtracting
    // dates gives days: February 2024 holds 29.
    struct NumberCase {
        const char* source;
        double expected;
    } numbers[] = {
        {"Day(Ctod('12/31/2026'))", 31},
        {"Month(Ctod('12/31/2026'))", 12},
        {"Year(Ctod('12/31/2026'))", 2026},
        {"Dow(Ctod('01/01/2000'))", 7},
        {"Dow(Ctod('01/02/2000'))", 1},
        {"Day(Ctod(''))", 0},
        {"Year(Ctod(''))", 0},
        {"Ctod('03/01/2024') - Ctod('02/01/2024')", 29},
        {"Ctod('') - Ctod('') ", 0},
    };
    for (const NumberCase& c : numbers) EXPECT_DOUBLE_EQ(number(c.source), c.expected) << c.source;

    // Day numbers: the day of the year plus the days of the earlier years plus 1721425.
    EXPECT_DOUBLE_EQ(number("Ctod('01/01/0001')", 'D'), 1721426);
    // For 01/01/2000, the 1999 earlier years hold 1999*365 + 484 leap days = 730119 days. Adding
    // day 1 and 1721425 gives 2451545.
    EXPECT_DOUBLE_EQ(number("Ctod('01/01/2000')", 'D'), 2451545);
    // For 12/31/9999: 9998*365 + 2424 leap days = 3651694 days. Adding day 365 and 1721425 gives
    // 5373484.
    EXPECT_DOUBLE_EQ(number("Ctod('12/31/9999')", 'D'), 5373484);
    // The blank date is the number 1e100, the same value an empty date field yields.
    EXPECT_DOUBLE_EQ(number("Ctod('')", 'D'), 1e100);
}

TEST_F(ExprEvalTest, DatesFollowTheFormatAndCentury) {
    // German order is day.month.year. Any separator is accepted on input, and the format's own
    // separator is used on output.
    Settings.DateFormat = TDateFormat::German;
    EXPECT_EQ(text("Dtoc(Ctod('31.12.2026'))"), "31.12.2026");
    EXPECT_EQ(text("Dtos(Ctod('1-2-2026'))"), "20260201") << "any separator, the format's order";
    EXPECT_EQ(text("Cdow(Ctod('01.01.2000'))"), "Samstag   ");
    EXPECT_EQ(text("Cmonth(Ctod('01.03.2000'))"), "M\x84rz     ");
    EXPECT_EQ(text("Dtoc(Ctod(''))"), "  .  .    ");

    Settings.DateFormat = TDateFormat::ANSI;
    // ANSI order is year.month.day, and the two-digit year 26 goes through the same window and
    // gives 2026.
    EXPECT_EQ(text("Dtoc(Ctod('26.2.1'))"), "2026.02.01");

    Settings.DateFormat = TDateFormat::American;
    // With the century off, Dtoc writes two-digit years but Ctod still accepts four.
    Settings.Century = false;
    EXPECT_EQ(text("Dtoc(Ctod('12/31/1999'))"), "12/31/99");
    EXPECT_DOUBLE_EQ(number("Year(Ctod('12/31/1999'))"), 99) << "the year as the text writes it";
    EXPECT_EQ(text("Dtos(Ctod('12/31/99'))"), "19991231");
    EXPECT_EQ(text("Dtos(Ctod('12/31/2001'))"), "20011231") << "four-digit years are accepted";
}

TEST_F(ExprEvalTest, DivisionByZeroReportsAndGoesOn) {
    SetHaltOnError(false);
    // With halt off, a division by zero sets status 358 and yields 1e250. Evaluation goes on, so
    // (1/0)*0 + 5 is 1e250*0 + 5 = 5. EngineStatus stays set until cleared by hand between cases.
    EXPECT_DOUBLE_EQ(number("1 / 0"), 1e250);
    EXPECT_EQ(EngineStatus, 358);
    EXPECT_EQ(LastErrorMessage(), "Error during evaluation: Divide by 0 [Evaluate/Engine]");
    EngineStatus = 0;
    EXPECT_DOUBLE_EQ(number("(1 / 0) * 0 + 5"), 5);
    EXPECT_EQ(EngineStatus, 358);
    EngineStatus = 0;
    // Mod by zero gives back the dividend.
    EXPECT_DOUBLE_EQ(number("Mod(7, 0)"), 7);
    EXPECT_EQ(EngineStatus, 358);

    SetHaltOnError(true);
    TExprPtr expr = AssignExpr("1 / 0");
    // With halt on and the fixture's exceptions raised, the same error throws.
    EXPECT_THROW(Evaluate(expr.get()), EVovuzError);
}

TEST_F(ExprEvalTest, TextsLongerThan255AreReportedAndCut) {
    SetHaltOnError(false);
    struct Case {
        const char* source;
        std::size_t length;
    } cases[] = {
        {"Replicate('abc', 100)", 255},
        {"Space(300)", 255},
        {"Space(200) + Space(200)", 255},
        {"Space(200) - Space(200)", 255},
        {"Stuff(Space(200), 1, 0, Space(200))", 255},
        {"Str(1, 300)", 255},
    };
    // Each result that would pass 255 characters is cut to 255 and sets status 354 with the pool
    // overflow message. The checks after the loop show that exactly 255 does not count as
    // overflow.
    for (const Case& c : cases) {
        EngineStatus = 0;
        EXPECT_EQ(text(c.source).size(), c.length) << c.source;
        EXPECT_EQ(EngineStatus, 354) << c.source;
        EXPECT_EQ(LastErrorMessage(), "Working pool overflow [PARSER/Allocate]");
    }
    EngineStatus = 0;
    EXPECT_EQ(text("Space(255)").size(), 255u);
    EXPECT_EQ(text("Space(100) + Space(155)").size(), 255u);
    EXPECT_EQ(EngineStatus, 0) << "255 characters fit";
}

TEST_F(ExprEvalTest, EvaluationReusesTheCompiledProgram) {
    TExprPtr expr = AssignExpr("Str(Len(Space(3)), 2) + Upper('x')");
    ASSERT_TRUE(expr);
    // Evaluate hands back the same address every time, so each call overwrites the previous
    // result. A caller must copy a result it needs to keep.
    const void* first = Evaluate(expr.get());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Evaluate(expr.get()), first) << "the result stays in the expression's pool";
        EXPECT_EQ(EvaluateText(expr.get()), " 3X");
    }
    // Str(3, 2) gives " 3", plus "X", for 3 characters.
    EXPECT_EQ(EvaluatedLength(expr.get()), 3u);
}

}  // namespace
}  // namespace zelko::engine::test
