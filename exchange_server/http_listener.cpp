// The exchange's HTTP listener.
#include "exchange_server/http_listener.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "exchange_server/http_connection.h"

namespace zelko::exchange {

HttpListener::HttpListener(ExchangeRoutes& routes, ListenerSettings settings)
    : m_routes(routes),
      m_settings(settings),
      m_server(std::make_unique<QTcpServer>()),
      m_graceTimer(std::make_unique<QTimer>()) {
    m_graceTimer->setSingleShot(true);
    QObject::connect(m_graceTimer.get(), &QTimer::timeout, [this] { finishStop(); });
    // Every newConnection signal leads to accept(), which takes all sockets pending at that
    // moment.
    QObject::connect(m_server.get(), &QTcpServer::newConnection, [this] { accept(); });
}

HttpListener::~HttpListener() {
    for (HttpConnection* c : m_connections) delete c;
}

bool HttpListener::listen(const QHostAddress& address, quint16 port, QString* error) {
    // Up to 256 connections may wait in the server's queue before accept() takes them.
    m_server->setMaxPendingConnections(256);
    if (!m_server->listen(address, port)) {
        *error = m_server->errorString();
        return false;
    }
    return true;
}

quint16 HttpListener::port() const {
    return m_server->serverPort();
}

void HttpListener::accept() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // When stopping or at maxConnections, the socket gets a 503 with Connection: close and is
        // deleted once it disconnects, with an abort after a second for a client that never
        // closes; the socket is the timer's context, so the timer goes with it.
        if (m_stopping || static_cast<int>(m_connections.size()) >= m_settings.maxConnections) {
            socket->write(FrameResponse(TextResponse(503, "too many connections"), false));
            socket->disconnectFromHost();
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(1000, socket, [socket] { socket->abort(); });
            continue;
        }
        m_connections.insert(new HttpConnection(*this, socket));
    }
}

void HttpListener::forget(HttpConnection* connection) {
    // A connection can be forgotten from several places (disconnect, error, drain, timers); only
    // the first call, which still finds it in the set, schedules its deletion.
    if (m_connections.erase(connection) == 0) return;
    // The connection is inside one of its own socket's signals; delete it afterwards.
    QTimer::singleShot(0, [connection] { delete connection; });
    // During a stop, the last connection gone finishes the stop without waiting for the grace
    // timer.
    if (m_stopping && m_connections.empty()) QTimer::singleShot(0, [this] { finishStop(); });
}

void HttpListener::stop(std::function<void()> done) {
    if (m_stopping) return;
    m_stopping = true;
    m_done = std::move(done);
    m_server->close();
    // The set is copied because closing a connection can forget it and change m_connections during
    // the loop.
    const std::set<HttpConnection*> connections = m_connections;
    for (HttpConnection* c : connections) c->stopSoon();
    if (m_connections.empty()) {
        QTimer::singleShot(0, [this] { finishStop(); });
    } else {
        m_graceTimer->start(m_settings.stopGraceMs);
    }
}

void HttpListener::finishStop() {
    // An empty m_done means the stop has already finished or never started, so whichever of the
    // grace timer and the last forget comes second does nothing.
    if (!m_done) return;
    m_graceTimer->stop();
    const std::set<HttpConnection*> connections = m_connections;  // aborting one forgets it
    for (HttpConnection* c : connections) c->abort();
    // done is moved out and cleared before the call, so it runs once even if it leads back here.
    auto done = std::move(m_done);
    m_done = nullptr;
    done();
}

}  // namespace zelko::exchange
