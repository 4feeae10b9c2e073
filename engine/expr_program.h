// The compiled form of a key expression: a postfix program of fixed-size instructions, the
// literal bytes it refers to, and the working pool and work stack that every evaluation
// reuses. Shared by the compiler, the evaluator and TzParser; callers use TzParser.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelko::engine {

namespace expr {

// Every operator and function is resolved to one code at compile time, by its operand types,
// so evaluation never looks at types.
enum class Code : std::uint8_t {
    // Operands
    PushNumber,   // number or date constant
    PushText,     // literal: a = offset, b = length in the literal bytes
    PushLogical,  // a = 0 or 1
    FieldC,       // a = field number, area = work area (0 = current), b = compiled length
    FieldN,
    FieldD,
    FieldL,
    FieldM,
    // Operators
    Add,       // N+N, D+N, N+D
    Sub,       // N-N, D-N, D-D
    Concat,    // C+C
    TrimConcat,  // C-C
    Mul,
    Div,
    Pow,
    EqNum,  // N=N, D=D
    EqLog,
    Begins,  // C=C
    Exact,   // C==C
    Contains,  // C$C
    NeNum,
    NeLog,
    NeText,
    LtNum,
    GtNum,
    LeNum,
    GeNum,
    LtText,
    GtText,
    LeText,
    GeText,
    And,
    Or,
    Not,
    Negate,
    // Functions
    Abs,
    Asc,
    At,
    Cdow,
    Chr,
    Cmonth,
    Ctod,
    Date,
    Day,
    Deleted,
    Dow,
    Dtoc,
    Dtos,
    Iif,
    Int,
    Left,
    Len,
    Lower,
    Ltrim,
    Max,
    Min,
    Mod,
    Month,
    Recno,
    Replicate,
    Right,
    Round,
    Rtrim,
    Soundex,
    Space,
    Str,  // argc 1-3
    Stuff,
    Substr,
    Upper,
    Val,
    Year,
    End,
};

struct Instr {
    Code code = Code::End;
    std::uint8_t argc = 0;
    std::uint8_t area = 0;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    double number = 0;

    friend bool operator==(const Instr&, const Instr&) = default;
};

// One work-stack entry. The value type of every entry is known from the program, so an entry
// holds only the value: a number or date, a logical, or a text in the pool.
struct Value {
    double number = 0;
    std::int32_t logical = 0;
    std::uint16_t offset = 0;  // text: start in the pool
    std::uint16_t length = 0;  // text: byte count (the text is also followed by a zero byte)
};

// The blank (empty) date.
constexpr double kBlankDate = 1e100;
// Longest text an operand or an intermediate result may have.
constexpr std::size_t kMaxText = 255;
// Pool of an expression whose result is a memo.
constexpr std::size_t kMemoPool = 256;

}  // namespace expr

// One compiled expression text, from AssignExpr to its release.
struct TCompiledExpr {
    std::string text;          // the expression text as compiled (at most 255 characters)
    char resultType = 'C';     // 'C', 'N', 'L', 'D' or 'M'
    std::uint16_t resultLength = 0;  // 0: known only after evaluation
    std::uint8_t decimals = 0;       // of an N result
    std::string literals;            // bytes of all string literals
    std::vector<expr::Instr> code;   // ends with Code::End
    std::vector<expr::Value> stack;  // sized for the deepest point of the program
    std::uint16_t poolSize = 0;
    std::vector<char> pool;          // poolSize + 1 bytes, so a terminating zero always fits
    std::uint32_t poolPos = 0;
    bool usesCurrentArea = false;    // fetches fields of the current work area
};

}  // namespace zelko::engine
