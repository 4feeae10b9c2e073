// The evaluator: runs a compiled program against the current record and leaves the result in
// the compiled expression (the pool start for texts, the bottom work-stack entry otherwise).
#pragma once

#include <cstddef>

#include "expr_program.h"

namespace zelko::engine::expr {

// Runs the program; returns the result's address (a zero-terminated text for C and M, a double
// for N and D, a 32-bit integer for L). Allocates nothing except for memo texts.
const void* Run(TCompiledExpr& expr);

// Byte count of the text left by the last Run of a C or M expression (zero bytes of a field
// count too); 0 for other types.
std::size_t ResultTextLength(const TCompiledExpr& expr);

}  // namespace zelko::engine::expr
