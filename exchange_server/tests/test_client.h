// A small blocking HTTP client and a server process for the exchange server's loopback tests
// and load runs (POSIX sockets; loopback only).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace zelko::exchange::testing {

struct HttpReply {
    int status = 0;
    std::string head;  // status line and headers
    std::string body;
    bool keepAlive = true;
};

// One keep-alive connection to 127.0.0.1:port.
class TestClient {
  public:
    explicit TestClient(int port, int timeoutMs = 15000);
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    bool connected() const { return m_fd >= 0; }
    // Sends bytes as they are; false when the connection is gone.
    bool send(const std::string& bytes);
    // Reads one reply; nullopt when the connection closed or timed out first.
    std::optional<HttpReply> read();
    // True when the server closed the connection (reads end of stream within timeoutMs).
    bool closedByServer(int timeoutMs);

    std::optional<HttpReply> get(const std::string& target);
    std::optional<HttpReply> post(const std::string& target, const std::string& body);

  private:
    bool fill();
    int m_fd = -1;
    int m_timeoutMs;
    std::string m_buffer;
};

// zelko-exchange started with --port 0 in a fresh data folder; stopped by SIGTERM on
// destruction. The database comes from ZELKO_EXCHANGE_TEST_DB when that is set.
class ServerProcess {
  public:
    explicit ServerProcess(const std::string& binary, const std::string& dataDir,
                           std::vector<std::string> extraArgs = {});
    ~ServerProcess();

    bool running() const { return m_port > 0; }
    int port() const { return m_port; }
    pid_t pid() const { return m_pid; }
    const std::string& startError() const { return m_error; }
    // The line the server printed at start ("zelko-exchange listening on ...").
    const std::string& banner() const { return m_banner; }

    // Sends SIGTERM and waits up to timeoutMs; gives the exit status (-1 on timeout or signal).
    int terminate(int timeoutMs, long* tookMs = nullptr);

  private:
    pid_t m_pid = -1;
    int m_port = 0;
    std::string m_error;
    std::string m_banner;
};

}  // namespace zelko::exchange::testing
