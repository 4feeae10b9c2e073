// The data folder's lock of a running copy.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace zelko::platform {

InstanceLock::InstanceLock(const std::string& folder) {
    const std::string path = folder + "/" + kInstanceLockName;
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder where the file cannot be made (read-only) tells nothing: no notice then.
    if (m_fd < 0) return;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    if (::fcntl(m_fd, F_OFD_SETLK, &lock) == 0) {
        m_held = true;
    } else {
        m_otherCopy = errno == EAGAIN || errno == EACCES;
        ::close(m_fd);
        m_fd = -1;
    }
}

InstanceLock::~InstanceLock() {
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace zelko::platform
