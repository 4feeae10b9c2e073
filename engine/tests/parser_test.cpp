// Compiling key expressions without a table: result types, lengths and decimals, every error
// message with its position window, the parser's depth limit, and the condition check.
#include "engine/TzParser.h"

#include "engine/expr_program.h"
#include "engine_fixture.h"

namespace zelko::engine::test {
namespace {

// Fixture for compiling expressions with no table open. Its helpers build the exact error messages
// the engine reports.
class ParserTest : public EngineTest {
protected:
    // Compiles with halt on error off; returns the reported message ("" when it compiled).
    static std::string failure(std::string_view text) {
        // Halt on error is off only for this scope, so a failed compile returns null instead of
        // raising. The status is reset first, so a 351 is known to come from this compile.
        HaltOffGuard quiet;
        EngineStatus = 0;
        TExprPtr expr = AssignExpr(text);
        if (expr) return "";
        EXPECT_EQ(EngineStatus, 351) << text;
        return LastErrorMessage();
    }
    // The error window is the shown text between brackets, framed by CR LF pairs.
    static std::string window(std::string_view text) { return "\r\n[" + std::string(text) + "]\r\n"; }
    static std::string syntax(std::string_view text) {
        return "Error in expression : Syntax error" + window(text) + " [AssignExpr]";
    }
};

// A number with no field takes length 13 and 2 decimals, a date is 8 long and a logical is 1.
// Character results report length 0 until evaluated. Date plus number stays a date, while date
// minus date is a number.
TEST_F(ParserTest, ResultTypeLengthAndDecimals) {
    struct Case {
        const char* text;
        char type;
        int length;
        int decimals;
    } cases[] = {
        {"'abc'", 'C', 0, 0},      // a literal is not a field: length known after evaluation
        {"Str(5)", 'C', 0, 0},
        {"1", 'N', 13, 2},         // no field: default decimals + 11
        {"-(1 + 2) * 3", 'N', 13, 2},
        {".T.", 'L', 1, 0},
        {"1 < 2 .AND. 'a' $ 'abc'", 'L', 1, 0},
        {"Date()", 'D', 8, 0},
        {"Ctod('01/01/2026') + 1", 'D', 8, 0},
        {"Ctod('01/02/2026') - Ctod('01/01/2026')", 'N', 13, 2},
        {"Max(Date(), Date())", 'D', 8, 0},
        {"Iif(.T., 'a', 'b')", 'C', 0, 0},
    };
    for (const Case& c : cases) {
        TExprPtr expr = AssignExpr(c.text);
        ASSERT_TRUE(expr) << c.text;
        EXPECT_EQ(ExprType(expr.get()), c.type) << c.text;
        EXPECT_EQ(ExprLength(expr.get()), c.length) << c.text;
        EXPECT_EQ(ExprDecimals(expr.get()), c.decimals) << c.text;
        // ExprText gives back the source text exactly as written.
        EXPECT_EQ(ExprText(expr.get()), c.text);
    }
}

// Each of these fails with the same plain "Syntax error" message, which differs only in the
// window.
TEST_F(ParserTest, SyntaxErrors) {
    const char* texts[] = {
        "A.AND.B",           // a logical operator without blanks runs into the name
        ".T..AND..F.",
        "Substr('abc', 1)",  // argument counts are part of the grammar
        "Str(1, 2, 3, 4)",
        "Date(1)",
        "Upper()",
        "Upper",             // functions need "()"
        "'abc",              // unclosed literal
        "\"abc'",
        "1 +",
        "(1",
        "1)",
        "1 2",
        "",
        "   ",
        ".5",                // a number cannot start with a point
        "1 ! 2",
        "1 != 2",
        "1 => 2",
        "Nosuch(1)",
        "NOALIAS->X",        // no work area has that alias
        "Str(1,)",
        "Str(,1)",
        "1 + * 2",
        "'a' 'b'",
        "1.2.3",
    };
    for (const char* text : texts) EXPECT_EQ(failure(text), syntax(text)) << text;
}

// The name is the operator as written, except that # is reported as <>, ** and ^ share one name,
// and a unary sign is prefixed with "Unary".
TEST_F(ParserTest, TypeMismatchNamesTheOperator) {
    struct Case {
        const char* text;
        const char* name;
    } cases[] = {
        {"1 + 'a'", "+"},           {"Date() + Date()", "+"},   {"'a' - 1", "-"},
        {"1 - Date()", "-"},        {"'a' * 2", "*"},           {"1 / 'a'", "/"},
        {"'a' ^ 2", "** or ^"},     {"'a' ** 2", "** or ^"},    {"1 = 'a'", "="},
        {"Date() = 1", "="},        {"1 $ 2", "$"},             {"1 == 1", "=="},
        {".T. > .F.", ">"},         {"1 < 'a'", "<"},           {"1 <> 'a'", "<>"},
        {"1 # 'a'", "<>"},          {"1 <= 'a'", "<="},         {"1 >= 'a'", ">="},
        {"1 .OR. .T.", ".OR."},     {".T. .AND. 1", ".AND."},   {"-'a'", "Unary -"},
        {"-Date()", "Unary -"},     {"+'a'", "Unary +"},        {".NOT. 1", ".NOT."},
        {".NOT. 1 = 2", ".NOT."},   // .NOT. binds tighter than =
        {"1 = 2 < 3", "="},         // = is looser than <: 1 = (2 < 3)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failure(c.text), std::string("Error in expression : PARSER:Type mismatch in expression \"") +
                                       c.name + "\"" + window(c.text) + " [AssignExpr]")
            << c.text;
    }
}

// An abbreviated function is named in full: Subs as SUBSTR, Repl as REPLICATE, Cmon as CMONTH and
// Sound as SOUNDEX.
TEST_F(ParserTest, TypeMismatchNamesTheFunctionInFull) {
    struct Case {
        const char* text;
        const char* name;
    } cases[] = {
        {"Subs(1, 2, 3)", "SUBSTR"},      {"Iif(.T., 1, 2)", "IIF"},     {"Iif(1, 'a', 'b')", "IIF"},
        {"Max(1, Date())", "MAX"},        {"Min('a', 'b')", "MIN"},      {"Str('a')", "STR"},
        {"Str(1, 2, 'a')", "STR"},        {"Dtos('20260101')", "DTOS"},  {"Upper(1)", "UPPER"},
        {"Repl('a', 'b')", "REPLICATE"},  {"Cmon(1)", "CMONTH"},         {"Ctod(Date())", "CTOD"},
        {"Stuff('a', 1, 1, 2)", "STUFF"}, {"Val(1)", "VAL"},             {"Round(1, 'a')", "ROUND"},
        {"Sound(1)", "SOUNDEX"},          {"Year(1)", "YEAR"},           {"At(1, 'a')", "AT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failure(c.text), std::string("Error in expression : PARSER:Type mismatch in function \"") +
                                       c.name + "\"" + window(c.text) + " [AssignExpr]")
            << c.text;
    }
}

