// The fault hook of the OS layer: its rule text, which call a rule hits, and what it does
// (fail, delay, end the process, run a function), from code and from the environment.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "engine/os_fault.h"
#include "engine_fixture.h"

namespace zelko::engine::test {
namespace {

// Fixture whose teardown drops every fault rule before the base teardown, so a rule left by one
// test cannot fire later.
class FaultHookTest : public EngineTest {
protected:
    void TearDown() override {
        fault::ClearFaultRules();
        EngineTest::TearDown();
    }
    // A table file opened directly through the OS layer.
    OsFile openedFile(const std::string& name) {
        OsFile f;
        // create reports 0 on success. EXPECT is used because ASSERT cannot be used in a function
        // that returns a value, so a failed create still returns the file.
        EXPECT_EQ(f.create(path(name)), 0);
        return f;
    }
};

// A rule text is op:count[+]:action[=value][:path part], and rules are joined by ';'. An empty
// text is valid and holds no rules.
TEST_F(FaultHookTest, RuleTexts) {
    struct Case {
        const char* text;
        bool valid;
        std::size_t rules;
    };
    // The rejected texts are a count of 0, an op outside the list (flush), an unknown action, a
    // count that is not a number, a missing action, and errno=0.
    const Case cases[] = {
        {"write:5:exit:.dbf", true, 1},
        {"write:3+:errno=28", true, 1},
        {"close:1:delay=300:diary;sync:2:exit=9", true, 2},
        {"lock:1:errno=11:/a:b", true, 1},  // the path part may hold ":"
        {"", true, 0},
        {"write:0:exit", false, 0},
        {"flush:1:exit", false, 0},
        {"write:1:explode", false, 0},
        {"write:x:exit", false, 0},
        {"write:1", false, 0},
        {"write:1:errno=0", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<fault::Rule> rules;
        EXPECT_EQ(fault::ParseRules(c.text, &rules), c.valid);
        if (c.valid) EXPECT_EQ(rules.size(), c.rules);
    }
    std::vector<fault::Rule> rules;
    ASSERT_TRUE(fault::ParseRules("write:3+:errno=28:tab", &rules));
    EXPECT_EQ(rules[0].op, fault::Op::Write);
    EXPECT_EQ(rules[0].nth, 3u);
    EXPECT_TRUE(rules[0].andLater);
    EXPECT_EQ(rules[0].action, fault::Rule::Action::Fail);
    EXPECT_EQ(rules[0].error, 28);
    EXPECT_EQ(rules[0].pathPart, "tab");
}

TEST_F(FaultHookTest, FailsTheNthMatchingCallAndLaterOnesWhenAsked) {
    OsFile table = openedFile("t.dbf");
    OsFile other = openedFile("t.dbt");
    std::vector<fault::Rule> rules;
    ASSERT_TRUE(fault::ParseRules("write:2+:errno=28:.dbf", &rules));
    fault::SetFaultRules(rules);
    const char byte = 'x';
    EXPECT_EQ(table.writeAt(0, &byte, 1), 0);
    // Only writes to a path containing ".dbf" count toward the 2nd, so after this .dbt write the
    // table's next write is still the 2nd.
    EXPECT_EQ(other.writeAt(0, &byte, 1), 0) << "another file does not count";
    // errno 28 comes back as the OS layer's status 101, not as the raw errno. With "+", every
    // later matching write fails too.
    EXPECT_EQ(table.writeAt(0, &byte, 1), 101) << "ENOSPC: disk full";
    EXPECT_EQ(table.writeAt(0, &byte, 1), 101);
    // The count covers every write the hook saw, matching or not: three to the table and one to
    // the other file.
    EXPECT_EQ(fault::FaultCalls(fault::Op::Write), 4u);
    fault::ClearFaultRules();
    EXPECT_EQ(table.writeAt(0, &byte, 1), 0);

    ASSERT_TRUE(fault::ParseRules("lock:1:errno=11;sync:1:errno=5", &rules));
    fault::SetFaultRules(rules);
    EXPECT_EQ(table.lock(100, 1), 33) << "EAGAIN: the lock is refused";
    EXPECT_EQ(table.lock(100, 1), 0) << "only the first";
    EXPECT_EQ(table.flush(), 100) << "EIO";
}

TEST_F(FaultHookTest, DelaysAndRunsAFunctionBeforeTheCall) {
    OsFile table = openedFile("t.dbf");
    int calls = 0;
    // These rules are built in code rather than parsed. nth and the path part keep their defaults,
    // which here still catch the first truncate and the first close.
    fault::Rule call;
    call.op = fault::Op::Truncate;
    call.action = fault::Rule::Action::Call;
    call.call = [&] { ++calls; };
    fault::Rule slow;
    slow.op = fault::Op::Close;
    slow.action = fault::Rule::Action::Delay;
    slow.delayMs = 200;
    fault::SetFaultRules({call, slow});
    // The Call action runs the function and then lets the call go on, so truncate still returns 0.
    EXPECT_EQ(table.truncate(0), 0);
    EXPECT_EQ(calls, 1);
    const auto start = std::chrono::steady_clock::now();
    table.close();
    // Only a lower bound is checked. The delay comes before the close, so the whole call takes at
    // least delayMs.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

TEST_F(FaultHookTest, AChildProcessTakesItsRulesFromTheEnvironmentAndEndsAtTheCall) {
    // The helper program appends to a table: its first write to the table ends it at once.
    const std::string file = path("ended.dbf");
    CreateDbf(file, {{"name", 'C', 10, 0}});
    const std::vector<std::uint8_t> before = readBytes(file);
    // Stdio buffers are flushed before fork, so output still pending in the parent is not written
    // a second time by the child.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    // In the child, the rule reaches the helper through the environment, which execv passes on.
    // exit=7 ends the helper at its first write to a path containing ended.dbf.
    if (child == 0) {
        ::setenv("ZELKO_FAULT", "write:1:exit=7:ended.dbf", 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        std::string program = ZELKO_TEST_HELPER, use = "use:" + file, append = "append:1:x";
        char* argv[] = {program.data(), use.data(), append.data(), nullptr};
        ::execv(program.c_str(), argv);
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit action ends the process normally with the given code, not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_EQ(readBytes(file), before) << "ended before its first write";
}

}  // namespace
}  // namespace zelko::engine::test
