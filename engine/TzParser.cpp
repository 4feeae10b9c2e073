/*
 * Compiles expression text into programs held through TExprPtr, runs them, and reads the result as
 * text, number or logical. A null expression yields an empty or zero result. A file-scope pointer
 * marks one current key expression, and the deleter clears it when that expression is destroyed.
 * CheckExpr compiles a condition only to test that it is valid and logical. It returns the code
 * and leaves the status at 0.
 */
#include "TzParser.h"

#include "errors.h"
#include "expr_compiler.h"
#include "expr_eval.h"
#include "expr_program.h"

namespace zelko::engine {

namespace {

TCompiledExpr* g_currentKeyExpr = nullptr;

constexpr int kFirstExprCode = 350;
constexpr int kLastExprCode = 363;
constexpr int kEmptyCondition = 359;
constexpr int kNotLogical = 362;

}  // namespace

void TCompiledExprDeleter::operator()(TCompiledExpr* expr) const noexcept {
    // Clearing the pointer before deleting means EvaluateCurrent never runs a freed expression; it
    // runs null instead and returns nullptr.
    if (expr == g_currentKeyExpr) g_currentKeyExpr = nullptr;
    delete expr;
}

TExprPtr AssignExpr(std::string_view text) {
    // Only an earlier expression error (350 to 363) is cleared, so an unrelated pending status
    // survives a new compile.
    if (EngineStatus >= kFirstExprCode && EngineStatus <= kLastExprCode) EngineStatus = 0;
    expr::CompileError error;
    std::unique_ptr<TCompiledExpr> compiled = expr::Compile(text, expr::kMemoPool, error);
    if (!compiled) {
        ReportError(error.code, error.message);
        return nullptr;
    }
    // The program moves into TExprPtr so that destruction goes through the deleter above.
    return TExprPtr(compiled.release());
}

const void* Evaluate(TCompiledExpr* expr) { return expr ? expr::Run(*expr) : nullptr; }

std::string_view EvaluateText(TCompiledExpr* expr) {
    auto text = static_cast<const char*>(Evaluate(expr));
    // The length comes from the compiled expression rather than from a terminator.
    return text ? std::string_view(text, expr::ResultTextLength(*expr)) : std::string_view();
}

double EvaluateNumber(TCompiledExpr* expr) {
    auto number = static_cast<const double*>(Evaluate(expr));
    return number ? *number : 0;
}

bool EvaluateLogical(TCompiledExpr* expr) {
    auto logical = static_cast<const std::int32_t*>(Evaluate(expr));
    // A logical result is a 32-bit integer, and any nonzero value counts as true.
    return logical && *logical != 0;
}

std::size_t EvaluatedLength(const TCompiledExpr* expr) {
    return expr ? expr::ResultTextLength(*expr) : 0;
}

void SetCurrentKeyExpr(TCompiledExpr* expr) { g_currentKeyExpr = expr; }
TCompiledExpr* CurrentKeyExpr() { return g_currentKeyExpr; }
const void* EvaluateCurrent() { return Evaluate(g_currentKeyExpr); }

void ReleaseExpr(TExprPtr& expr) { expr.reset(); }

const std::string& ExprText(const TCompiledExpr* expr) {
    static const std::string kNone;
    return expr ? expr->text : kNone;
}

char ExprType(const TCompiledExpr* expr) { return expr ? expr->resultType : ' '; }
int ExprLength(const TCompiledExpr* expr) { return expr ? expr->resultLength : 0; }
int ExprDecimals(const TCompiledExpr* expr) { return expr ? expr->decimals : 0; }

int CheckExpr(std::string_view text) {
    // Trailing blanks are trimmed first. An empty or all-blank text such as "   " finds no
    // non-blank, so it returns 359 without compiling.
    std::size_t end = text.find_last_not_of(' ');
    if (end == std::string_view::npos) return kEmptyCondition;
    text = text.substr(0, end + 1);
    if (EngineStatus >= kFirstExprCode && EngineStatus <= kLastExprCode) EngineStatus = 0;
    int code = 0;
    {
        HaltOffGuard quiet;
        expr::CompileError error;
        std::unique_ptr<TCompiledExpr> compiled = expr::Compile(text, 0, error);
        if (!compiled) {
            ReportError(error.code, error.message);
            // The code is taken from the status that ReportError set, before the reset below
            // clears it.
            code = EngineStatus;
        } else {
            // A valid expression of any other result type, such as a number, gives 362.
            code = compiled->resultType == 'L' ? 0 : kNotLogical;
        }
    }
    // The status is reset on every path, so a check never leaves an error pending. The caller gets
    // the code only as the return value.
    EngineStatus = 0;
    return code;
}

}  // namespace zelko::engine
