/*
 * Holds the table the lexer consults for every name that is not a field. Each entry gives a
 * function's code, working-pool bytes and argument range, or marks one of the five dotted words.
 * Spellings point at shared FunctionInfo constants, so an abbreviation and its full name give the
 * same pointer, and messages show the full name. FindFunction looks for an exact match and expects
 * the caller to upper-case the name first.
 */
#include "expr_functions.h"

#include <array>

namespace zelko::engine::expr {

namespace {

// Builds a function entry, whose word is always Function. minArgs and maxArgs bound the argument
// count: for example, STR accepts one to three arguments and SUBSTR exactly three.
constexpr FunctionInfo F(std::string_view name, Code code, int pool, int minArgs, int maxArgs) {
    return {name, Word::Function, code, pool, minArgs, maxArgs};
}
// Builds an entry for a dotted word, with code End and zero pool bytes and argument bounds,
// because the lexer turns these into their own token kinds.
constexpr FunctionInfo W(std::string_view name, Word word) { return {name, word, Code::End, 0, 0, 0}; }

// The pool bytes cover results that may be longer than the function's text operands.
constexpr FunctionInfo kAbs = F("ABS", Code::Abs, 0, 1, 1);
// A zero pool count reserves no extra working-pool bytes. The lexer adds a nonzero count, as for
// CDOW or STR, to the program's pool total once for each time the name occurs.
constexpr FunctionInfo kAsc = F("ASC", Code::Asc, 0, 1, 1);
constexpr FunctionInfo kAt = F("AT", Code::At, 0, 2, 2);
constexpr FunctionInfo kCdow = F("CDOW", Code::Cdow, 15, 1, 1);
constexpr FunctionInfo kChr = F("CHR", Code::Chr, 2, 1, 1);
constexpr FunctionInfo kCmonth = F("CMONTH", Code::Cmonth, 15, 1, 1);
constexpr FunctionInfo kCtod = F("CTOD", Code::Ctod, 0, 1, 1);
constexpr FunctionInfo kDate = F("DATE", Code::Date, 0, 0, 0);
constexpr FunctionInfo kDay = F("DAY", Code::Day, 0, 1, 1);
constexpr FunctionInfo kDeleted = F("DELETED", Code::Deleted, 0, 0, 0);
constexpr FunctionInfo kDow = F("DOW", Code::Dow, 0, 1, 1);
constexpr FunctionInfo kDtoc = F("DTOC", Code::Dtoc, 11, 1, 1);
constexpr FunctionInfo kDtos = F("DTOS", Code::Dtos, 9, 1, 1);
constexpr FunctionInfo kIif = F("IIF", Code::Iif, 256, 3, 3);
constexpr FunctionInfo kInt = F("INT", Code::Int, 0, 1, 1);
constexpr FunctionInfo kLeft = F("LEFT", Code::Left, 0, 2, 2);
constexpr FunctionInfo kLen = F("LEN", Code::Len, 0, 1, 1);
constexpr FunctionInfo kLower = F("LOWER", Code::Lower, 0, 1, 1);
constexpr FunctionInfo kLtrim = F("LTRIM", Code::Ltrim, 0, 1, 1);
constexpr FunctionInfo kMax = F("MAX", Code::Max, 0, 2, 2);
constexpr FunctionInfo kMin = F("MIN", Code::Min, 0, 2, 2);
constexpr FunctionInfo kMod = F("MOD", Code::Mod, 0, 2, 2);
constexpr FunctionInfo kMonth = F("MONTH", Code::Month, 0, 1, 1);
constexpr FunctionInfo kRecno = F("RECNO", Code::Recno, 0, 0, 0);
constexpr FunctionInfo kReplicate = F("REPLICATE", Code::Replicate, 256, 2, 2);
constexpr FunctionInfo kRight = F("RIGHT", Code::Right, 0, 2, 2);
constexpr FunctionInfo kRound = F("ROUND", Code::Round, 0, 2, 2);
constexpr FunctionInfo kRtrim = F("RTRIM", Code::Rtrim, 0, 1, 1);
constexpr FunctionInfo kSoundex = F("SOUNDEX", Code::Soundex, 15, 1, 1);
constexpr FunctionInfo kSpace = F("SPACE", Code::Space, 256, 1, 1);
constexpr FunctionInfo kStr = F("STR", Code::Str, 256, 1, 3);
constexpr FunctionInfo kStuff = F("STUFF", Code::Stuff, 0, 4, 4);
constexpr FunctionInfo kSubstr = F("SUBSTR", Code::Substr, 0, 3, 3);
// TRIM shares Code::Rtrim with RTRIM, so both compile to the same operation, but it keeps its own
// name for messages.
constexpr FunctionInfo kTrim = F("TRIM", Code::Rtrim, 0, 1, 1);
constexpr FunctionInfo kUpper = F("UPPER", Code::Upper, 0, 1, 1);
constexpr FunctionInfo kVal = F("VAL", Code::Val, 0, 1, 1);
constexpr FunctionInfo kYear = F("YEAR", Code::Year, 0, 1, 1);
// The dotted words are looked up like functions because the lexer treats '.' as a name character,
// so ".T." arrives here as one name.
constexpr FunctionInfo kTrue = W(".T.", Word::True);
constexpr FunctionInfo kFalse = W(".F.", Word::False);
constexpr FunctionInfo kNot = W(".NOT.", Word::Not);
constexpr FunctionInfo kAnd = W(".AND.", Word::And);
constexpr FunctionInfo kOr = W(".OR.", Word::Or);

// Pairs one accepted spelling with a shared description, so several spellings can point at the
// same FunctionInfo.
struct Entry {
    std::string_view spelling;
    const FunctionInfo* info;
};

// Each name longer than four letters is also listed under every prefix of four or more letters:
// for example, DELE, DELET and DELETE for DELETED. Shorter prefixes such as DEL are unknown. The
// spellings are distinct, so entry order does not affect lookup.
constexpr std::array kEntries = {
    Entry{"ABS", &kAbs},           Entry{"ASC", &kAsc},
    Entry{"AT", &kAt},             Entry{"CDOW", &kCdow},
    Entry{"CHR", &kChr},           Entry{"CMONTH", &kCmonth},
    Entry{"CMON", &kCmonth},       Entry{"CMONT", &kCmonth},
    Entry{"CTOD", &kCtod},         Entry{"DATE", &kDate},
    Entry{"DAY", &kDay},           Entry{"DELETED", &kDeleted},
    Entry{"DELE", &kDeleted},      Entry{"DELET", &kDeleted},
    Entry{"DELETE", &kDeleted},    Entry{"DOW", &kDow},
    Entry{"DTOC", &kDtoc},         Entry{"DTOS", &kDtos},
    Entry{"IIF", &kIif},           Entry{"INT", &kInt},
    Entry{"LEFT", &kLeft},         Entry{"LEN", &kLen},
    Entry{"LOWER", &kLower},       Entry{"LOWE", &kLower},
    Entry{"LTRIM", &kLtrim},       Entry{"LTRI", &kLtrim},
    Entry{"MAX", &kMax},           Entry{"MIN", &kMin},
    Entry{"MOD", &kMod},           Entry{"MONTH", &kMonth},
    Entry{"MONT", &kMonth},        Entry{"RECNO", &kRecno},
    Entry{"RECN", &kRecno},        Entry{"REPLICATE", &kReplicate},
    Entry{"REPL", &kReplicate},    Entry{"REPLI", &kReplicate},
    Entry{"REPLIC", &kReplicate},  Entry{"REPLICA", &kReplicate},
    Entry{"REPLICAT", &kReplicate}, Entry{"RIGHT", &kRight},
    Entry{"RIGH", &kRight},        Entry{"ROUND", &kRound},
    Entry{"ROUN", &kRound},        Entry{"RTRIM", &kRtrim},
    Entry{"RTRI", &kRtrim},        Entry{"SOUNDEX", &kSoundex},
    Entry{"SOUN", &kSoundex},      Entry{"SOUND", &kSoundex},
    Entry{"SOUNDE", &kSoundex},    Entry{"SPACE", &kSpace},
    Entry{"SPAC", &kSpace},        Entry{"STR", &kStr},
    Entry{"STUFF", &kStuff},       Entry{"STUF", &kStuff},
    Entry{"SUBSTR", &kSubstr},     Entry{"SUBS", &kSubstr},
    Entry{"SUBST", &kSubstr},      Entry{"TRIM", &kTrim},
    Entry{"UPPER", &kUpper},       Entry{"UPPE", &kUpper},
    Entry{"VAL", &kVal},           Entry{"YEAR", &kYear},
    Entry{".T.", &kTrue},          Entry{".F.", &kFalse},
    Entry{".NOT.", &kNot},         Entry{".AND.", &kAnd},
    Entry{".OR.", &kOr},
};

}  // namespace

// Compares whole strings. "SUBS" returns &kSubstr, while "subs" and "SUB" return nullptr.
const FunctionInfo* FindFunction(std::string_view upperName) {
    for (const Entry& e : kEntries) {
        if (e.spelling == upperName) return e.info;
    }
    return nullptr;
}

}  // namespace zelko::engine::expr
