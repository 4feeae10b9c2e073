// zelko: the diet diary program.
#include "app/program.h"

int main(int argc, char** argv) { return zelko::app::RunZelko(argc, argv); }
