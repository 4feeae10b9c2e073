// Command-line options of zelko-exchange.
#include "exchange_server/server_options.h"

#include <charconv>
#include <cstdlib>

namespace zelko::exchange {
namespace {

// A variable that is unset and one that is set to the empty string both come back as "", so every
// fallback below treats an empty value as if nothing were set.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

bool IsUsableBaseUrl(const std::string& url) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) return false;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // u <= 32 covers control characters and the space, and u >= 127 covers DEL and every
        // non-ASCII byte, so an address written in raw UTF-8 is refused.
        if (u <= 32 || u >= 127 || c == '[' || c == ']' || c == '<' || c == '>' || c == '"') return false;
    }
    return url.size() > 8;
}

// Arguments are read in one pass, and a later copy of an option overwrites an earlier one. --help
// and --version only set flags and parsing goes on, so an unknown option after --help still fails.
// error is written through on failure, so it must not be null. The environment is read only after
// every argument has been accepted.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string* error) {
    ServerOptions o;
    bool haveDb = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string name = a;
        std::optional<std::string> value;
        // Only a "--" argument with "=" is split. "-h=1" stays whole and is an unknown option,
        // while "--help=1" counts as --help and its value is ignored.
        if (const std::size_t eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
        }
        if (name == "--help" || name == "-h") {
            o.help = true;
            continue;
        }
        if (name == "--version") {
            o.version = true;
            continue;
        }
        const bool takesValue = name == "--port" || name == "--listen" || name == "--db" ||
                                name == "--data-dir" || name == "--base-url";
        if (!takesValue) {
            *error = "unknown option " + a;
            return std::nullopt;
        }
        // When there is no "=", the next argument is taken as it is, even if it starts with "--".
        // For example "--db --port" sets db to "--port".
        if (!value) {
            if (i + 1 >= args.size()) {
                *error = name + " needs a value";
                return std::nullopt;
            }
            value = args[++i];
        }
        if (name == "--port") {
            int port = -1;
            const auto [ptr, ec] = std::from_chars(value->data(), value->data() + value->size(), port);
            // from_chars takes no sign or spaces. The ptr check refuses trailing text such as
            // "80x", and the -1 start value covers nothing being parsed. "080" is read as 80.
            if (ec != std::errc() || ptr != value->data() + value->size() || port < 0 || port > 65535) {
                *error = "--port takes a number from 0 to 65535";
                return std::nullopt;
            }
            o.port = port;
        } else if (name == "--listen") {
            o.listen = *value;
        } else if (name == "--db") {
            o.db = *value;
            // haveDb keeps an explicit "--db=" empty instead of replacing it from the environment.
            haveDb = true;
        } else if (name == "--data-dir") {
            o.dataDir = *value;
        } else {
            if (!IsUsableBaseUrl(*value)) {
                *error = "--base-url takes an http:// or https:// address without blanks or brackets";
                return std::nullopt;
            }
            o.baseUrl = *value;
        }
    }
    if (!haveDb) o.db = Env("ZELKO_EXCHANGE_DB");
    // An empty dataDir is taken as unset, so "--data-dir=" falls back just like leaving the option
    // out.
    if (o.dataDir.empty()) o.dataDir = Env("ZELKO_DATA");
    if (o.dataDir.empty()) {
        const std::string xdg = Env("XDG_DATA_HOME");
        const std::string home = Env("HOME");
        // For example, XDG_DATA_HOME=/x gives "/x/zelko". With that unset and HOME=/home/u the
        // result is "/home/u/.local/share/zelko". With neither set it is the current folder.
        o.dataDir = !xdg.empty() ? xdg + "/zelko" : (!home.empty() ? home + "/.local/share/zelko" : ".");
    }
    return o;
}

}  // namespace zelko::exchange
