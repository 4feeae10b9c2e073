// Blocking loopback HTTP client and server process for tests.
#include "exchange_server/tests/test_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace zelko::exchange::testing {
namespace {

long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string LowerCopy(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

TestClient::TestClient(int port, int timeoutMs) : m_timeoutMs(timeoutMs) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    const int one = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

TestClient::~TestClient() {
    if (m_fd >= 0) ::close(m_fd);
}

bool TestClient::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (m_fd >= 0 && sent < bytes.size()) {
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return m_fd >= 0;
}

bool TestClient::fill() {
    if (m_fd < 0) return false;
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, m_timeoutMs) <= 0) return false;
    char chunk[65536];
    const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    m_buffer.append(chunk, static_cast<std::size_t>(n));
    return true;
}

std::optional<HttpReply> TestClient::read() {
    for (;;) {
        std::size_t end;
        while ((end = m_buffer.find("\r\n\r\n")) == std::string::npos) {
            if (!fill()) return std::nullopt;
        }
        HttpReply reply;
        reply.head = m_buffer.substr(0, end);
        if (reply.head.size() < 12 || !reply.head.starts_with("HTTP/1.1 ")) return std::nullopt;
        reply.status = std::atoi(reply.head.c_str() + 9);
        const std::string lower = LowerCopy(reply.head);
        std::size_t length = 0;
        if (const auto at = lower.find("\r\ncontent-length:"); at != std::string::npos) {
            length = std::strtoul(lower.c_str() + at + 17, nullptr, 10);
        }
        reply.keepAlive = lower.find("\r\nconnection: close") == std::string::npos;
        while (m_buffer.size() < end + 4 + length) {
            if (!fill()) return std::nullopt;
        }
        reply.body = m_buffer.substr(end + 4, length);
        m_buffer.erase(0, end + 4 + length);
        if (reply.status == 100) continue;  // the body may follow now; the answer comes next
        return reply;
    }
}

bool TestClient::closedByServer(int timeoutMs) {
    if (m_fd < 0) return true;
    const long until = NowMs() + timeoutMs;
    while (NowMs() < until) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(until - NowMs())) <= 0) return false;
        char chunk[4096];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0) return true;
    }
    return false;
}

std::optional<HttpReply> TestClient::get(const std::string& target) {
    if (!send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) return std::nullopt;
    return read();
}

std::optional<HttpReply> TestClient::post(const std::string& target, const std::string& body) {
    if (!send("POST " + target +
              " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
              std::to_string(body.size()) + "\r\n\r\n" + body)) {
        return std::nullopt;
    }
    return read();
}

ServerProcess::ServerProcess(const std::string& binary, const std::string& dataDir,
                             std::vector<std::string> extraArgs) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        m_error = "pipe failed";
        return;
    }
    std::vector<std::string> args = {binary, "--port", "0", "--data-dir", dataDir};
    if (const char* db = std::getenv("ZELKO_EXCHANGE_TEST_DB"); db && *db) {
        args.push_back("--db");
        args.push_back(db);
    }
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(out[1], 1);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        _exit(127);
    }
    ::close(out[1]);
    // The first line names the port: "zelko-exchange listening on http://127.0.0.1:PORT (...)".
    std::string line;
    const long until = NowMs() + 20000;
    while (line.find('\n') == std::string::npos && NowMs() < until) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        char c[256];
        const ssize_t n = ::read(out[0], c, sizeof c);
        if (n <= 0) break;
        line.append(c, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    const auto at = line.find("127.0.0.1:");
    if (at == std::string::npos) {
        m_error = "the server did not start: " + line;
        return;
    }
    m_port = std::atoi(line.c_str() + at + 10);
    m_banner = line.substr(0, line.find('\n'));
}

ServerProcess::~ServerProcess() {
    if (m_pid > 0) terminate(10000);
}

int ServerProcess::terminate(int timeoutMs, long* tookMs) {
    if (m_pid <= 0) return -1;
    const long start = NowMs();
    ::kill(m_pid, SIGTERM);
    int status = 0;
    while (NowMs() - start < timeoutMs) {
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            if (tookMs) *tookMs = NowMs() - start;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        ::usleep(10000);
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    if (tookMs) *tookMs = NowMs() - start;
    return -1;
}

}  // namespace zelko::exchange::testing
