// Reading HTTP/1.1 requests with limits checked on the head.
#include "exchange_server/http_request_reader.h"

#include <algorithm>
#include <charconv>

namespace zelko::exchange {
namespace {

// ASCII-only lowercasing, used for header names and for the header values compared against fixed
// words.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Only spaces and tabs are trimmed, the blanks HTTP allows around field values.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A token is non-empty and made only of visible ASCII other than the separators listed; the method
// and header names must be tokens.
bool IsToken(std::string_view text) {
    if (text.empty()) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 32 && u < 127 && c != ':' && c != '(' && c != ')' && c != ',' && c != ';' && c != '"' &&
               c != '/' && c != '[' && c != ']' && c != '?' && c != '=' && c != '{' && c != '}' && c != '\\';
    });
}

// A list header ("close, Upgrade") holds the given token.
bool ListHas(std::string_view list, std::string_view token) {
    // Each comma-separated item is trimmed and lowercased before the compare, so "Keep-Alive ,
    // Upgrade" holds "keep-alive"; the token given must already be lowercase.
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (Lower(TrimBlanks(list.substr(0, comma))) == token) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

// Names are stored lowercased, so name must be given in lowercase; the first match wins, and a
// missing header returns an empty view just as an empty one does.
std::string_view HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key == name) return value;
    }
    return {};
}

HttpRequestReader::State HttpRequestReader::fail(int status, std::string reason) {
    // The failure sticks: feed and advance keep returning kError, while the status and reason are
    // kept for the error answer.
    m_phase = Phase::kFailed;
    m_status = status;
    m_reason = std::move(reason);
    return State::kError;
}

HttpRequestReader::State HttpRequestReader::feed(std::string_view bytes) {
    if (m_phase == Phase::kFailed) return State::kError;
    m_buffer.append(bytes);
    return advance();
}

HttpRequestReader::State HttpRequestReader::advance() {
    switch (m_phase) {
        case Phase::kHead:
            return readHead();
        case Phase::kBody:
            return readBody();
        case Phase::kChunkSize:
        case Phase::kChunkData:
        case Phase::kChunkEnd:
        case Phase::kTrailers:
            return readChunks();
        case Phase::kDone:
            return State::kComplete;
        case Phase::kFailed:
            return State::kError;
    }
    return State::kError;
}

// Resets for the next request but keeps m_buffer, so bytes of a following pipelined request stay
// ready for advance().
HttpRequest HttpRequestReader::take() {
    HttpRequest request = std::move(m_request);
    m_request = {};
    m_phase = Phase::kHead;
    m_expectContinue = false;
    return request;
}

