// The second copy's notice.
#include "app/instance_notice.h"

namespace zelko::app {

// The folder stands on a line of its own between the first sentence and the advice.
std::string OtherCopyNotice(const std::string& folder) {
    return "Another copy of Zelko! is already running on the data folder\n" + folder +
           "\n\nYou may go on working here. Whoever saves a profile the other copy has changed is asked "
           "which one to keep; to keep things simple, close one of the copies when you are done.";
}

}  // namespace zelko::app
