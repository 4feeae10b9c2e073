// One client connection of the exchange's listener: reads requests, answers them in order,
// and closes itself when the client asks, on a refused request, when idle, or at a stop.
#pragma once

#include <QTcpSocket>
#include <QTimer>

#include "exchange_server/exchange_routes.h"
#include "exchange_server/http_request_reader.h"

namespace zelko::exchange {

class HttpListener;

class HttpConnection {
  public:
    HttpConnection(HttpListener& listener, QTcpSocket* socket);
    ~HttpConnection();

    // At a stop: closes now when no request is in hand, else after its answer.
    void stopSoon();
    // Closes at once, dropping anything unsent.
    void abort();

  private:
    void readSome();
    void respond(const HttpResponse& response, bool keepAlive);
    void closeAfterWrite();
    void linger();
    void drain();
    void restartIdle();

    HttpListener& m_listener;
    QTcpSocket* m_socket;
    HttpRequestReader m_reader;
    QTimer m_idle;
    bool m_closing = false;
    bool m_lingering = false;
    qint64 m_drained = 0;
};

// The framed bytes of a response.
QByteArray FrameResponse(const HttpResponse& response, bool keepAlive);

}  // namespace zelko::exchange
