// Mapping of system errors to the platform layer's results.
#include "platform/io_result.h"

#include <cerrno>
#include <cstring>

namespace zelko::platform {

// Each errno not listed in the switch stays IoError. For example, ENOENT with what "Cannot read"
// and path "/d/a.ini" gives NotFound and the message "Cannot read /d/a.ini: " followed by the
// system's text, while EISDIR gives IoError.
IoResult IoResultFromErrno(int err, std::string_view what, std::string_view path) {
    IoStatus status = IoStatus::IoError;
    switch (err) {
        case ENOENT:
        case ENOTDIR: status = IoStatus::NotFound; break;
        case EACCES:
        case EPERM:
        case EROFS: status = IoStatus::AccessDenied; break;
        case ENOSPC:
        case EDQUOT: status = IoStatus::DiskFull; break;
        case EFBIG: status = IoStatus::TooLarge; break;
        case ENAMETOOLONG:
        case EINVAL: status = IoStatus::InvalidArgument; break;
        default: break;
    }
    // The message is built the same way for every code, known or not, so the system's own text
    // always ends it.
    std::string message(what);
    message += ' ';
    message += path;
    message += ": ";
    message += std::strerror(err);
    return {status, std::move(message)};
}

IoResult MakeIoResult(IoStatus status, std::string message) {
    return {status, std::move(message)};
}

}  // namespace zelko::platform
