/*
 * Compiles an expression text into a postfix program by recursive descent: Parser pulls tokens
 * from the Lexer, descends one precedence level per call of expression, and appends an Instr for
 * each operand and for each operator after its operands, so the code vector runs directly on a
 * stack. Every operator and function call is type-checked as soon as its operands are parsed, each
 * subexpression yielding one of the letters C, N, D, L or M. Parser errors are thrown as Failure
 * and turned into a 351 CompileError by Compile, which then sizes the result, the working pool and
 * the value stack from the program and the lexer's counters.
 */
#include "expr_compiler.h"

#include <algorithm>
#include <new>

#include "expr_lexer.h"

namespace zelko::engine::expr {

namespace {

// Depth of the parser's stack; deeper nesting is refused, so compiling needs bounded memory.
constexpr int kParserStackDepth = 150;
// Sizes handed to the allocator are 16-bit.
constexpr std::uint32_t kMaxPool = 65535;

// Thrown by the parser's fail with the lexer's position at that moment; Compile catches it and
// uses the position to place the error window.
struct Failure {
    std::string message;
    int position;
};

// Binding strength of a binary operator; 0 marks any other token and ends the operator loop in
// expression. In 1+2*3 the * at level 7 is taken inside the right operand of + at level 6, giving
// 1 2 3 Mul Add.
int Level(Tok kind) {
    switch (kind) {
        case Tok::Or: return 1;
        case Tok::And: return 2;
        case Tok::Equal: case Tok::NotEqual: return 3;
        case Tok::Exact: case Tok::Dollar: return 4;
        case Tok::Less: case Tok::Greater: case Tok::LessEqual: case Tok::GreaterEqual: return 5;
        case Tok::Plus: case Tok::Minus: return 6;
        case Tok::Star: case Tok::Slash: return 7;
        case Tok::Power: return 8;
        default: return 0;
    }
}

// Text used in type-mismatch messages; power has two spellings, so both are named.
const char* OperatorName(Tok kind) {
    switch (kind) {
        case Tok::Plus: return "+";
        case Tok::Minus: return "-";
        case Tok::Star: return "*";
        case Tok::Slash: return "/";
        case Tok::Power: return "** or ^";
        case Tok::Equal: return "=";
        case Tok::Dollar: return "$";
        case Tok::Exact: return "==";
        case Tok::Greater: return ">";
        case Tok::Less: return "<";
        case Tok::NotEqual: return "<>";
        case Tok::LessEqual: return "<=";
        case Tok::GreaterEqual: return ">=";
        case Tok::Or: return ".OR.";
        case Tok::And: return ".AND.";
        default: return "";
    }
}

// Dates count as numbers for arithmetic and comparisons, since the machine keeps a date on the
// stack as a day number.
bool Numeric(char t) { return t == 'N' || t == 'D'; }

// The code and result type of a binary operator on operand types l and r.
bool BinaryCode(Tok op, char l, char r, Code& code, char& type) {
    // Matches the exact operand pair, left type first, then right type.
    auto is = [&](char a, char b) { return l == a && r == b; };
    switch (op) {
        case Tok::Plus:
            // Each match sets code and type and yields true through the comma operator; a false
            // return means the types do not fit and the caller reports a mismatch.
            if (is('N', 'N')) return code = Code::Add, type = 'N', true;
            // A number added to a date, in either order, yields a date; in the Minus case below, a
            // date minus a date yields a number and a date minus a number yields a date.
            if (is('N', 'D') || is('D', 'N')) return code = Code::Add, type = 'D', true;
            if (is('C', 'C')) return code = Code::Concat, type = 'C', true;
            return false;
        case Tok::Minus:
            if (is('N', 'N') || is('D', 'D')) return code = Code::Sub, type = 'N', true;
            if (is('D', 'N')) return code = Code::Sub, type = 'D', true;
            // Text minus text selects TrimConcat, which moves the left operand's trailing blanks
            // behind the right operand.
            if (is('C', 'C')) return code = Code::TrimConcat, type = 'C', true;
            return false;
        case Tok::Star:
        case Tok::Slash:
        case Tok::Power:
            if (!is('N', 'N')) return false;
            code = op == Tok::Star ? Code::Mul : op == Tok::Slash ? Code::Div : Code::Pow;
            type = 'N';
            return true;
        case Tok::Equal:
        case Tok::NotEqual: {
            bool equal = op == Tok::Equal;
            type = 'L';
            if (l != r) return false;
            if (Numeric(l)) return code = equal ? Code::EqNum : Code::NeNum, true;
            if (l == 'L') return code = equal ? Code::EqLog : Code::NeLog, true;
            // Text = text compiles to Begins, a prefix test, whereas == compiles to Exact.
            if (l == 'C') return code = equal ? Code::Begins : Code::NeText, true;
            return false;
        }
        case Tok::Exact:
        case Tok::Dollar:
            type = 'L';
            code = op == Tok::Exact ? Code::Exact : Code::Contains;
            return is('C', 'C');
        case Tok::Less:
        case Tok::Greater:
        case Tok::LessEqual:
        case Tok::GreaterEqual: {
            type = 'L';
            if (l != r) return false;
            // Maps the four relations to 0..3 so one index picks the numeric or the text code from
            // the two tables below.
            int i = op == Tok::Less ? 0 : op == Tok::Greater ? 1 : op == Tok::LessEqual ? 2 : 3;
            static constexpr Code kNum[] = {Code::LtNum, Code::GtNum, Code::LeNum, Code::GeNum};
            static constexpr Code kText[] = {Code::LtText, Code::GtText, Code::LeText, Code::GeText};
            if (Numeric(l)) return code = kNum[i], true;
            if (l == 'C') return code = kText[i], true;
            return false;
        }
        case Tok::And:
        case Tok::Or:
            type = 'L';
            code = op == Tok::And ? Code::And : Code::Or;
            return is('L', 'L');
        default: return false;
    }
}

// The result type of a function on the argument types, or 0 when they do not fit.
char FunctionType(Code code, std::string_view args) {
    // True when every argument has type t, and also for an empty argument list.
    auto all = [&](char t) { return std::all_of(args.begin(), args.end(), [t](char a) { return a == t; }); };
    switch (code) {
        // args holds one type letter per argument in call order, so SUBSTR("abc", 2, 1) is checked
        // as "CNN" and yields 'C'.
        case Code::Abs: case Code::Int: return args == "N" ? 'N' : 0;
        case Code::Asc: case Code::Len: case Code::Val: return args == "C" ? 'N' : 0;
        case Code::At: return args == "CC" ? 'N' : 0;
        case Code::Cdow: case Code::Cmonth: case Code::Dtoc: case Code::Dtos:
            return args == "D" ? 'C' : 0;
        case Code::Chr: case Code::Space: return args == "N" ? 'C' : 0;
        case Code::Ctod: return args == "C" ? 'D' : 0;
        // DATE(), DELETED() and RECNO() accept any argument types; how many arguments they may
        // take is settled by the grammar's minimum and maximum counts.
        case Code::Date: return 'D';
        case Code::Deleted: return 'L';
        case Code::Recno: return 'N';
        case Code::Day: case Code::Dow: case Code::Month: case Code::Year:
            return args == "D" ? 'N' : 0;
        // Both branches of IIF must be text, and so is the result.
        case Code::Iif: return args == "LCC" ? 'C' : 0;
        case Code::Left: case Code::Right: case Code::Replicate: return args == "CN" ? 'C' : 0;
        case Code::Lower: case Code::Upper: case Code::Ltrim: case Code::Rtrim: case Code::Soundex:
            return args == "C" ? 'C' : 0;
        case Code::Max: case Code::Min: return args == "NN" ? 'N' : args == "DD" ? 'D' : 0;
        case Code::Mod: case Code::Round: return args == "NN" ? 'N' : 0;
        // Any number of numeric arguments passes here; the grammar's bounds limit the count.
        case Code::Str: return all('N') ? 'C' : 0;
        case Code::Stuff: return args == "CNNC" ? 'C' : 0;
        case Code::Substr: return args == "CNN" ? 'C' : 0;
        default: return 0;
    }
}

// Holds the current token one ahead of the parse and m_depth, an estimate of the nested stack
// entries, checked against kParserStackDepth on every enter.
class Parser {
public:
    Parser(std::string_view text, TCompiledExpr& out, LexCounters& counters)
        : m_text(text), m_out(out), m_lexer(text, out.literals, counters) {}

