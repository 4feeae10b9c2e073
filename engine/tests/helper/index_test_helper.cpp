// A second program for the sharing tests of the index layer; its commands are described in
// index_helper_commands.h.
#include "index_helper_commands.h"

int main(int argc, char** argv) { return zelko::engine::test::RunIndexHelper(argc, argv, stdout); }
