/*
 * Injects test faults into file operations from rules that each name an operation, which matching
 * call to act on (the n-th, or the n-th and every later one with "+"), an action (delay, fail with
 * an error number, exit the process, or run a callback) and optionally a path fragment.
 * detail::Check receives an operation and a path, counts the call per operation, counts matches
 * per rule, and returns the first failing rule's error or 0. Rules are parsed from text such as
 * "write:3+:errno=5:.dbf", replaced by SetFaultRules, appended by AddFaultRule, and read once at
 * start-up from ZELKO_FAULT. detail::g_active is true whenever rules are present.
 */
#include "os_fault.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace zelko::engine::fault {

namespace {

constexpr std::array<std::string_view, 8> kOpNames = {"open",  "write", "sync",  "truncate",
                                                      "rename", "close", "lock", "unlock"};

// rules and matches run in parallel: matches[i] counts the calls that matched rules[i], while
// calls counts every Check per operation whether or not any rule matched.
struct State {
    std::vector<Rule> rules;
    std::vector<std::uint64_t> matches;  // per rule: matching calls so far
    std::array<std::uint64_t, kOpNames.size()> calls{};
};

// A function-local static is built on first use, so it already exists when the start-up
// initializer at the end of the file runs.
State& state() {
    static State s;
    return s;
}

bool parseNumber(std::string_view text, std::uint64_t* out) {
    // At most 18 digits, so v cannot overflow 64 bits; empty text or any non-digit is rejected.
    if (text.empty() || text.size() > 18) return false;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + std::uint64_t(c - '0');
    }
    *out = v;
    return true;
}

// Splits at no more than three colons into operation, count, action and optional path; fewer than
// three parts fail.
bool parseRule(std::string_view text, Rule* rule) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        std::size_t colon = text.find(':', at);
        // The path part is the rest, so that it may hold ":" itself.
        if (parts.size() == 3 || colon == std::string_view::npos) {
            parts.push_back(text.substr(at));
            break;
        }
        parts.push_back(text.substr(at, colon - at));
        at = colon + 1;
    }
    if (parts.size() < 3) return false;
    bool known = false;
    for (std::size_t i = 0; i < kOpNames.size(); ++i)
        if (parts[0] == kOpNames[i]) {
            rule->op = Op(i);
            known = true;
        }
    if (!known) return false;
    std::string_view n = parts[1];
    // "3+" means the third match and every later one; a count of 0 is rejected.
    rule->andLater = !n.empty() && n.back() == '+';
    if (rule->andLater) n.remove_suffix(1);
    if (!parseNumber(n, &rule->nth) || rule->nth == 0) return false;
    std::string_view action = parts[2];
    std::uint64_t value = 0;
    if (action.rfind("delay=", 0) == 0 && parseNumber(action.substr(6), &value)) {
        rule->action = Rule::Action::Delay;
        rule->delayMs = int(value);
    } else if (action.rfind("errno=", 0) == 0 && parseNumber(action.substr(6), &value) && value > 0) {
        rule->action = Rule::Action::Fail;
        rule->error = int(value);
    } else if (action == "exit") {
        rule->action = Rule::Action::Exit;
        rule->exitCode = 0;
    } else if (action.rfind("exit=", 0) == 0 && parseNumber(action.substr(5), &value)) {
        rule->action = Rule::Action::Exit;
        rule->exitCode = int(value);
    } else {
        return false;
    }
    if (parts.size() > 3) rule->pathPart = std::string(parts[3]);
    return true;
}

bool fromEnvironment() {
    const char* text = std::getenv("ZELKO_FAULT");
    // An unset or empty variable, or text that does not parse, leaves the rules untouched.
    if (!text || !*text) return false;
    std::vector<Rule> rules;
    if (!ParseRules(text, &rules)) return false;
    SetFaultRules(std::move(rules));
    return detail::g_active;
}

}  // namespace

namespace detail {

bool g_active = false;

// Rules are tried in order: delays and callbacks fall through to later rules, a Fail returns at
// once, so later rules then go uncounted for this call, and Exit ends the process through _exit
// without atexit handlers.
int Check(Op op, const std::string& path) {
    State& s = state();
    ++s.calls[std::size_t(op)];
    for (std::size_t i = 0; i < s.rules.size(); ++i) {
        Rule& r = s.rules[i];
        if (r.op != op || (!r.pathPart.empty() && path.find(r.pathPart) == std::string::npos)) continue;
        const std::uint64_t seen = ++s.matches[i];
        // With nth 3 and no "+", only the third match acts; with "+", the third and every later
        // one.
        if (seen != r.nth && !(r.andLater && seen > r.nth)) continue;
        switch (r.action) {
            case Rule::Action::Delay: std::this_thread::sleep_for(std::chrono::milliseconds(r.delayMs)); break;
            case Rule::Action::Fail: return r.error;
            case Rule::Action::Exit: ::_exit(r.exitCode);
            case Rule::Action::Call:
                if (r.call) r.call();
                break;
        }
    }
    return 0;
}

}  // namespace detail

// Rules are separated by ";" and empty pieces are skipped, as in "a;;b" or a trailing ";"; one bad
// rule fails the whole text and leaves *rules untouched.
bool ParseRules(std::string_view text, std::vector<Rule>* rules) {
    std::vector<Rule> parsed;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t semi = text.find(';', at);
        std::string_view one = text.substr(at, semi == std::string_view::npos ? std::string_view::npos : semi - at);
        if (!one.empty()) {
            Rule rule;
            if (!parseRule(one, &rule)) return false;
            parsed.push_back(std::move(rule));
        }
        if (semi == std::string_view::npos) break;
        at = semi + 1;
    }
    *rules = std::move(parsed);
    return true;
}

void SetFaultRules(std::vector<Rule> rules) {
    State& s = state();
    s.rules = std::move(rules);
    // Both the match and the call counters restart from zero.
    s.matches.assign(s.rules.size(), 0);
    s.calls = {};
    detail::g_active = !s.rules.empty();
}

void AddFaultRule(Rule rule) {
    State& s = state();
    // The other counters keep running, and the new rule counts its matches from now on.
    s.rules.push_back(std::move(rule));
    s.matches.push_back(0);
    detail::g_active = true;
}

void ClearFaultRules() { SetFaultRules({}); }

// Counts every Check for op since the last SetFaultRules or ClearFaultRules.
std::uint64_t FaultCalls(Op op) { return state().calls[std::size_t(op)]; }

namespace {
// Read once at start-up, so that a child process started with ZELKO_FAULT obeys it from its
// first file operation.
[[maybe_unused]] const bool g_fromEnvironment = fromEnvironment();
}  // namespace

}  // namespace zelko::engine::fault
