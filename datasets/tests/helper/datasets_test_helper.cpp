// A second program for the lock tests of the table component. Arguments: the table file and a
// record number. It opens the table shared, locks that record, prints "locked" (or "refused"),
// and holds the lock until a line arrives on its standard input or the input closes.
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
        Go(std::stol(argv[2]));
        std::cout << (RLock() ? "locked" : "refused") << std::endl;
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