    // The first token must be read before descending; a token left over after a complete
    // expression, such as the second 2 in "1 2", is a syntax error.
    char parse() {
        advance();
        char type = expression(1);
        if (m_token.kind != Tok::End) syntaxError();
        // End marks where the machine stops; StackDepth counts it as neither push nor pop.
        emit(Instr{Code::End});
        return type;
    }

private:
    void advance() { m_token = m_lexer.next(); }

    void emit(const Instr& instr) { m_out.code.push_back(instr); }

    // Every enter is matched by a leave of the same total once its construct is parsed; on failure
    // the throw abandons the count together with the parser.
    void enter(int entries) {
        m_depth += entries;
        if (m_depth >= kParserStackDepth) fail("Parser_stack_overflow");
    }
    void leave(int entries) { m_depth -= entries; }

    // The throw unwinds the whole descent at once; Compile then discards the partly built program.
    [[noreturn]] void fail(std::string message) { throw Failure{std::move(message), m_lexer.position()}; }
    [[noreturn]] void syntaxError() { fail("Syntax error"); }
    [[noreturn]] void mismatch(std::string_view kind, std::string_view name) {
        fail("PARSER:Type mismatch in " + std::string(kind) + " \"" + std::string(name) + "\"");
    }

    // Binary operators of this precedence level and tighter; all group from the left.
    char expression(int level) {
        // Past the tightest level, power, the operands are unary expressions.
        if (level > 8) return unary();
        char left = expression(level + 1);
        // Repeating at the same level makes operators group from the left: 8-3-2 compiles to 8 3
        // Sub 2 Sub, which is (8-3)-2 = 3.
        while (Level(m_token.kind) == level) {
            Tok op = m_token.kind;
            advance();
            // The left operand's value stays on the stack while the right one is evaluated; the 2
            // counts it in the depth estimate.
            enter(2);
            char right = expression(level + 1);
            leave(2);
            Code code;
            char type;
            // Both operands are already emitted, so the operator's code follows them, which makes
            // the program postfix.
            if (!BinaryCode(op, left, right, code, type)) mismatch("expression", OperatorName(op));
            emit(Instr{code});
            // The result type becomes the left operand of the next operator at this level, so 1 +
            // 2 + "x" fails at the second + because its left side is N.
            left = type;
        }
        return left;
    }

