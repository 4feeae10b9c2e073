// Tokens of the expression language. While reading, the lexer resolves names (fields of the
// current or an aliased work area, functions and the logical words), collects string
// literals, and keeps the counters that size the working pool and give a result's width and
// decimals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "expr_functions.h"

namespace zelko::engine::expr {

enum class Tok : std::uint8_t {
    End,
    Number,
    Text,
    True,
    False,
    Field,
    Function,
    Not,
    And,
    Or,
    Plus,
    Minus,
    Star,
    Slash,
    Power,
    Equal,
    Exact,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    NotEqual,
    Dollar,
    LeftParen,
    RightParen,
    Comma,
    Invalid,  // an unknown character or name, an unknown alias, an unclosed literal
};

struct Token {
    Tok kind = Tok::End;
    double number = 0;                 // Number
    std::uint32_t textOffset = 0;      // Text: in the literal bytes
    std::uint32_t textLength = 0;
    char fieldType = 0;                // Field: C D N L M (F reads as N)
    std::uint8_t area = 0;             // Field: work area of an alias, 0 = current
    std::uint16_t fieldNo = 0;         // Field: 1-based
    std::uint16_t fieldLength = 0;     // Field: as declared
    const FunctionInfo* function = nullptr;  // Function
};

// Starting value of the decimals counter; above 18 means "not set by any token".
constexpr int kUnsetDecimals = 19;
constexpr int kDefaultDecimals = 2;

struct LexCounters {
    std::uint32_t poolSize = 0;
    int width = 0;
    int decimals = kUnsetDecimals;
};

class Lexer {
public:
    // text: at most 255 characters, without zero bytes. literals receives the literal bytes.
    Lexer(std::string_view text, std::string& literals, LexCounters& counters);

    Token next();
    // Characters read so far, including the last token returned.
    int position() const { return int(m_pos); }

private:
    Token name();
    Token numberLiteral();
    Token textLiteral(char quote);
    char peekNonBlank(std::size_t from) const;

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::string& m_literals;
    LexCounters& m_counters;
};

}  // namespace zelko::engine::expr
