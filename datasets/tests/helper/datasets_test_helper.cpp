// A second program for the lock tests of the table component. Arguments: the table file and
// what to hold:
//   <n>      the record lock of record n
//   append   the append lock
//   memo     the memo file's write lock
//   reader   a read registration in the index semaphore (as while walking the index)
//   index    only a login to the index: prints "opened" once the table is open, then logs in
//   opens:<n>  opens the table with its index and closes it again, n times, then prints
//            "opened <n>" and ends (no lock, no waiting)
// It prints "locked" (or "refused"), holds until a line arrives on its standard input or the
// input closes, lets go and prints "released". A failure prints "error <code>".
#include <iostream>
#include <string>

#include "engine/Memo.h"
#include "engine/TzNdx.h"
#include "engine/errors.h"
#include "engine/layers.h"
#include "engine/navigation.h"
#include "engine/workarea.h"

using namespace zelko::engine;

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    SetRaiseExceptions(true);
    InstallMemoFiles();
    IndexInit();
    const std::string what = argv[2];
    try {
        if (what.rfind("opens:", 0) == 0) {
            const int n = std::stoi(what.substr(6));
            for (int i = 0; i < n; ++i) {
                Use(argv[1]);
                SetIndexTo();
                CloseAll();
            }
            std::cout << "opened " << n << std::endl;
            CloseEngine();
            return 0;
        }
        Use(argv[1]);
        bool locked = false;
        if (what == "append") {
            locked = ALock();
        } else if (what == "memo") {
            locked = LockMemoFile(0);
        } else if (what == "reader") {
            SetIndexTo();
            InstalledIndexLayer()->IndexReadSemaphore(true);
            locked = true;
        } else if (what == "index") {
            std::cout << "opened" << std::endl;
            SetIndexTo();
            locked = true;
        } else {
            Go(std::stol(what));
            locked = RLock();
        }
        std::cout << (locked ? "locked" : "refused") << std::endl;
        std::string line;
        std::getline(std::cin, line);
        if (what == "memo") UnlockMemoFile();
        if (what == "reader") InstalledIndexLayer()->IndexReadSemaphore(false);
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
