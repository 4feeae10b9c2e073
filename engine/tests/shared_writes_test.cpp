// Two programs on one table and its index: a walk that ends while the other program appends,
// and programs that end without logging out (killed, crashed): their logins are cleared and the
// next writer writes at once.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "engine/mdx_semaphore.h"
#include "engine/os_fault.h"
#include "helper/index_helper_process.h"
#include "mdx_fixture.h"

namespace zelko::engine::test {
namespace {

class SharedWritesTest : public MdxTest {
protected:
    void TearDown() override {
        fault::ClearFaultRules();
        mdx::SetSemaphoreLimitsForTesting(-1, -1);
        MdxTest::TearDown();
    }

    // A closed table of names n0000.. with a tag on the name; returns its file.
    std::string namesTable(int records) {
        std::string file = path("names.dbf");
        CreateDbf(file, {{"name", 'C', 12, 0}, {"count", 'N', 8, 0}});
        Use(file + " EXCLUSIVE");
        for (int i = 0; i < records; ++i) {
            ClearRecord();
            char name[16];
            std::snprintf(name, sizeof name, "n%04d", i);
            setC(1, name);
            setI(2, i);
            Append();
        }
        EXPECT_TRUE(MakeIndex({{"NAME", "name"}}));
        CloseAll();
        return file;
    }

    // Runs fn when the n-th lock of the semaphore file is about to be placed.
    static void atSemaphoreLock(std::uint64_t n, std::function<void()> fn) {
        fault::Rule rule;
        rule.op = fault::Op::Lock;
        rule.nth = n;
        rule.pathPart = ".@S@";
        rule.action = fault::Rule::Action::Call;
        rule.call = std::move(fn);
        fault::SetFaultRules({rule});
    }

