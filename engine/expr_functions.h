// The names the expression language knows besides field names: the functions with their
// accepted abbreviations, argument counts and the working-pool bytes each use adds, and the
// words .T., .F., .NOT., .AND. and .OR.
#pragma once

#include <cstdint>
#include <string_view>

#include "expr_program.h"

namespace zelko::engine::expr {

enum class Word : std::uint8_t {
    Function,
    True,
    False,
    Not,
    And,
    Or,
};

struct FunctionInfo {
    std::string_view name;  // full name, as type-mismatch messages show it
    Word word;
    Code code;  // the function's code (End for the words)
    int poolBytes;
    int minArgs;
    int maxArgs;
};

// Looks up an upper-cased name, full or abbreviated, by exact equality; nullptr when unknown.
const FunctionInfo* FindFunction(std::string_view upperName);

}  // namespace zelko::engine::expr
