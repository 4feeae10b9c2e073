// Tells whether another copy of the program runs on the same data folder: each copy holds a
// lock on one file in the folder for as long as it runs. The lock is an open-file-description
// lock, so two opens conflict even inside one process, and it goes away with the process that
// held it (a crashed copy leaves nothing behind that would have to be cleaned up).
#pragma once

#include <string>

namespace zelko::platform {

// The lock file's name in the data folder.
inline constexpr const char* kInstanceLockName = "zelko.lock";

class InstanceLock {
  public:
    // Opens (creating) the lock file in folder and tries to take its lock without waiting.
    explicit InstanceLock(const std::string& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Another copy holds the lock: it runs on this folder.
    bool otherCopyRunning() const { return m_otherCopy; }
    // This copy holds the lock.
    bool held() const { return m_held; }

  private:
    int m_fd = -1;
    bool m_held = false;
    bool m_otherCopy = false;
};

}  // namespace zelko::platform
