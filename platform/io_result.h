// The outcome of a file operation of the platform layer: a kind the caller can act on and a
// message for the user that names the file and the cause.
#pragma once

#include <string>
#include <string_view>

namespace zelko::platform {

enum class IoStatus {
    Ok,
    NotFound,         // the file or its folder does not exist
    AccessDenied,     // the system refused (permissions, read-only file system)
    ReadOnly,         // the file is marked read-only (no write permission bit at all)
    TooLarge,         // larger than the reader accepts
    DiskFull,
    InvalidArgument,  // a name that cannot be stored (empty, holds a line break, ...)
    IoError,          // any other failure of the system
};

struct IoResult {
    IoStatus status = IoStatus::Ok;
    std::string message;  // empty when ok

    bool ok() const { return status == IoStatus::Ok; }
};

// Builds the result for a failed system call: the status from errno, the message
// "<what> <path>: <system text>".
IoResult IoResultFromErrno(int err, std::string_view what, std::string_view path);
IoResult MakeIoResult(IoStatus status, std::string message);

}  // namespace zelko::platform