    // Unary operators recurse, so - - 5 emits Negate twice and .NOT. .NOT. x emits Not twice.
    char unary() {
        Tok op = m_token.kind;
        if (op != Tok::Minus && op != Tok::Plus && op != Tok::Not) return primary();
        advance();
        enter(1);
        char type = unary();
        leave(1);
        if (op == Tok::Not) {
            if (type != 'L') mismatch("expression", ".NOT.");
            emit(Instr{Code::Not});
        } else if (type != 'N') {
            mismatch("expression", op == Tok::Minus ? "Unary -" : "Unary +");
        } else if (op == Tok::Minus) {
            emit(Instr{Code::Negate});
        }
        return type;
    }

    char primary() {
        // The token is copied before advance replaces m_token, because its payload is still needed
        // for the emitted instruction.
        Token token = m_token;
        switch (token.kind) {
            case Tok::Number:
                advance();
                emit(Instr{.code = Code::PushNumber, .number = token.number});
                return 'N';
            case Tok::Text:
                advance();
                // A text literal is emitted as its offset and length in the literal buffer the
                // lexer fills, not as the characters themselves.
                emit(Instr{.code = Code::PushText, .a = token.textOffset, .b = token.textLength});
                return 'C';
            case Tok::True:
            case Tok::False:
                advance();
                emit(Instr{.code = Code::PushLogical, .a = token.kind == Tok::True ? 1u : 0u});
                return 'L';
            case Tok::Field: {
                advance();
                // A field type not in this table keeps FieldC.
                static constexpr struct { char type; Code code; } kFetch[] = {
                    {'C', Code::FieldC}, {'N', Code::FieldN}, {'D', Code::FieldD},
                    {'L', Code::FieldL}, {'M', Code::FieldM}};
                Code code = Code::FieldC;
                for (const auto& f : kFetch) {
                    if (f.type == token.fieldType) code = f.code;
                }
                // Area 0 means the current work area; the flag lets the machine look that area up
                // once per run instead of once per field.
                if (token.area == 0) m_out.usesCurrentArea = true;
                // The field's compiled length travels in b and bounds how much text the machine
                // later takes from the record.
                emit(Instr{.code = code, .area = token.area, .a = token.fieldNo, .b = token.fieldLength});
                return token.fieldType;
            }
            // call advances past the function name itself.
            case Tok::Function: return call(*token.function);
            case Tok::LeftParen: {
                advance();
                enter(1);
                char type = expression(1);
                if (m_token.kind != Tok::RightParen) syntaxError();
                advance();
                leave(1);
                return type;
            }
            // syntaxError never returns, so no value is needed after it.
            default: syntaxError();
        }
    }

