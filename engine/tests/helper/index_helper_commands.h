// The commands of the index helper, a second program for the sharing tests of the index layer.
// Each argument is one command; answers are printed one per line:
//   use:<table>          opens the table shared with its production index (tag 1 controls)
//   usetable:<table>     opens the table shared without its index
//   ready                prints "ready"
//   go                   waits for a line on standard input (or its end)
//   readuntil            walks the controlling tag top to bottom again and again until standard
//                        input closes, printing "walked <entries>" after each walk, then
//                        "walks <n> bad <m> reloads <r>": bad counts walks whose names were not
//                        strictly rising
//   walk                 prints every entry as "<name>/<record>", then "end"
//   range:<prefix>       one range read of the prefix: every entry as "<name>/<record>", then "end"
//   ranges:<prefix>:<n>  n range reads of the prefix, then "ranges <n> bad <m> visited <v>": bad
//                        counts reads whose names did not rise strictly, did not begin with the
//                        prefix or whose count field did not match the name (HelperCheck)
//   append:<n>:<prefix>  appends n records named prefix + 0 .. n-1, one append lock each
//   close                closes everything (the semaphore file goes with the last program)
// The tests run it as its own program, or, while the build has no such program, as a fresh
// run of the test program itself that does nothing else (a separate process all the same).
#pragma once

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/TzNdx.h"
#include "engine/errors.h"
#include "engine/mdx_area.h"
#include "engine/navigation.h"
#include "engine/workarea.h"

namespace zelko::engine::test {

inline std::string HelperName() {
    const std::uint8_t* p = FieldAddress(1);
    std::string s(reinterpret_cast<const char*>(p + 1), p[0]);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// One walk in key order; false when the names did not rise strictly.
inline bool HelperWalk(std::vector<std::pair<std::string, std::uint32_t>>* entries) {
    bool rising = true;
    for (GoTop(); !dEOF(); Skip(1)) {
        std::string name = HelperName();
        if (!entries->empty() && !(entries->back().first < name)) rising = false;
        entries->emplace_back(std::move(name), RecNo());
    }
    return rising;
}

// The count a writer stores beside a name, so that a reader can tell a torn record.
inline std::int32_t HelperCheck(const std::string& name) {
    std::int32_t sum = 0;
    for (unsigned char c : name) sum = sum * 31 % 99991 + c;
    return sum;
}

// One range read of the prefix; false when a record broke the rules of the "ranges" command.
inline bool HelperRange(const std::string& prefix, std::vector<std::pair<std::string, std::uint32_t>>* entries) {
    bool good = true;
    ReadKeyRange(prefix, false, [&] {
        std::string name = HelperName();
        std::int32_t count = 0;
        std::memcpy(&count, FieldAddress(2), 4);
        if (name.rfind(prefix, 0) != 0 || count != HelperCheck(name)) good = false;
        if (!entries->empty() && !(entries->back().first < name)) good = false;
        entries->emplace_back(std::move(name), RecNo());
        return true;
    });
    return good;
}

inline bool HelperInputClosed() {
    struct pollfd in {};
    in.fd = 0;
    in.events = POLLIN;
    if (::poll(&in, 1, 0) <= 0) return false;
    char buffer[64];
    return ::read(0, buffer, sizeof buffer) <= 0;
}

// Answers go to out.
inline int RunIndexHelper(int argc, char** argv, FILE* out) {
    SetRaiseExceptions(true);
    IndexInit();
    try {
        for (int i = 1; i < argc; ++i) {
            std::string cmd = argv[i];
            std::string arg;
            if (auto colon = cmd.find(':'); colon != std::string::npos) {
                arg = cmd.substr(colon + 1);
                cmd.resize(colon);
            }
            if (cmd == "use") {
                Use(arg);
                SetIndexTo();
            } else if (cmd == "usetable") {
                Use(arg);
            } else if (cmd == "go") {
                char c = 0;
                while (::read(0, &c, 1) == 1 && c != '\n') {
                }
            } else if (cmd == "ready") {
                std::fprintf(out, "ready\n");
                std::fflush(out);
            } else if (cmd == "readuntil") {
                int walks = 0, bad = 0;
                do {
                    std::vector<std::pair<std::string, std::uint32_t>> entries;
                    if (!HelperWalk(&entries)) ++bad;
                    ++walks;
                    std::fprintf(out, "walked %zu\n", entries.size());
                    std::fflush(out);
                } while (!HelperInputClosed());
                std::fprintf(out, "walks %d bad %d reloads %d\n", walks, bad, mdx::ReloadCount());
                std::fflush(out);
            } else if (cmd == "walk") {
                std::vector<std::pair<std::string, std::uint32_t>> entries;
                HelperWalk(&entries);
                for (auto& [name, recno] : entries) std::fprintf(out, "%s/%u\n", name.c_str(), recno);
                std::fprintf(out, "end\n");
                std::fflush(out);
            } else if (cmd == "range") {
                std::vector<std::pair<std::string, std::uint32_t>> entries;
                HelperRange(arg, &entries);
                for (auto& [name, recno] : entries) std::fprintf(out, "%s/%u\n", name.c_str(), recno);
                std::fprintf(out, "end\n");
                std::fflush(out);
            } else if (cmd == "ranges") {
                auto colon = arg.find(':');
                const std::string prefix = arg.substr(0, colon);
                const int n = std::stoi(arg.substr(colon + 1));
                int bad = 0;
                std::size_t visited = 0;
                for (int k = 0; k < n; ++k) {
                    std::vector<std::pair<std::string, std::uint32_t>> entries;
                    if (!HelperRange(prefix, &entries)) ++bad;
                    visited += entries.size();
                }
                std::fprintf(out, "ranges %d bad %d visited %zu\n", n, bad, visited);
                std::fflush(out);
            } else if (cmd == "append") {
                auto colon = arg.find(':');
                int n = std::stoi(arg.substr(0, colon));
                std::string prefix = arg.substr(colon + 1);
                for (int k = 0; k < n; ++k) {
                    while (!ALock()) {
                    }
                    ClearRecord();
                    std::string name = prefix + std::to_string(k);
                    std::uint8_t* p = FieldAddress(1);
                    p[0] = std::uint8_t(name.size());
                    std::memcpy(p + 1, name.data(), name.size());
                    Append();
                    Unlock();
                }
                std::fprintf(out, "appended\n");
                std::fflush(out);
            } else if (cmd == "close") {
                CloseAll();
            } else {
                std::fprintf(out, "unknown %s\n", cmd.c_str());
                std::fflush(out);
                return 2;
            }
        }
    } catch (const EVovuzError& e) {
        std::fprintf(out, "error %d %s\n", EngineStatus, e.what());
        std::fflush(out);
        CloseEngine();
        return 1;
    }
    CloseEngine();
    return 0;
}

}  // namespace zelko::engine::test
