// Locked writes of the recipe tables. Another program's write holds a lock for milliseconds:
// a lock is waited for a little rather than the write given up at once.
#pragma once

namespace zelko::datasets {
class TTzDbf;
}

namespace zelko::recipes {

using LockOperation = bool (datasets::TTzDbf::*)();
using WriteOperation = void (datasets::TTzDbf::*)();

// Tries the lock until it is granted or two seconds have passed.
bool LockBriefly(datasets::TTzDbf& table, LockOperation lock);

// The write under the lock, then unlocked; false (nothing written) when the lock was refused.
bool WriteLocked(datasets::TTzDbf& table, LockOperation lock, WriteOperation write);

}  // namespace zelko::recipes
