// A second program for the sharing tests. It runs the engine commands given as arguments,
// in order, and prints one line per answer:
//   use:<file>  exclusive:<file>  flock  alock  rlock:<n>  unlock  count  last
//   append:<n>:<name>   (append lock, n records with field 1 = name, unlock)
//   appendwait:<n>:<name>  (as append, but tries the append lock until it is free, up to 20 s)
//   wait                (prints "ready", then waits until its standard input closes)
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "engine/errors.h"
#include "engine/navigation.h"
#include "engine/workarea.h"

using namespace zelko::engine;

int main(int argc, char** argv) {
    SetRaiseExceptions(true);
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
            } else if (cmd == "exclusive") {
                Use(arg + " EXCLUSIVE");
            } else if (cmd == "flock") {
                std::cout << FLock() << std::endl;
            } else if (cmd == "alock") {
                std::cout << ALock() << std::endl;
            } else if (cmd == "rlock") {
                Go(std::stol(arg));
                std::cout << RLock() << std::endl;
            } else if (cmd == "unlock") {
                Unlock();
            } else if (cmd == "count") {
                std::cout << RecCount() << std::endl;
            } else if (cmd == "last") {
                GoBottom();
                const std::uint8_t* p = FieldAddress(1);
                std::cout << std::string(reinterpret_cast<const char*>(p + 1), p[0]) << std::endl;
            } else if (cmd == "append" || cmd == "appendwait") {
                auto colon = arg.find(':');
                int n = std::stoi(arg.substr(0, colon));
                std::string name = arg.substr(colon + 1);
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                bool locked = ALock();
                while (!locked && cmd == "appendwait" && std::chrono::steady_clock::now() < until) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    locked = ALock();
                }
                if (!locked) {
                    std::cout << "refused" << std::endl;
                    continue;
                }
                for (int k = 0; k < n; ++k) {
                    ClearRecord();
                    std::uint8_t* p = FieldAddress(1);
                    p[0] = std::uint8_t(name.size());
                    std::memcpy(p + 1, name.data(), name.size());
                    Append();
                }
                Unlock();
                std::cout << "appended" << std::endl;
            } else if (cmd == "wait") {
                std::cout << "ready" << std::endl;
                std::string line;
                while (std::getline(std::cin, line)) {
                }
            } else {
                std::cout << "unknown " << cmd << std::endl;
                return 2;
            }
        }
    } catch (const EVovuzError& e) {
        std::cout << "error " << EngineStatus << std::endl;
        CloseEngine();
        return 1;
    }
    CloseEngine();
    return 0;
}