TEST_F(ParserTest, ErrorWindowShowsTheTextBeforeALateError) {
    // 28 sums and a text: the mismatch is found at the end, character 59.
    std::string late;
    // 28 copies of "1+" make 56 characters, and "'a'" brings the text to 59.
    for (int i = 0; i < 28; ++i) late += "1+";
    late += "'a'";
    // The window holds the 51 characters that end at the error, characters 9 through 59, which is
    // late.substr(8). The leading "..." marks the text cut off before them.
    EXPECT_EQ(failure(late), "Error in expression : PARSER:Type mismatch in expression \"+\"\r\n[..." +
                                 late.substr(8) + "]\r\n [AssignExpr]");

    // An early error in a long text shows its first 51 characters.
    std::string early = "1 ) " + std::string(60, '1');
    // The text is 64 characters long with its error at the third. The 13 characters past the
    // window are cut, as the trailing "..." shows.
    EXPECT_EQ(failure(early), "Error in expression : Syntax error\r\n[" + early.substr(0, 51) +
                                  "...]\r\n [AssignExpr]");
}

// With halt on error on, a failed compile raises EVovuzError. Its text puts "Error # 351
// (Undefined error)" and CR LF before the usual message.
TEST_F(ParserTest, ErrorsRaiseWhenTheEngineRaises) {
    try {
        AssignExpr("1 +");
        FAIL() << "no exception";
    } catch (const EVovuzError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Error # 351 (Undefined error)\r\nError in expression : Syntax error\r\n[1 +]\r\n [AssignExpr]");
    }
}

TEST_F(ParserTest, NestingIsBoundedByTheParserStack) {
    // 120 nested parentheses stay inside the parser stack, and the expression evaluates to 7.
    std::string parens = std::string(120, '(') + "7" + std::string(120, ')');
    TExprPtr deep = AssignExpr(parens);
    ASSERT_TRUE(deep);
    EXPECT_EQ(EvaluateNumber(deep.get()), 7);

    // The text is 161 characters. A 51-character window that ends at 151 starts at 101, so it
    // holds only signs, and "..." marks text cut off on both sides.
    std::string minus = std::string(160, '-') + "1";
    // Found on the 150th sign, with the next one read: the window ends at character 151.
    EXPECT_EQ(failure(minus), "Error in expression : Parser_stack_overflow\r\n[..." + std::string(51, '-') +
                                  "...]\r\n [AssignExpr]");
}

TEST_F(ParserTest, TextIsCutAt255Characters) {
    // "1" plus 254 blanks is exactly 255 characters. So "+ 'a'" is cut off, and what remains is
    // the number 1.
    std::string text = "1" + std::string(254, ' ') + "+ 'a'";
    TExprPtr expr = AssignExpr(text);
    ASSERT_TRUE(expr) << "the mismatch lies beyond the 255th character";
    EXPECT_EQ(ExprText(expr.get()), text.substr(0, 255));
    EXPECT_EQ(ExprType(expr.get()), 'N');

    // This is a 9-byte view with a zero byte at index 4. Compiling stops there, which leaves only
    // the literal 'ab'.
    TExprPtr zero = AssignExpr(std::string_view("'ab'\0 + 1", 9));
    ASSERT_TRUE(zero) << "a zero byte ends the text";
    EXPECT_EQ(EvaluateText(zero.get()), "ab");
}

