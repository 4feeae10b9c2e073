// A client connection of the exchange's listener.
#include "exchange_server/http_connection.h"

#include <sys/socket.h>

#include "exchange_server/http_listener.h"

namespace zelko::exchange {
namespace {

// Reading stops while this much of the answers is still unsent (a client that sends requests
// without reading the answers is slowed down, not buffered for).
constexpr qint64 kMaxUnsent = 4 * 1024 * 1024;
// The most read from the socket at a time; it is also set as the socket's read buffer size, so
// input not yet read waits in the operating system rather than in memory.
constexpr qint64 kReadChunk = 64 * 1024;
// After the last answer: how long and how much the client may still send before the close.
constexpr int kLingerMs = 2000;
// Bounds the bytes drain() reads and drops after the last answer; beyond it the connection is
// forgotten at once.
constexpr qint64 kMaxDrained = 16 * 1024 * 1024;

// A status not listed gets the phrase "Status".
const char* ReasonPhrase(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 413:
            return "Content Too Large";
        case 414:
            return "URI Too Long";
        case 417:
            return "Expectation Failed";
        case 431:
            return "Request Header Fields Too Large";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Status";
    }
}

}  // namespace

QByteArray FrameResponse(const HttpResponse& response, bool keepAlive) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(response.body.size()) + 256);
    out += "HTTP/1.1 " + QByteArray::number(response.status) + " " + ReasonPhrase(response.status) + "\r\n";
    out += "Content-Type: " + QByteArray::fromStdString(response.contentType) + "\r\n";
    // Content-Length counts the body's bytes; the response's own headers follow the fixed ones.
    out += "Content-Length: " + QByteArray::number(static_cast<qulonglong>(response.body.size())) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "Cache-Control: no-store\r\nServer: zelko-exchange\r\n";
    for (const auto& [name, value] : response.headers) {
        out += QByteArray::fromStdString(name) + ": " + QByteArray::fromStdString(value) + "\r\n";
    }
    out += "\r\n";
    out += QByteArray::fromStdString(response.body);
    return out;
}

HttpConnection::HttpConnection(HttpListener& listener, QTcpSocket* socket)
    : m_listener(listener), m_socket(socket), m_reader(listener.settings().limits) {
    m_socket->setReadBufferSize(kReadChunk);
    m_idle.setSingleShot(true);
    QObject::connect(&m_idle, &QTimer::timeout, [this] {
        // On the idle time-out a 408 goes out only when part of a request has arrived; a
        // connection idle between requests is just closed.
        if (m_reader.midRequest()) respond(TextResponse(408, "request not finished in time"), false);
        closeAfterWrite();
    });
    QObject::connect(m_socket, &QTcpSocket::readyRead, [this] {
        // Once closing, further input is only read and dropped.
        if (m_closing) {
            drain();
        } else {
            readSome();
        }
    });
    QObject::connect(m_socket, &QTcpSocket::bytesWritten, [this] {
        // While closing, linger starts when the last unsent byte is written; otherwise reading
        // resumes once unsent bytes fall below kMaxUnsent, since readSome stops at that bound.
        if (m_closing) {
            if (m_socket->bytesToWrite() == 0) linger();
        } else if (m_socket->bytesToWrite() < kMaxUnsent) {
            readSome();
        }
    });
    QObject::connect(m_socket, &QTcpSocket::disconnected, [this] { m_listener.forget(this); });
    QObject::connect(m_socket, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError) {
        if (m_socket->state() == QAbstractSocket::UnconnectedState) m_listener.forget(this);
    });
    restartIdle();
}

HttpConnection::~HttpConnection() {
    // Signals are cut first so the abort cannot call back into this object while it is being
    // destroyed.
    QObject::disconnect(m_socket, nullptr, nullptr, nullptr);
    m_socket->abort();
    m_socket->deleteLater();
}

void HttpConnection::restartIdle() {
    m_idle.start(m_listener.settings().idleMs);
}

void HttpConnection::readSome() {
    // An empty read still calls advance(), so requests already buffered one behind another get
    // answered; each complete request is taken and answered, then the reader moves on to the next
    // bytes in its buffer.
    while (!m_closing && m_socket->bytesToWrite() < kMaxUnsent) {
        HttpRequestReader::State state;
        const QByteArray bytes = m_socket->read(kReadChunk);
        state = bytes.isEmpty() ? m_reader.advance()
                                : m_reader.feed(std::string_view(bytes.constData(), bytes.size()));
        for (;;) {
            if (state == HttpRequestReader::State::kHeadReady) {
                // The interim 100 Continue goes out after the head is checked and before the body
                // is read, and only when the client expects it.
                if (m_reader.expectsContinue()) m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
                state = m_reader.advance();
                continue;
            }
            if (state == HttpRequestReader::State::kError) {
                respond(TextResponse(m_reader.status(), m_reader.reason()), false);
                closeAfterWrite();
                return;
            }
            if (state != HttpRequestReader::State::kComplete) break;
            const HttpRequest request = m_reader.take();
            // During a stop every answer says close and the connection closes after it.
            const bool keepAlive = request.keepAlive && !m_listener.stopping();
            respond(m_listener.routes().handle(request), keepAlive);
            if (!keepAlive) {
                closeAfterWrite();
                return;
            }
            restartIdle();
            // When unsent bytes reach the bound, the buffered remainder waits until bytesWritten
            // calls readSome again.
            if (m_socket->bytesToWrite() >= kMaxUnsent) return;
            state = m_reader.advance();
        }
        // An empty read means nothing more is waiting in the socket.
        if (bytes.isEmpty()) return;
    }
}

void HttpConnection::respond(const HttpResponse& response, bool keepAlive) {
    m_socket->write(FrameResponse(response, keepAlive));
}

void HttpConnection::closeAfterWrite() {
    // A second call does nothing; from here on no request is read.
    if (m_closing) return;
    m_closing = true;
    m_idle.stop();
    // A client that never reads the answer is cut off after a while.
    QTimer::singleShot(m_listener.settings().idleMs, m_socket, [this] { m_listener.forget(this); });
    // If bytes are still unsent, the bytesWritten handler starts linger once they are gone.
    if (m_socket->bytesToWrite() == 0) linger();
}

void HttpConnection::linger() {
    if (m_lingering) return;
    m_lingering = true;
    // Closing with unread input (the body of a refused request) would reset the connection and
    // could take the answer with it: send the end of the answer, then read and drop what still
    // comes until the client closes, for a short while.
    ::shutdown(static_cast<int>(m_socket->socketDescriptor()), SHUT_WR);
    QTimer::singleShot(kLingerMs, m_socket, [this] { m_listener.forget(this); });
    drain();
}

void HttpConnection::drain() {
    // Every read counts towards kMaxDrained, so a client that keeps sending after its answer is
    // cut off.
    while (m_socket->bytesAvailable() > 0) {
        m_drained += m_socket->read(kReadChunk).size();
        if (m_drained > kMaxDrained) {
            m_listener.forget(this);
            return;
        }
    }
}

void HttpConnection::stopSoon() {
    // A connection mid-request is left to finish; its answer says close because the listener now
    // reports stopping.
    if (!m_reader.midRequest()) closeAfterWrite();
}

void HttpConnection::abort() {
    m_socket->abort();
}

}  // namespace zelko::exchange
