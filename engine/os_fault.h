// A test-only fault hook in the operating-system seam. Before each open, write, flush, truncate,
// rename, close, lock and unlock the OS layer asks the hook; a rule can then delay the call,
// make it fail with a chosen errno, end the process at once (_exit, no clean-up: as if killed),
// or run a function of the test. Without rules the check is one load of a flag.
//
// Rules are set from code (SetFaultRules / AddFaultRule) or, for a child process, through the
// environment variable ZELKO_FAULT, read once when the OS layer is first used. Its text is one
// or more rules separated by ";", each
//     <op>:<n>[+]:<action>[:<path part>]
// op      open, write, sync, truncate, rename, close, lock, unlock
// n       the rule fires at the n-th call of op (counted from when the rule was set) on a file
//         whose path contains <path part> (any file when empty); "n+" fires at the n-th and
//         every later one
// action  delay=<ms> | errno=<number> | exit[=<status>]
// Examples: "write:5:exit:.dbf" ends the process at its fifth write to a table;
// "write:3+:errno=28" makes every write from the third fail with ENOSPC;
// "close:1:delay=300:diary" slows the first close of a diary file by 300 ms.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelko::engine::fault {

enum class Op : std::uint8_t { Open, Write, Sync, Truncate, Rename, Close, Lock, Unlock };

struct Rule {
    Op op = Op::Write;
    std::uint64_t nth = 1;  // 1-based
    bool andLater = false;  // fire at the nth and every later matching call
    std::string pathPart;   // empty: every file
    enum class Action : std::uint8_t { Delay, Fail, Exit, Call } action = Action::Delay;
    int delayMs = 0;
    int error = 0;     // errno for Fail
    int exitCode = 0;  // status for Exit
    std::function<void()> call;  // Call: runs in the calling thread, before the operation
};

// Parses the ZELKO_FAULT text; false (rules untouched) when any rule is malformed.
bool ParseRules(std::string_view text, std::vector<Rule>* rules);

// Replaces every rule (and restarts the counts); an empty list turns the hook off.
void SetFaultRules(std::vector<Rule> rules);
void AddFaultRule(Rule rule);
void ClearFaultRules();

// Calls of op seen since the rules were last set (counted only while some rule exists).
std::uint64_t FaultCalls(Op op);

namespace detail {
extern bool g_active;
int Check(Op op, const std::string& path);
}  // namespace detail

// Called by the OS layer before the operation: 0 to go on, or the errno to fail with.
inline int Before(Op op, const std::string& path) { return detail::g_active ? detail::Check(op, path) : 0; }

}  // namespace zelko::engine::fault
