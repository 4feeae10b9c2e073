// zelko-exchange: the recipe exchange web service the program talks to.
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <cstdio>
#include <string>
#include <vector>

#include "exchange_server/exchange_routes.h"
#include "exchange_server/http_listener.h"
#include "exchange_server/recipe_store.h"
#include "exchange_server/server_options.h"

namespace {

int g_signalPipe[2] = {-1, -1};

// Only writes one byte: the stop itself runs in the event loop.
void OnStopSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &byte, 1);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zelko::exchange;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = ParseServerOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "zelko-exchange: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options->version) {
        std::puts("zelko-exchange 0.1.0");
        return 0;
    }

    QCoreApplication app(argc, argv);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) {
        std::perror("zelko-exchange: socketpair");
        return 1;
    }
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);

    const auto target = ParseStoreTarget(options->db, options->dataDir, &error);
    if (!target) {
        std::fprintf(stderr, "zelko-exchange: %s\n", error.c_str());
        return 2;
    }
    if (!target->postgres && options->db.empty() &&
        !QDir().mkpath(QString::fromStdString(options->dataDir))) {
        std::fprintf(stderr, "zelko-exchange: cannot create the data folder %s\n", options->dataDir.c_str());
        return 1;
    }
    RecipeStore store;
    if (!store.open(*target, &error)) {
        std::fprintf(stderr, "zelko-exchange: %s\n", error.c_str());
        return 1;
    }

    const QHostAddress address(QString::fromStdString(options->listen));
    if (address.isNull()) {
        std::fprintf(stderr, "zelko-exchange: --listen takes an IP address, not %s\n",
                     options->listen.c_str());
        return 2;
    }
    // The routes need the base address, which names the port only known after listening.
    std::string baseUrl = options->baseUrl;
    std::unique_ptr<ExchangeRoutes> routes = std::make_unique<ExchangeRoutes>(store, baseUrl);
    HttpListener listener(*routes, ListenerSettings{});
    QString listenError;
    if (!listener.listen(address, static_cast<quint16>(options->port), &listenError)) {
        std::fprintf(stderr, "zelko-exchange: cannot listen on %s port %d: %s\n", options->listen.c_str(),
                     options->port, listenError.toStdString().c_str());
        return 1;
    }
    if (baseUrl.empty()) {
        // An IPv6 literal needs brackets, which the location page cannot carry.
        std::string host = options->listen;
        if (address == QHostAddress::AnyIPv4) host = "127.0.0.1";
        if (address.protocol() == QAbstractSocket::IPv6Protocol) host = "localhost";
        baseUrl = "http://" + host + ":" + std::to_string(listener.port());
        routes->setBaseUrl(baseUrl);
    }
    std::printf("zelko-exchange listening on http://%s:%u (base %s, %s)\n", options->listen.c_str(),
                static_cast<unsigned>(listener.port()), baseUrl.c_str(),
                target->postgres ? "PostgreSQL" : target->sqlitePath.toStdString().c_str());
    std::fflush(stdout);

    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char byte;
        [[maybe_unused]] const auto n = ::read(g_signalPipe[0], &byte, 1);
        notifier.setEnabled(false);
        listener.stop([&] {
            store.close();
            QCoreApplication::exit(0);
        });
    });
    return app.exec();
}