    // name ( arguments ): the argument count is part of the grammar, the types are checked
    // when the call is complete.
    char call(const FunctionInfo& function) {
        // After the name an opening parenthesis is required, even for a function with no
        // arguments.
        advance();
        if (m_token.kind != Tok::LeftParen) syntaxError();
        advance();
        enter(2);
        std::string types;
        if (m_token.kind != Tok::RightParen) {
            while (true) {
                // Checked before each argument is parsed, so one argument too many fails as soon
                // as it starts.
                if (int(types.size()) == function.maxArgs) syntaxError();
                types += expression(1);
                if (m_token.kind != Tok::Comma) break;
                advance();
                // Each further argument adds two more entries to the depth estimate.
                enter(2);
            }
        }
        // A missing closing parenthesis and too few arguments are both syntax errors.
        if (m_token.kind != Tok::RightParen || int(types.size()) < function.minArgs) syntaxError();
        advance();
        // Gives back what was entered: 2 for the call and 2 per argument after the first, so a
        // three-argument call enters and leaves 6.
        leave(2 + 2 * std::max(int(types.size()) - 1, 0));
        char type = FunctionType(function.code, types);
        if (!type) mismatch("function", function.name);
        // argc tells the machine how many operands the function pops, and StackDepth uses it for
        // the same count.
        emit(Instr{.code = function.code, .argc = std::uint8_t(types.size())});
        return type;
    }