HttpRequestReader::State HttpRequestReader::readHead() {
    // Blank lines before a request are allowed.
    while (m_buffer.starts_with("\r\n")) m_buffer.erase(0, 2);
    const std::size_t end = m_buffer.find("\r\n\r\n");
    if (end == std::string::npos) {
        const std::size_t lineEnd = m_buffer.find("\r\n");
        // Before the request line has ended, a buffer longer than maxTarget plus 32 bytes, room
        // for the method and version, is refused as 414 without waiting for the whole head;
        // otherwise the head as a whole is bounded by maxHead.
        if (lineEnd == std::string::npos && m_buffer.size() > m_limits.maxTarget + 32) {
            return fail(414, "request target too long");
        }
        if (m_buffer.size() > m_limits.maxHead) return fail(431, "request head too large");
        return State::kNeedMore;
    }
    // The bound covers the head together with its closing blank line.
    if (end + 4 > m_limits.maxHead) return fail(431, "request head too large");
    // The head keeps the CRLF of its last line, so every line the header loop meets ends in CRLF
    // and its find always succeeds.
    const std::string head = m_buffer.substr(0, end + 2);
    m_buffer.erase(0, end + 4);

    // Request line: method, target, version.
    const std::size_t lineEnd = head.find("\r\n");
    const std::string_view line = std::string_view(head).substr(0, lineEnd);
    const std::size_t sp1 = line.find(' ');
    const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    // The request line needs exactly two spaces: "GET /a HTTP/1.1" passes, while one space or a
    // third one gives 400.
    if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos) {
        return fail(400, "malformed request line");
    }
    const std::string_view method = line.substr(0, sp1);
    const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = line.substr(sp2 + 1);
    if (!IsToken(method)) return fail(400, "malformed method");
    if (target.size() > m_limits.maxTarget) return fail(414, "request target too long");
    // Only a path is accepted as target; an absolute URI or "*" is refused.
    if (target.empty() || target[0] != '/') return fail(400, "request target must be a path");
    for (const char c : target) {
        const auto u = static_cast<unsigned char>(c);
        // Every byte of the target must be visible ASCII; anything else has to arrive
        // percent-encoded.
        if (u <= 32 || u >= 127) return fail(400, "request target holds a byte that must be encoded");
    }
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return fail(505, "HTTP version not supported");
    m_request.method = std::string(method);
    // Path and query split at the first '?'; the query keeps everything after it, still encoded.
    const std::size_t question = target.find('?');
    m_request.path = std::string(target.substr(0, question));
    m_request.query =
        question == std::string_view::npos ? std::string() : std::string(target.substr(question + 1));

    // Headers.
    std::size_t at = lineEnd + 2;
    while (at < head.size()) {
        const std::size_t next = head.find("\r\n", at);
        const std::string_view field = std::string_view(head).substr(at, next - at);
        at = next + 2;
        // The count is checked before each header is added, so exactly maxHeaders headers pass and
        // one more is refused.
        if (m_request.headers.size() >= m_limits.maxHeaders) return fail(431, "too many headers");
        // Continuation lines of folded headers are refused.
        if (field.empty() || field[0] == ' ' || field[0] == '\t')
            return fail(400, "folded or empty header line");
        const std::size_t colon = field.find(':');
        if (colon == std::string_view::npos || !IsToken(field.substr(0, colon))) {
            return fail(400, "malformed header line");
        }
        const std::string_view value = TrimBlanks(field.substr(colon + 1));
        for (const char c : value) {
            const auto u = static_cast<unsigned char>(c);
            // A tab may appear inside a value; every other control byte is refused.
            if ((u < 32 && c != '\t') || u == 127) return fail(400, "control character in a header");
        }
        // Names are stored lowercased and values trimmed, in the order they came.
        m_request.headers.emplace_back(Lower(field.substr(0, colon)), std::string(value));
    }

    // Framing of the body.
    bool chunked = false;
    bool haveLength = false;
    std::size_t length = 0;
    for (const auto& [name, value] : m_request.headers) {
        if (name == "transfer-encoding") {
            // Only a single Transfer-Encoding of exactly "chunked", in any case, is accepted;
            // "gzip, chunked" or a second such header gives 501.
            if (Lower(value) != "chunked" || chunked)
                return fail(501, "only one chunked transfer coding is supported");
            chunked = true;
        } else if (name == "content-length") {
            std::size_t n = 0;
            const char* first = value.data();
            const char* last = value.data() + value.size();
            const auto [ptr, ec] = std::from_chars(first, last, n);
            // An empty value gives 400 and a number too large for size_t gives 413; after that
            // "12x" stops ptr short and "+12" is not parsed, both giving 400.
            if (value.empty() || ec == std::errc::result_out_of_range) {
                if (ec == std::errc::result_out_of_range) return fail(413, "body too large");
                return fail(400, "malformed Content-Length");
            }
            if (ec != std::errc() || ptr != last) return fail(400, "malformed Content-Length");
            // Repeated Content-Length headers must agree: two headers of 12 pass, 12 and 13 give
            // 400.
            if (haveLength && n != length) return fail(400, "conflicting Content-Length headers");
            haveLength = true;
            length = n;
        }
    }
    // A body framed both ways is refused, so each request has one framing.
    if (chunked && haveLength) return fail(400, "both Content-Length and chunked transfer coding");
    if (haveLength && length > m_limits.maxBody) return fail(413, "body too large");

    const std::string_view connection = m_request.header("connection");
    // An HTTP/1.0 connection stays open only when asked with keep-alive; an HTTP/1.1 one stays
    // open unless close is asked.
    if (version == "HTTP/1.0") {
        m_request.keepAlive = ListHas(connection, "keep-alive");
    } else {
        m_request.keepAlive = !ListHas(connection, "close");
    }
    const std::string_view expect = m_request.header("expect");
    if (!expect.empty()) {
        if (Lower(expect) != "100-continue") return fail(417, "unsupported expectation");
        // 100 Continue is due only when a body will follow; an Expect on a request without a body
        // gets none.
        m_expectContinue = chunked || length > 0;
    }

    if (chunked) {
        m_phase = Phase::kChunkSize;
    } else {
        // Without Content-Length the length stays 0, so readBody completes at once with an empty
        // body.
        m_bodyLength = length;
        m_phase = Phase::kBody;
    }
    return State::kHeadReady;
}

