// Two programs on one table: locks exclude the other process and another work area of this
// one, refused locks answer at once, and appends of one program show in the other.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "engine/os_fault.h"
#include "engine_fixture.h"

namespace zelko::engine::test {
namespace {

// The helper program with its standard input and output on pipes.
class Helper {
public:
    // Forks and starts the helper program with each command string as one argument. Pipe `in`
    // feeds the child's standard input and pipe `out` carries its standard output back to this
    // process, where line() reads it.
    explicit Helper(const std::vector<std::string>& commands) {
        int in[2], out[2];
        EXPECT_EQ(::pipe(in), 0);
        EXPECT_EQ(::pipe(out), 0);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            std::vector<char*> argv;
            std::string program = ZELKO_TEST_HELPER;
            argv.push_back(program.data());
            // execv takes non-const char pointers, so the arguments point into a local copy of the
            // commands rather than into the caller's const strings. The trailing nullptr ends the
            // list.
            std::vector<std::string> copy = commands;
            for (auto& c : copy) argv.push_back(c.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        // The parent keeps only the write end of the input pipe and the read end of the output
        // pipe. Closing its copy of the output write end lets fgets see end of file once the child
        // exits.
        m_in = in[1];
        m_out = ::fdopen(out[0], "r");
    }
    // Reaps the child even when a failed ASSERT leaves the test early.
    ~Helper() { finish(); }

    // The next line the helper prints ("" when it ended).
    std::string line() {
        char buf[256];
        // Reads at most 255 bytes per call. At end of the helper's output it returns an empty
        // string, which then compares unequal to any expected line.
        if (!std::fgets(buf, sizeof buf, m_out)) return "";
        std::string s(buf);
        while (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    // Closes its input (ending a "wait") and collects its exit status.
    int finish() {
        if (m_in >= 0) ::close(m_in);
        m_in = -1;
        if (m_pid <= 0) return m_status;
        ::waitpid(m_pid, &m_status, 0);
        m_pid = -1;
        if (m_out) std::fclose(m_out);
        m_out = nullptr;
        return m_status;
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    FILE* m_out = nullptr;
    int m_status = 0;
};

class SharingTest : public EngineTest {
protected:
    // Creates shared.dbf with a 10-character name and a 5-digit count and leaves it open in the
    // current area with three records, "one" to "three". The appends run under a file lock that is
    // released before returning, so a helper can take locks on the table.
    std::string table() {
        std::string file = path("shared.dbf");
        CreateDbf(file, {{"name", 'C', 10, 0}, {"count", 'N', 5, 0}});
        Use(file);
        EXPECT_TRUE(FLock());
        appendNamed({{"one", 1}, {"two", 2}, {"three", 3}});
        Unlock();
        return file;
    }
};

TEST_F(SharingTest, FileLockOfAnotherProgramExcludesEveryLockHere) {
    std::string file = table();
    // The helper prints "1" for its granted file lock and "ready" on reaching "wait". It then
    // holds the lock until finish closes its input.
    Helper other({"use:" + file, "flock", "wait"});
    ASSERT_EQ(other.line(), "1");
    ASSERT_EQ(other.line(), "ready");
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FLock());
    EXPECT_FALSE(ALock());
    Go(2);
    EXPECT_FALSE(RLock());
    // The five-second bound covers all three refusals together, so any one of them blocking on the
    // other process's lock fails the test.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "refusals answer at once";
    EXPECT_EQ(CurrentArea()->lockState, LockState::None) << "a refused lock leaves the state";
    // Once the helper has exited, its file lock is gone and the same FLock here succeeds.
    EXPECT_EQ(other.finish(), 0);
    EXPECT_TRUE(FLock()) << "the lock went with the other program";
}

TEST_F(SharingTest, RecordAndAppendLocksAcrossPrograms) {
    std::string file = table();
    Go(2);
    ASSERT_TRUE(RLock());
    {
        // The helper prints one line per lock command and none for "use" or "unlock", so the four
        // lines match rlock:2, rlock:3, flock and alock. The block scope ends this helper before
        // record 2 is unlocked here.
        Helper other({"use:" + file, "rlock:2", "rlock:3", "unlock", "flock", "alock"});
        EXPECT_EQ(other.line(), "0") << "record 2 is locked here";
        EXPECT_EQ(other.line(), "1") << "record 3 is free";
        EXPECT_EQ(other.line(), "0") << "no file lock while a record is locked";
        EXPECT_EQ(other.line(), "1") << "the append byte is free";
        EXPECT_EQ(other.finish(), 0);
    }
    Unlock();
    // With the append lock held here, the second helper's alock prints "0" and its append prints
    // "refused" instead of writing.
    ASSERT_TRUE(ALock());
    Helper other({"use:" + file, "alock", "append:1:late"});
    EXPECT_EQ(other.line(), "0");
    EXPECT_EQ(other.line(), "refused");
    other.finish();
}

TEST_F(SharingTest, AppendsOfAnotherProgramBecomeVisible) {
    std::string file = table();
    // Record 3 stays current, so Skip(1) after the helper's two appends must reach record 4 rather
    // than end of file.
    GoBottom();
    Helper other({"use:" + file, "append:2:fromthere", "count"});
    EXPECT_EQ(other.line(), "appended");
    EXPECT_EQ(other.line(), "5");
    EXPECT_EQ(other.finish(), 0);
    Skip(1);
    EXPECT_FALSE(dEOF()) << "skipping past the old end finds the new records";
    EXPECT_EQ(RecNo(), 4u);
    // Character fields come back padded to their length of 10.
    EXPECT_EQ(getC(1), "fromthere ");
    EXPECT_EQ(RecCount(), 5u);
    ASSERT_TRUE(ALock());
    appendNamed({{"here", 6}});
    Unlock();
    Helper reader({"use:" + file, "count", "last"});
    EXPECT_EQ(reader.line(), "6");
    EXPECT_EQ(reader.line(), "here      ");
}

TEST_F(SharingTest, AlternatingAppendsNeverOverwriteEachOther) {
    std::string file = table();
    // Each round appends one record here under the append lock and one from a fresh helper. Three
    // rounds add six records to the three from table(), nine in all, and indices 3 to 8 alternate
    // starting with this program's record at index 3.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(ALock());
        appendNamed({{"here", round}});
        Unlock();
        Helper other({"use:" + file, "append:1:there"});
        ASSERT_EQ(other.line(), "appended");
        other.finish();
    }
    EXPECT_EQ(RecCount(), 9u);
    std::vector<std::string> names;
    for (GoTop(); !dEOF(); Skip(1)) names.push_back(getC(1));
    EXPECT_EQ(names.size(), 9u);
    for (int i = 3; i < 9; ++i) EXPECT_EQ(names[i], i % 2 ? "here      " : "there     ") << i;
}

TEST_F(SharingTest, ClosingWritesTheEndMarkOnlyWhereNoOtherProgramAppends) {
    std::string file = table();
    ASSERT_TRUE(ALock());
    appendNamed({{"four", 4}});
    Unlock();
    // The close is slowed at its header write, and the other program appends meanwhile: the
    // count and end mark this close writes must not be from before that append.
    fault::Rule slow;
    // Delays each write in this process to a path containing "shared.dbf" by 800 ms. The helper
    // starts before CloseAll, so its append can land while the close is held at its header write.
    slow.op = fault::Op::Write;
    slow.pathPart = "shared.dbf";
    slow.action = fault::Rule::Action::Delay;
    slow.delayMs = 800;
    fault::SetFaultRules({slow});
    Helper other({"use:" + file, "appendwait:1:late"});
    CloseAll();
    fault::ClearFaultRules();
    EXPECT_EQ(other.line(), "appended");
    EXPECT_EQ(other.finish(), 0);

    const std::vector<std::uint8_t> bytes = readBytes(file);
    // The header fields are little-endian: record count at bytes 4 to 7, header length at 8 and 9,
    // record length at 10 and 11. With the deletion byte, a 10-character name and a 5-digit count,
    // each record is 16 bytes, so five records make the file header length + 80 + 1 bytes.
    const std::uint32_t headerCount = bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (std::uint32_t(bytes[7]) << 24);
    const std::size_t headerLength = bytes[8] | (bytes[9] << 8), recordLength = bytes[10] | (bytes[11] << 8);
    ASSERT_EQ(bytes.size(), headerLength + 5 * recordLength + 1) << "five records and the end mark";
    EXPECT_EQ(headerCount, 5u) << "the header counts every record in the file";
    EXPECT_EQ(bytes.back(), 0x1A);
    // A record's first byte is its deletion flag. A space at each of the five starts shows that no
    // end mark or stray byte landed inside the records.
    for (std::size_t r = 0; r < 5; ++r) EXPECT_EQ(bytes[headerLength + r * recordLength], ' ') << "record " << r + 1;
    Use(file);
    Go(5);
    EXPECT_EQ(getC(1), "late      ");
}

TEST_F(SharingTest, ExclusiveUseKeepsOtherProgramsOut) {
    std::string file = table();
    CloseAll();
    Use(file + " EXCLUSIVE");
    Helper other({"use:" + file});
    // The helper prints the engine's error number for a refused open. 32 comes both when this
    // process holds the file exclusively and when it holds a shared open while the helper asks for
    // exclusive use.
    EXPECT_EQ(other.line(), "error 32");
    other.finish();
    CloseAll();
    Use(file);
    Helper second({"exclusive:" + file});
    EXPECT_EQ(second.line(), "error 32");
}

}  // namespace
}  // namespace zelko::engine::test
