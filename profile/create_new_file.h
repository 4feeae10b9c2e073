// Creating a file only where nothing of that name exists yet, so that a new profile never
// replaces one another program has created since the folder was listed. The contents are
// written to a temporary file beside the target, flushed, and then linked under the target's
// name, which fails when any entry of that name exists (a file, a folder, a dangling link).
// Readers never see a half-written file, and a failure leaves nothing behind.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/io_result.h"

namespace zelko::profile {

enum class CreateOutcome {
    Created,
    Exists,  // something of that name is there; nothing was written
    Failed,  // see the IoResult; nothing was left behind
};

struct CreateResult {
    CreateOutcome outcome = CreateOutcome::Failed;
    platform::IoResult io;  // the failure, on Failed
};

// Creates the file with the given bytes, flushed to disk, with the process's default
// permissions. On a file system without hard links the file is created in place (O_EXCL) and
// removed again when writing it fails.
CreateResult CreateFileIfAbsent(const std::string& path, std::string_view contents);

// Test seam for fault injection: when set, the hook is called before each step and a non-zero
// return makes that step fail with that errno value.
enum class CreateStep { CreateTemp, Write, Sync, Link };
void SetCreateFaultHookForTesting(std::function<int(CreateStep)> hook);

}  // namespace zelko::profile
