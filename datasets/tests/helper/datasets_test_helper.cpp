// A second program for the lock tests of the table component. Arguments: the table file and a
// record number, or "append" for the append lock. It opens the table shared, takes the lock,
// prints "locked" (or "refused"), and holds the lock until a line arrives on its standard input
// or the input closes; then it prints "released".
#include <iostream>
#include <string>

#include "engine/errors.h"
#include "engine/navigation.h"
#include "engine/workarea.h"

using namespace zelko::engine;

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    SetRaiseExceptions(true);
    try {
        Use(argv[1]);
        bool locked = false;
        if (std::string(argv[2]) == "append") {
            locked = ALock();
        } else {
            Go(std::stol(argv[2]));
            locked = RLock();
        }
        std::cout << (locked ? "locked" : "refused") << std::endl;
        std::string line;
        std::getline(std::cin, line);
        Unlock();
        std::cout << "released" << std::endl;
    } catch (const EVovuzError&) {
        std::cout << "error " << EngineStatus << std::endl;
        CloseEngine();
        return 1;
    }
    CloseEngine();
    return 0;
}
