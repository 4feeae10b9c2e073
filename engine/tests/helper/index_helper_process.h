// The index helper as a second process for the sharing tests: its own program when the build
// has one (ZELKO_INDEX_TEST_HELPER at build time or in the environment), else a fresh run of the
// test program that only runs the helper's commands (the MdxHelperProcess test does that).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" char** environ;

namespace zelko::engine::test {

constexpr const char* kHelperCommands = "ZELKO_INDEX_HELPER_COMMANDS";
constexpr int kHelperAnswers = 3;  // answers of a helper run of the test program go to this descriptor

class IndexHelper {
public:
    // extraEnvironment: "NAME=value" entries added to the helper's environment (ZELKO_FAULT).
    explicit IndexHelper(std::vector<std::string> commands, std::vector<std::string> extraEnvironment = {}) {
        int in[2], out[2];
        EXPECT_EQ(::pipe(in), 0);
        EXPECT_EQ(::pipe(out), 0);
        const std::string program = helperProgram();
        std::string joined;
        for (const auto& c : commands) joined += c + '\x1f';
        std::fflush(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(in[0], 0);
            ::close(in[1]);
            ::close(out[0]);
            for (const std::string& e : extraEnvironment) ::putenv(const_cast<char*>(e.c_str()));
            if (!program.empty()) {
                ::dup2(out[1], 1);
                commands.insert(commands.begin(), program);
                std::vector<char*> argv;
                for (auto& c : commands) argv.push_back(c.data());
                argv.push_back(nullptr);
                ::execv(program.c_str(), argv.data());
                ::_exit(127);
            }
            ::dup2(out[1], kHelperAnswers);
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            std::string self = "/proc/self/exe";
            std::string filter = "--gtest_filter=MdxHelperProcess.*";
            std::vector<char*> argv{self.data(), filter.data(), nullptr};
            std::vector<std::string> env;
            for (char** e = environ; *e; ++e) env.emplace_back(*e);
            env.push_back(std::string(kHelperCommands) + "=" + joined);
            std::vector<char*> envp;
            for (auto& e : env) envp.push_back(e.data());
            envp.push_back(nullptr);
            ::execve(self.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = ::fdopen(out[0], "r");
    }
    ~IndexHelper() { finish(); }

    std::string line() {
        std::string s;
        int c;
        while ((c = std::fgetc(m_out)) != EOF && c != '\n') s.push_back(char(c));
        return s;
    }
    // Whether an answer is waiting to be read (before any line was read: nothing buffered yet).
    bool answerWaiting() {
        struct pollfd out {};
        out.fd = ::fileno(m_out);
        out.events = POLLIN;
        return ::poll(&out, 1, 0) > 0;
    }
    // Sends one line to its standard input (the "go" command waits for it).
    void go() { EXPECT_EQ(::write(m_in, "\n", 1), 1); }
    // Ends the helper at once, as a crash or a killed program would end.
    void kill() {
        if (m_pid > 0) ::kill(m_pid, SIGKILL);
    }
    void closeInput() {
        if (m_in >= 0) ::close(m_in);
        m_in = -1;
    }
    // The exit status: 0 when every command went through.
    int finish() {
        closeInput();
        if (m_pid > 0) {
            ::waitpid(m_pid, &m_status, 0);
            m_pid = -1;
        }
        if (m_out) std::fclose(m_out);
        m_out = nullptr;
        return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
    }

private:
    static std::string helperProgram() {
        if (const char* env = std::getenv("ZELKO_INDEX_TEST_HELPER"); env && *env) return env;
#ifdef ZELKO_INDEX_TEST_HELPER
        return ZELKO_INDEX_TEST_HELPER;
#else
        return {};
#endif
    }

    pid_t m_pid = -1;
    int m_in = -1;
    FILE* m_out = nullptr;
    int m_status = -1;
};

}  // namespace zelko::engine::test
