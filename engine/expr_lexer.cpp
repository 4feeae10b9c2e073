/*
 * Splits an expression into tokens, one for each call to next, skipping blanks and tabs. A text
 * literal's bytes are appended to the caller's literals string and referenced by offset and
 * length. Field names are resolved against the current work area, or against an aliased one
 * written as ALIAS->NAME. Other names go to FindFunction. As tokens are read, the shared counters
 * add up the pool bytes the program needs and record the latest operand's width and decimals.
 */
#include "expr_lexer.h"

#include "expr_values.h"
#include "workarea.h"

namespace zelko::engine::expr {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// A dot may start a name, which lets .T. and .AND. lex as names. It also means ".5" is read as a
// name, fails lookup and becomes Invalid.
bool StartsName(char c) { return IsLetter(c) || c == '_' || c == '.'; }
bool ContinuesName(char c) { return StartsName(c) || IsDigit(c); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// An alias is compared on its first ten upper-cased characters only.
constexpr std::size_t kAliasLength = 10;
constexpr int kLastAliasArea = 32;

}  // namespace

// Keeps references, so the literals string and the counters must outlive the lexer.
Lexer::Lexer(std::string_view text, std::string& literals, LexCounters& counters)
    : m_text(text), m_literals(literals), m_counters(counters) {}

char Lexer::peekNonBlank(std::size_t from) const {
    while (from < m_text.size() && (m_text[from] == ' ' || m_text[from] == '\t')) ++from;
    return from < m_text.size() ? m_text[from] : '\0';
}

Token Lexer::next() {
    while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t')) ++m_pos;
    Token token;
    if (m_pos >= m_text.size()) return token;
    char c = m_text[m_pos];
    if (c == '"' || c == '\'') return textLiteral(c);
    if (IsDigit(c)) return numberLiteral();
    if (StartsName(c)) return name();
    ++m_pos;
    // Consumes the next character only when it matches. For example, "<=" gives LessEqual, while
    // "< =" gives Less and then Equal.
    auto twoChar = [&](char second) {
        if (m_pos < m_text.size() && m_text[m_pos] == second) {
            ++m_pos;
            return true;
        }
        return false;
    };
    switch (c) {
        case '+': token.kind = Tok::Plus; break;
        case '-': token.kind = Tok::Minus; break;
        case '*': token.kind = twoChar('*') ? Tok::Power : Tok::Star; break;
        case '/': token.kind = Tok::Slash; break;
        case '^': token.kind = Tok::Power; break;
        case '=': token.kind = twoChar('=') ? Tok::Exact : Tok::Equal; break;
        case '<':
            token.kind = twoChar('=') ? Tok::LessEqual : twoChar('>') ? Tok::NotEqual : Tok::Less;
            break;
        case '>': token.kind = twoChar('=') ? Tok::GreaterEqual : Tok::Greater; break;
        case '#': token.kind = Tok::NotEqual; break;
        case '$': token.kind = Tok::Dollar; break;
        case '(': token.kind = Tok::LeftParen; break;
        case ')': token.kind = Tok::RightParen; break;
        case ',': token.kind = Tok::Comma; break;
        default: token.kind = Tok::Invalid; break;
    }
    return token;
}

// There is no escape: the literal ends at the next quote of the same kind. An unterminated literal
// consumes the rest of the text and yields Invalid.
Token Lexer::textLiteral(char quote) {
    Token token;
    std::size_t close = m_text.find(quote, m_pos + 1);
    if (close == std::string_view::npos) {
        m_pos = m_text.size();
        token.kind = Tok::Invalid;
        return token;
    }
    std::string_view bytes = m_text.substr(m_pos + 1, close - m_pos - 1);
    m_pos = close + 1;
    token.kind = Tok::Text;
    token.textOffset = std::uint32_t(m_literals.size());
    token.textLength = std::uint32_t(bytes.size());
    m_literals.append(bytes);
    // Adds the length plus one byte, so 'AB' adds 3. The bytes appended to m_literals carry no
    // terminator.
    m_counters.poolSize += std::uint32_t(bytes.size()) + 1;
    m_counters.width = 0;
    m_counters.decimals = kDefaultDecimals;
    return token;
}

Token Lexer::numberLiteral() {
    std::size_t start = m_pos;
    bool point = false;
    // Accepts at most one decimal point. "1.2.3" gives 1.2, and the following ".3" becomes an
    // Invalid name.
    while (m_pos < m_text.size()) {
        char c = m_text[m_pos];
        if (IsDigit(c)) {
            ++m_pos;
        } else if (c == '.' && !point) {
            point = true;
            ++m_pos;
        } else {
            break;
        }
    }
    // An exponent: the letter E and digits, no sign.
    if (m_pos < m_text.size() && (m_text[m_pos] == 'E' || m_text[m_pos] == 'e')) {
        ++m_pos;
        while (m_pos < m_text.size() && IsDigit(m_text[m_pos])) ++m_pos;
    }
    Token token;
    token.kind = Tok::Number;
    token.number = ReadNumber(m_text.substr(start, m_pos - start));
    m_counters.width = 0;
    m_counters.decimals = kDefaultDecimals;
    return token;
}

Token Lexer::name() {
    auto readName = [&] {
        std::string upper;
        while (m_pos < m_text.size() && ContinuesName(m_text[m_pos])) upper += Upper(m_text[m_pos++]);
        return upper;
    };
    Token token;
    std::string upper = readName();
    TWorkArea* area = CurrentArea();
    // The matching work area, searched from 1 to 32 with the first match taken, replaces the
    // lookup area, and its number goes in token.area. An unknown alias, or no name after the
    // arrow, consumes the rest of the text and yields Invalid.
    if (m_text.substr(m_pos, 2) == "->") {
        m_pos += 2;
        std::string alias = upper.substr(0, kAliasLength);
        area = nullptr;
        for (int n = 1; n <= kLastAliasArea && !area; ++n) {
            TWorkArea* candidate = AreaAt(n);
            if (candidate && candidate->alias == alias) {
                area = candidate;
                token.area = std::uint8_t(n);
            }
        }
        if (!area || m_pos >= m_text.size() || !StartsName(m_text[m_pos])) {
            m_pos = m_text.size();
            token.kind = Tok::Invalid;
            return token;
        }
        upper = readName();
    }
    // A name followed by "(" is a function even when a field has that name.
    if (area && peekNonBlank(m_pos) != '(') {
        for (std::size_t i = 0; i < area->fields.size(); ++i) {
            const TFieldDesc& field = area->fields[i];
            if (field.name != upper) continue;
            char type = field.type == 'F' ? 'N' : field.type;
            if (type != 'C' && type != 'D' && type != 'N' && type != 'L' && type != 'M') break;
            token.kind = Tok::Field;
            token.fieldType = type;
            token.fieldNo = std::uint16_t(i + 1);
            token.fieldLength = field.length;
            if (type == 'C') m_counters.poolSize += field.length + 1u;
            m_counters.width = field.length;
            if (type == 'N') {
                // A numeric field brings its own decimals only if nothing earlier has set them. In
                // "1+PRICE" the literal sets the default first, so PRICE keeps the default.
                m_counters.decimals =
                    m_counters.decimals == kUnsetDecimals ? field.decimals : kDefaultDecimals;
            }
            return token;
        }
    }
    // Drops any alias area number, so a non-field name after an alias becomes a plain function or
    // word token.
    token.area = 0;
    const FunctionInfo* function = FindFunction(upper);
    if (!function) {
        token.kind = Tok::Invalid;
        return token;
    }
    // Pool bytes are added for each occurrence, so IIF used twice adds 512.
    m_counters.poolSize += std::uint32_t(function->poolBytes);
    m_counters.width = 0;
    m_counters.decimals = kDefaultDecimals;
    switch (function->word) {
        case Word::Function:
            token.kind = Tok::Function;
            token.function = function;
            break;
        case Word::True: token.kind = Tok::True; break;
        case Word::False: token.kind = Tok::False; break;
        case Word::Not: token.kind = Tok::Not; break;
        case Word::And: token.kind = Tok::And; break;
        case Word::Or: token.kind = Tok::Or; break;
    }
    return token;
}

}  // namespace zelko::engine::expr
