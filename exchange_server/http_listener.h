// The exchange's HTTP/1.1 listener on Qt Network: keep-alive connections read through
// HttpRequestReader (so a request head is checked before its body is read), idle connections
// closed after a time, a bound on connections, and a clean stop that finishes the requests in
// hand. One thread; requests are answered in the order they arrive on a connection.
#pragma once

#include <functional>
#include <memory>
#include <set>

#include <QHostAddress>
#include <QString>

#include "exchange_server/exchange_routes.h"
#include "exchange_server/http_request_reader.h"

class QTcpServer;
class QTimer;

namespace zelko::exchange {

class HttpConnection;

struct ListenerSettings {
    HttpLimits limits;
    int idleMs = 10000;        // a connection without a whole request for this long is closed
    int maxConnections = 512;  // further connections get 503 and are closed (well below 1024 descriptors)
    int stopGraceMs = 4000;    // requests in hand at a stop get this long to finish
};

class HttpListener {
  public:
    HttpListener(ExchangeRoutes& routes, ListenerSettings settings);
    ~HttpListener();

    bool listen(const QHostAddress& address, quint16 port, QString* error);
    quint16 port() const;

    // Stops accepting, closes idle connections, lets requests in hand finish (their answers
    // say "Connection: close"), then calls done once every connection is gone or the grace
    // time is over.
    void stop(std::function<void()> done);

    // Used by the connections.
    ExchangeRoutes& routes() { return m_routes; }
    const ListenerSettings& settings() const { return m_settings; }
    bool stopping() const { return m_stopping; }
    void forget(HttpConnection* connection);

  private:
    void accept();
    void finishStop();

    ExchangeRoutes& m_routes;
    ListenerSettings m_settings;
    std::unique_ptr<QTcpServer> m_server;
    std::unique_ptr<QTimer> m_graceTimer;
    std::set<HttpConnection*> m_connections;
    bool m_stopping = false;
    std::function<void()> m_done;
};

}  // namespace zelko::exchange
