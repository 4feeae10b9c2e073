// The command line of zelko-exchange.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zelko::exchange {

struct ServerOptions {
    std::string listen = "127.0.0.1";
    int port = 8642;      // 0: a free port, printed at start
    std::string db;       // --db, else ZELKO_EXCHANGE_DB; empty: SQLite in the data folder
    std::string dataDir;  // --data-dir, else ZELKO_DATA, else $XDG_DATA_HOME/zelko
    std::string baseUrl;  // --base-url; empty: http://<listen>:<port>
    bool help = false;
    bool version = false;
};

inline constexpr const char* kUsage =
    "Usage: zelko-exchange [options]\n"
    "The Zelko! recipe exchange: the web service the program's recipe exchange talks to.\n"
    "\n"
    "  --port N         port to listen on (default 8642; 0 picks a free port and prints it)\n"
    "  --listen ADDR    address to listen on (default 127.0.0.1)\n"
    "  --db TARGET      postgresql://user@host:port/db or sqlite:FILE (default: the\n"
    "                   environment variable ZELKO_EXCHANGE_DB, else exchange.sqlite in the\n"
    "                   data folder); keep passwords in ~/.pgpass or PGPASSWORD\n"
    "  --data-dir DIR   data folder (default: ZELKO_DATA, else $XDG_DATA_HOME/zelko)\n"
    "  --base-url URL   the address the location page names (default http://ADDR:PORT)\n"
    "  --help           show this text\n"
    "  --version        show the version\n";

// Reads argv (without argv[0]) and the environment; nullopt and *error on a bad option.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string* error);

// True for a base address the location page can name: http(s), no blanks, no "[" "]" "<" ">".
bool IsUsableBaseUrl(const std::string& url);

}  // namespace zelko::exchange
