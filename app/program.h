// The program's start: the command line, the data folder, the toolkit, the main window and
// the message loop.
#pragma once

namespace zelko::app {

// Runs the program; returns its exit code (0 also when start-up ended without a window, 1 when
// the data folder cannot be used, 2 for a wrong command line).
int RunZelko(int argc, char** argv);

}  // namespace zelko::app
