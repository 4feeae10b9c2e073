// The compiler of the expression language: reads a text against the work areas open now,
// checks the types of every operator and function, and produces the postfix program with its
// result type, length, decimals and working-pool size.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "expr_program.h"

namespace zelko::engine::expr {

struct CompileError {
    int code = 0;         // 351 syntax, type or parser-stack error; 217 memory
    std::string message;  // the report's message, ending with the operation in brackets
};

// Compiles text (cut at 255 characters or a zero byte). memoPool is the pool given to an
// expression of memo type. On failure returns nullptr and fills error; nothing is reported.
std::unique_ptr<TCompiledExpr> Compile(std::string_view text, std::size_t memoPool,
                                       CompileError& error);

// The part of a 351 message that shows where the error is: CR LF, up to 51 characters of the
// text ending at the error position (with "..." where the text is cut), CR LF.
std::string ErrorWindow(std::string_view text, int position);

}  // namespace zelko::engine::expr