// Each abbreviation must compile to the same code as its full name. Trim maps to Rtrim and Delete
// to Deleted.
TEST_F(ParserTest, AbbreviationsCompileToTheFullFunction) {
    struct Case {
        const char* full;
        const char* abbreviation;
    } cases[] = {
        {"Cmonth(Date())", "CMON(Date())"},          {"Cmonth(Date())", "cmont(Date())"},
        {"Deleted()", "Dele()"},                     {"Deleted()", "DELET()"},
        {"Deleted()", "Delete()"},                   {"Lower('a')", "Lowe('a')"},
        {"Ltrim(' a')", "Ltri(' a')"},               {"Month(Date())", "Mont(Date())"},
        {"Recno()", "Recn()"},                       {"Replicate('a', 2)", "Repl('a', 2)"},
        {"Replicate('a', 2)", "Repli('a', 2)"},      {"Replicate('a', 2)", "Replic('a', 2)"},
        {"Replicate('a', 2)", "Replica('a', 2)"},    {"Replicate('a', 2)", "Replicat('a', 2)"},
        {"Right('a', 1)", "Righ('a', 1)"},           {"Round(1, 1)", "Roun(1, 1)"},
        {"Rtrim('a ')", "Rtri('a ')"},               {"Rtrim('a ')", "Trim('a ')"},
        {"Soundex('a')", "Soun('a')"},               {"Soundex('a')", "Sound('a')"},
        {"Soundex('a')", "Sounde('a')"},             {"Space(1)", "Spac(1)"},
        {"Stuff('a', 1, 1, 'b')", "Stuf('a', 1, 1, 'b')"}, {"Substr('a', 1, 1)", "Subs('a', 1, 1)"},
        {"Substr('a', 1, 1)", "Subst('a', 1, 1)"},   {"Upper('a')", "Uppe('a')"},
    };
    for (const Case& c : cases) {
        TExprPtr full = AssignExpr(c.full), abbreviated = AssignExpr(c.abbreviation);
        ASSERT_TRUE(full && abbreviated) << c.abbreviation;
        EXPECT_EQ(full->code, abbreviated->code) << c.abbreviation;
    }
    // Substrin runs past the full name, and Up is shorter than any listed form, so both fail to
    // compile.
    EXPECT_NE(failure("Substrin('abc', 1, 1)"), "") << "only the listed abbreviations";
    EXPECT_NE(failure("Up('abc')"), "");
}

// CheckExpr returns 0 for a logical expression, 359 for empty or blank text, 362 when the result
// is not logical, and 351 when the text does not compile.
TEST_F(ParserTest, CheckValidatesConditions) {
    struct Case {
        const char* text;
        int code;
    } cases[] = {
        {"", 359},         {"    ", 359},      {"1 = 1", 0},  {"'a' $ 'abc' .OR. .F.  ", 0},
        {"1 + 1", 362},    {"'a'", 362},       {"Date()", 362}, {"1 +", 351},
        {"1 + 'a'", 351},
    };
    for (const Case& c : cases) {
        EngineStatus = 0;
        EXPECT_EQ(CheckExpr(c.text), c.code) << c.text;  // halt on error is on: nothing halts
        // The code is only returned, so the global status is left at 0.
        EXPECT_EQ(EngineStatus, 0) << c.text;
        EXPECT_TRUE(HaltOnError());
    }
}

TEST_F(ParserTest, CompilingClearsAnEarlierExpressionStatusOnly) {
    // A successful compile resets status 358 to 0 but leaves status 212 as it was.
    EngineStatus = 358;
    TExprPtr expr = AssignExpr("1");
    EXPECT_EQ(EngineStatus, 0);
    EngineStatus = 212;
    expr = AssignExpr("1");
    EXPECT_EQ(EngineStatus, 212);
}

TEST_F(ParserTest, CurrentKeyExpressionAndRelease) {
    // With no expression, Evaluate and EvaluateCurrent both give null.
    EXPECT_EQ(Evaluate(nullptr), nullptr);
    EXPECT_EQ(EvaluateCurrent(), nullptr);
    TExprPtr expr = AssignExpr("Str(42, 3)");
    SetCurrentKeyExpr(expr.get());
    auto key = static_cast<const char*>(EvaluateCurrent());
    ASSERT_NE(key, nullptr);
    // Str with width 3 pads 42 on the left with one blank.
    EXPECT_STREQ(key, " 42");
    // ReleaseExpr sets the caller's pointer itself to null.
    ReleaseExpr(expr);
    EXPECT_EQ(expr, nullptr);
    EXPECT_EQ(CurrentKeyExpr(), nullptr) << "releasing the current key expression uninstalls it";
    EXPECT_EQ(EvaluateCurrent(), nullptr);
}

}  // namespace
}  // namespace zelko::engine::test
