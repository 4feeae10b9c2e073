// An HTTP/1.1 request reader for the exchange server: bytes in, whole requests out. It looks at
// each request's head before any of its body is taken, so an oversized or malformed request is
// refused without reading its body. Plain C++; the server feeds it from its sockets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelko::exchange {

struct HttpLimits {
    std::size_t maxTarget = 8 * 1024;   // request target (path and query)
    std::size_t maxHead = 16 * 1024;    // request line and headers
    std::size_t maxHeaders = 100;       // header lines
    std::size_t maxBody = 1024 * 1024;  // body after removing any chunking
};

struct HttpRequest {
    std::string method;                                        // "GET", "POST", ...
    std::string path;                                          // target before "?", not decoded
    std::string query;                                         // target after "?", not decoded
    std::vector<std::pair<std::string, std::string>> headers;  // names lower-cased
    std::string body;
    bool keepAlive = true;

    // The value of the first header called name (lower case), or "".
    std::string_view header(std::string_view name) const;
};

class HttpRequestReader {
  public:
    enum class State {
        kNeedMore,   // feed more bytes
        kHeadReady,  // the head passed every check and the body follows; reported once
        kComplete,   // take() the request; any bytes after it stay for the next one
        kError,      // status() and reason() say why; the connection must close
    };

    explicit HttpRequestReader(HttpLimits limits = {}) : m_limits(limits) {}

    // Adds bytes and reads as far as they allow.
    State feed(std::string_view bytes);
    // Reads on from the bytes already held (after take()).
    State advance();

    // The finished request; the reader starts on the next one.
    HttpRequest take();

    // True while bytes of an unfinished request are held.
    bool midRequest() const { return m_phase != Phase::kHead || !m_buffer.empty(); }
    // True when the client asked to be told to send its body ("Expect: 100-continue").
    bool expectsContinue() const { return m_expectContinue; }

    int status() const { return m_status; }
    const std::string& reason() const { return m_reason; }

  private:
    enum class Phase { kHead, kBody, kChunkSize, kChunkData, kChunkEnd, kTrailers, kDone, kFailed };

    State fail(int status, std::string reason);
    State readHead();
    State readBody();
    State readChunks();

    HttpLimits m_limits;
    std::string m_buffer;
    Phase m_phase = Phase::kHead;
    HttpRequest m_request;
    std::size_t m_bodyLength = 0;
    std::size_t m_chunkLeft = 0;
    std::size_t m_trailerBytes = 0;
    bool m_expectContinue = false;
    int m_status = 0;
    std::string m_reason;
};

}  // namespace zelko::exchange