    std::string_view m_text;
    TCompiledExpr& m_out;
    Lexer m_lexer;
    Token m_token;
    int m_depth = 0;
};

// Deepest point of the work stack while the program runs.
std::size_t StackDepth(const std::vector<Instr>& code) {
    // depth is the number of values on the stack after each instruction; deepest is the largest
    // seen so far.
    std::size_t depth = 0, deepest = 0;
    for (const Instr& instr : code) {
        switch (instr.code) {
            // Operands and the argument-free functions DATE, DELETED and RECNO each add one value.
            case Code::PushNumber: case Code::PushText: case Code::PushLogical:
            case Code::FieldC: case Code::FieldN: case Code::FieldD: case Code::FieldL:
            case Code::FieldM: case Code::Date: case Code::Deleted: case Code::Recno:
                ++depth;
                break;
            case Code::Not: case Code::Negate: case Code::End: break;
            case Code::Add: case Code::Sub: case Code::Concat: case Code::TrimConcat:
            case Code::Mul: case Code::Div: case Code::Pow: case Code::EqNum: case Code::EqLog:
            case Code::Begins: case Code::Exact: case Code::Contains: case Code::NeNum:
            case Code::NeLog: case Code::NeText: case Code::LtNum: case Code::GtNum:
            case Code::LeNum: case Code::GeNum: case Code::LtText: case Code::GtText:
            case Code::LeText: case Code::GeText: case Code::And: case Code::Or:
                --depth;
                break;
            // For example STR with 3 arguments turns depth 3 into 1.
            default:  // other functions: argc operands become one result
                depth = depth - instr.argc + 1;
                break;
        }
        // For 1+2*3 the program 1 2 3 Mul Add reaches depth 3 before the two operators bring it
        // back to 1, so the stack gets three slots.
        deepest = std::max(deepest, depth);
    }
    // At least one slot is kept because the result is always read from the first slot.
    return std::max<std::size_t>(deepest, 1);
}

// Sets the result length, and for numbers the decimals; only the C and N cases depend on the
// lexer's counters.
void SetResultSize(TCompiledExpr& expr, const LexCounters& counters, std::size_t memoPool) {
    switch (expr.resultType) {
        case 'C':
            // A fixed text length is given only when the pool holds exactly that width plus one
            // terminating byte; otherwise the length is left 0.
            expr.resultLength = counters.poolSize == std::uint32_t(counters.width) + 1
                                    ? std::uint16_t(counters.width) : 0;
            break;
        case 'D': expr.resultLength = 8; break;
        case 'L': expr.resultLength = 1; break;
        case 'M': expr.resultLength = std::uint16_t(memoPool); break;
        case 'N': {
            // A decimals count above 18 is replaced by the default.
            int decimals = counters.decimals > 18 ? kDefaultDecimals : counters.decimals;
            int width = counters.width < decimals + 2 ? 0 : counters.width;
            expr.decimals = std::uint8_t(decimals);
            // With 2 decimals a width of 10 is kept, while a width of 3 is below 2+2 and becomes
            // 0, which gives a length of 2 + 11 = 13.
            expr.resultLength = std::uint16_t(width ? width : decimals + 11);
            break;
        }
    }
}

}  // namespace

// The window ends at the error position: with position 80 it starts at 29 and shows characters 29
// to 79, with "..." at either end where text is left out; up to position 50 it starts at the
// beginning.
std::string ErrorWindow(std::string_view text, int position) {
    constexpr int kShown = 51;
    std::string window = "\r\n";
    std::size_t start = 0;
    if (position <= 50) {
        window += "[";
    } else {
        window += "[...";
        start = std::size_t(position - kShown);
    }
    // Clamping keeps substr within the text when the position lies past its end, where substr
    // would otherwise throw.
    start = std::min(start, text.size());
    std::string_view shown = text.substr(start, kShown);
    window.append(shown);
    // "...]" marks that characters after the shown part were left out.
    window += start + shown.size() < text.size() ? "...]" : "]";
    window += "\r\n";
    return window;
}

std::unique_ptr<TCompiledExpr> Compile(std::string_view text, std::size_t memoPool,
                                       CompileError& error) {
    // find returns npos when there is no zero byte, so the min then cuts at kMaxText alone.
    text = text.substr(0, std::min(text.find('\0'), kMaxText));
    try {
        auto expr = std::make_unique<TCompiledExpr>();
        // Parser and lexer work on this owned copy, so the caller's text need not outlive the
        // call.
        expr->text.assign(text);
        LexCounters counters;
        // counters is filled by the lexer as tokens are read and used after parsing to size the
        // pool and the result.
        Parser parser(expr->text, *expr, counters);
        try {
            expr->resultType = parser.parse();
        } catch (const Failure& failure) {
            // Syntax, type and parser-stack failures all become code 351; the message carries the
            // window and ends with the operation name.
            error.code = 351;
            error.message = "Error in expression : " + failure.message +
                            ErrorWindow(expr->text, failure.position) + " [AssignExpr]";
            return nullptr;
        }
        // A memo result takes the caller's memo pool instead of the size counted by the lexer.
        std::uint32_t poolSize = expr->resultType == 'M' ? std::uint32_t(memoPool) : counters.poolSize;
        // The pool size is stored in 16 bits, so 65535 and above is refused as a memory error.
        if (poolSize >= kMaxPool) {
            error.code = 217;
            error.message = " [AssignExpr()]";
            return nullptr;
        }
        expr->poolSize = std::uint16_t(poolSize);
        SetResultSize(*expr, counters, poolSize);
        // One byte more than poolSize, so a text that fills the pool still has room for its
        // terminating zero.
        expr->pool.assign(poolSize + 1, '\0');
        // The value stack gets exactly as many slots as the program's deepest point.
        expr->stack.resize(StackDepth(expr->code));
        return expr;
    } catch (const std::bad_alloc&) {
        error.code = 217;
        error.message = " [AssignExpr]";
        return nullptr;
    }
}

}  // namespace zelko::engine::expr