HttpRequestReader::State HttpRequestReader::readBody() {
    // Waits until the whole declared body is buffered, then takes exactly that many bytes and
    // leaves the rest for the next request.
    if (m_buffer.size() < m_bodyLength) return State::kNeedMore;
    m_request.body = m_buffer.substr(0, m_bodyLength);
    m_buffer.erase(0, m_bodyLength);
    m_phase = Phase::kDone;
    return State::kComplete;
}

HttpRequestReader::State HttpRequestReader::readChunks() {
    for (;;) {
        switch (m_phase) {
            case Phase::kChunkSize: {
                const std::size_t end = m_buffer.find("\r\n");
                if (end == std::string::npos) {
                    // A chunk-size line still unfinished after 1024 bytes gives 400.
                    if (m_buffer.size() > 1024) return fail(400, "malformed chunk size");
                    return State::kNeedMore;
                }
                std::string_view line = std::string_view(m_buffer).substr(0, end);
                // Chunk extensions after ';' are dropped and the size is read as hexadecimal, so
                // "1A;x=y" gives 26.
                line = line.substr(0, line.find(';'));
                line = TrimBlanks(line);
                std::size_t size = 0;
                const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), size, 16);
                if (ec == std::errc::result_out_of_range) return fail(413, "body too large");
                if (line.empty() || ec != std::errc() || ptr != line.data() + line.size()) {
                    return fail(400, "malformed chunk size");
                }
                // The limit is checked for the chunk alone and for the body with it, before any
                // data of the chunk is read.
                if (size > m_limits.maxBody || m_request.body.size() + size > m_limits.maxBody) {
                    return fail(413, "body too large");
                }
                m_buffer.erase(0, end + 2);
                m_chunkLeft = size;
                // A zero size ends the data, and the trailers come next.
                m_phase = size == 0 ? Phase::kTrailers : Phase::kChunkData;
                break;
            }
            case Phase::kChunkData: {
                // Data is appended as it arrives; m_chunkLeft keeps how much of the chunk is still
                // due.
                const std::size_t n = std::min(m_chunkLeft, m_buffer.size());
                m_request.body.append(m_buffer, 0, n);
                m_buffer.erase(0, n);
                m_chunkLeft -= n;
                if (m_chunkLeft > 0) return State::kNeedMore;
                m_phase = Phase::kChunkEnd;
                break;
            }
            case Phase::kChunkEnd:
                if (m_buffer.size() < 2) return State::kNeedMore;
                // The data of each chunk must be followed directly by CRLF.
                if (!m_buffer.starts_with("\r\n")) return fail(400, "malformed chunk end");
                m_buffer.erase(0, 2);
                m_phase = Phase::kChunkSize;
                break;
            case Phase::kTrailers: {
                const std::size_t end = m_buffer.find("\r\n");
                if (end == std::string::npos) {
                    // Trailer lines count together against maxHead and are read and dropped; the
                    // empty line ends the request and resets the count.
                    if (m_trailerBytes + m_buffer.size() > m_limits.maxHead)
                        return fail(431, "trailers too large");
                    return State::kNeedMore;
                }
                m_trailerBytes += end + 2;
                if (m_trailerBytes > m_limits.maxHead) return fail(431, "trailers too large");
                m_buffer.erase(0, end + 2);
                if (end == 0) {
                    m_trailerBytes = 0;
                    m_phase = Phase::kDone;
                    return State::kComplete;
                }
                break;
            }
            // Any other phase is handed back to advance().
            default:
                return advance();
        }
    }
}

}  // namespace zelko::exchange