    // Appends one record through the index, timed; the status and milliseconds.
    static std::pair<int, long> timedAppend(const std::string& name) {
        HaltOffGuard quiet;
        const auto start = std::chrono::steady_clock::now();
        EngineStatus = 0;
        if (ALock()) {
            ClearRecord();
            setC(1, name);
            Append();
            const int status = EngineStatus;
            Unlock();
            EngineStatus = status;
        } else {
            EngineStatus = 33;
        }
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        return {EngineStatus, long(ms.count())};
    }
};

TEST_F(SharedWritesTest, AWalkEndsAtTheEndWhileAnotherProgramAppends) {
    const std::string file = namesTable(20);
    for (bool indexed : {true, false}) {
        SCOPED_TRACE(indexed ? "in key order" : "in record order");
        Use(file);
        if (indexed) SetIndexTo();
        GoBottom();
        const std::uint32_t before = RecCount();
        // The other program appends after this walk's last step has looked at the count, before
        // the step settles on the end (the move's read registration ends in between).
        // In record order the step has no such moment: the other program appends once this
        // program stands at the end.
        IndexHelper other({"usetable:" + file, "ready", "go", "append:1:zz", "close"});
        ASSERT_EQ(other.line(), "ready");
        auto appendThere = [&other] {
            other.go();
            EXPECT_EQ(other.line(), "appended");
        };
        if (indexed) {
            atSemaphoreLock(2, appendThere);
            Skip(1);
            fault::ClearFaultRules();
        } else {
            Skip(1);
            appendThere();
        }
        EXPECT_EQ(other.finish(), 0);
        EXPECT_EQ(EngineStatus, 0);
        EXPECT_TRUE(dEOF());
        EXPECT_EQ(RecCount(), before + 1);
        EXPECT_EQ(RecNo(), RecCount() + 1) << "the end stays past the other program's new record";
        // Writing at the end must not land on that record.
        {
            HaltOffGuard quiet;
            RLock();
            Replace();
            EXPECT_EQ(EngineStatus, 212);
            Unlock();
        }
        // The other program wrote without the index, so its record is read in record order.
        if (indexed) SetOrderTo(0);
        Go(before + 1);
        EXPECT_EQ(getC(1), "zz0         ");
        CloseAll();
        // Leave the table as it was for the other order.
        Use(file + " EXCLUSIVE");
        Go(before + 1);
        DeleteRec();
        Pack();
        CloseAll();
    }
}

TEST_F(SharedWritesTest, AWalkMeetsRecordsAgainUnderTheirNewKeys) {
    // Another writer keeps renaming the record behind the walk to a key just ahead of it, so the
    // walk takes more steps than the table has records: that is no damaged index.
    const std::string file = namesTable(2);
    Select(1);
    Use(file);
    SetIndexTo();
    GoTop();
    Select(2);
    Use(file + " ALIAS WRITER");
    SetIndexTo();
    SetOrderTo(0);
    std::string key = "n0000";
    for (int step = 0; step < 6; ++step) {
        Select(1);
        const std::uint32_t behind = RecNo() == 1 ? 2 : 1;
        Select(2);
        Go(behind);
        ASSERT_TRUE(RLock());
        key += "x";
        setC(1, key);
        Replace();
        Unlock();
        Select(1);
        Skip(1);
        ASSERT_FALSE(dEOF()) << "step " << step;
        EXPECT_EQ(RecNo(), behind);
        EXPECT_EQ(getC(1), key + std::string(12 - key.size(), ' '));
    }
}

TEST_F(SharedWritesTest, LoginsOfProgramsThatEndedWithoutLoggingOutAreCleared) {
    const std::string file = namesTable(10);
    mdx::SetSemaphoreLimitsForTesting(-1, 3000);
    IndexLayer& hooks = *InstalledIndexLayer();
    struct Case {
        const char* name;
        bool writer;  // the program ends inside a write bracket, else inside a read bracket
    };
    for (const Case& c : {Case{"reader", false}, Case{"writer", true}}) {
        SCOPED_TRACE(c.name);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            Use(file);
            SetIndexTo();
            c.writer ? hooks.IndexLockSemaphore(true) : hooks.IndexReadSemaphore(true);
            ::_exit(0);  // no logout: the counts stay in the file
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::vector<std::uint8_t> left = readBytes(IndexSemaphoreFile(file));
        ASSERT_GE(left.size(), 4u);
        EXPECT_EQ(left[0], 1) << "the ended program's login is still counted";
        EXPECT_EQ(left[1], 1) << "and its registration";

        Use(file);
        SetIndexTo();
        const std::vector<std::uint8_t> now = readBytes(IndexSemaphoreFile(file));
        EXPECT_EQ(now[0], 1) << "only this login is counted";
        EXPECT_EQ(now[1], 0);
        const auto [code, ms] = timedAppend(std::string("after-") + c.name);
        EXPECT_EQ(code, 0);
        EXPECT_LT(ms, 1000) << "the writer did not wait for the ended program";
        CloseAll();
        EXPECT_FALSE(std::filesystem::exists(IndexSemaphoreFile(file))) << "gone with the last live program";
    }
}

// Programs killed at random moments while they walk the index or append to it; each time the
// next writer must write at once. ZELKO_KILL_TRIALS sets the number of trials of each kind.
TEST_F(SharedWritesTest, KilledReadersAndWritersDoNotHoldUpTheNextWriter) {
    const std::string file = namesTable(200);
    int trials = 10;
    if (const char* env = std::getenv("ZELKO_KILL_TRIALS")) trials = std::max(1, std::atoi(env));
    mdx::SetSemaphoreLimitsForTesting(-1, 5000);
    std::mt19937 random(23);
    long slowest = 0;
    int damaged = 0;
    for (int trial = 0; trial < 2 * trials; ++trial) {
        const bool writer = trial % 2 == 1;
        SCOPED_TRACE((writer ? "writer " : "reader ") + std::to_string(trial / 2));
        {
            IndexHelper victim(writer ? std::vector<std::string>{"use:" + file, "ready", "append:1000000:k" + std::to_string(trial)}
                                      : std::vector<std::string>{"use:" + file, "ready", "readuntil"});
            ASSERT_EQ(victim.line(), "ready");
            std::this_thread::sleep_for(std::chrono::microseconds(1000 + random() % 30000));
            victim.kill();
            victim.finish();
        }
        Use(file);
        SetIndexTo();
        const auto [code, ms] = timedAppend("next" + std::to_string(trial));
        slowest = std::max(slowest, ms);
        EXPECT_NE(code, 1202) << "no wait for a killed program's registration";
        EXPECT_LT(ms, 2000);
        if (code != 0) {
            // A writer killed in the middle of changing the index can leave it damaged; that is
            // not what this test is about: rebuild it for the next trial.
            ++damaged;
            CloseAll();
            Use(file + " EXCLUSIVE");
            EXPECT_TRUE(MakeIndex({{"NAME", "name"}}));
        }
        CloseAll();
    }
    std::printf("kill trials: %d each, slowest next write %ld ms, index damaged %d\n", trials, slowest, damaged);
}

}  // namespace
}  // namespace zelko::engine::test
