// The helper program holding a lock in another process (datasets_test_helper), with its standard
// input and output on pipes.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zelko::datasets::test {

class LockHolder {
public:
    // environment: "NAME=value" entries added to the helper's environment (ZELKO_FAULT).
    LockHolder(const std::string& file, const std::string& what, std::vector<std::string> environment = {}) {
        int in[2], out[2];
        EXPECT_EQ(::pipe(in), 0);
        EXPECT_EQ(::pipe(out), 0);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            for (std::string& e : environment) ::putenv(e.data());
            std::string program = ZELKO_DATASETS_HELPER, a = file, b = what;
            char* argv[] = {program.data(), a.data(), b.data(), nullptr};
            ::execv(program.c_str(), argv);
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = ::fdopen(out[0], "r");
    }
    ~LockHolder() {
        if (m_in >= 0) ::close(m_in);
        if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
        if (m_out) std::fclose(m_out);
    }
    std::string line() {
        char buf[128];
        if (!std::fgets(buf, sizeof buf, m_out)) return "";
        std::string s(buf);
        while (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    // Lets go of the lock and waits until it is gone.
    std::string release() {
        EXPECT_EQ(::write(m_in, "\n", 1), 1);
        return line();
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    FILE* m_out = nullptr;
};

}  // namespace zelko::datasets::test
