// Locked writes of the recipe tables.
#include "recipes/table_locks.h"

#include <chrono>
#include <thread>

#include "datasets/UTzFDS.h"

namespace zelko::recipes {

bool LockBriefly(datasets::TTzDbf& table, LockOperation lock) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
    // The lock method is called through the member pointer on each round, and a true result ends
    // the wait at once.
    while (!(table.*lock)()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        // A 2 ms sleep between tries keeps the loop from spinning, and the deadline is checked
        // before each sleep.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool WriteLocked(datasets::TTzDbf& table, LockOperation lock, WriteOperation write) {
    if (!LockBriefly(table, lock)) return false;
    (table.*write)();
    // UnLock is reached only after a lock was granted.
    table.UnLock();
    return true;
}

}  // namespace zelko::recipes
