// The engine's key-expression language: compiles an xBase expression text once into a compact
// postfix program and evaluates it, as often as needed, against the current record. Index
// keys, FOR conditions and filters are written in it ("Str(person, 3) + date", "Upper(name)").
//
// Compiling and evaluating share module-wide state: one compilation or evaluation at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace zelko::engine {

struct TCompiledExpr;

// Releases a compiled expression; when it is the current key expression that is cleared too.
struct TCompiledExprDeleter {
    void operator()(TCompiledExpr* expr) const noexcept;
};
using TExprPtr = std::unique_ptr<TCompiledExpr, TCompiledExprDeleter>;

// Compiles text (its first 255 characters, up to a zero byte) against the work areas open now:
// a name without alias is a field of the current area (unless "(" follows it), ALIAS->NAME a
// field of that area. First clears an EngineStatus left at 350-363 by an earlier expression.
// On failure reports 351 (syntax error, type mismatch, parser stack overflow) or 217 (memory)
// and returns null.
TExprPtr AssignExpr(std::string_view text);

// Runs the program against the current record (a field without alias is taken from whatever
// area is current now). The result stays valid until the next evaluation or the release of
// the same expression: for C and M a zero-terminated text (use EvaluatedLength for its length,
// zero bytes of a field count), for N and D a double (the blank date is 1e100), for L a 32-bit
// integer 0 or 1. A null expression gives null. Allocates nothing (memo texts aside).
const void* Evaluate(TCompiledExpr* expr);

// Typed forms of Evaluate for an expression of that result type.
std::string_view EvaluateText(TCompiledExpr* expr);
double EvaluateNumber(TCompiledExpr* expr);
bool EvaluateLogical(TCompiledExpr* expr);

// Byte count of the C or M text left by the last evaluation; 0 for other types.
std::size_t EvaluatedLength(const TCompiledExpr* expr);

// The engine's current key expression, which the index layer installs before building keys;
// EvaluateCurrent evaluates it (null when none is installed).
void SetCurrentKeyExpr(TCompiledExpr* expr);
TCompiledExpr* CurrentKeyExpr();
const void* EvaluateCurrent();

// Frees the expression and sets the reference to null.
void ReleaseExpr(TExprPtr& expr);

// The stored expression text.
const std::string& ExprText(const TCompiledExpr* expr);
// Result type 'C', 'N', 'L', 'D' or 'M'.
char ExprType(const TCompiledExpr* expr);
// Result length known at compile time: a C text's width when it is one field, alone or inside
// functions that keep its length (else 0: evaluate to learn it); D 8; L 1; M the pool size;
// N the width and decimals of its fields, or decimals + 11.
int ExprLength(const TCompiledExpr* expr);
// Decimals of an N result (0 for other types).
int ExprDecimals(const TCompiledExpr* expr);

// Validates a condition: 0 when it compiles with a logical result, 359 for an empty text
// (trailing blanks are trimmed), 362 for another result type, or the code of the compile
// failure. Failures are recorded without halting, and EngineStatus is 0 afterwards.
int CheckExpr(std::string_view text);

}  // namespace zelko::engine
