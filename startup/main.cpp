// glimmer: the screen saver and maker of screen savers.
#include "startup/ProgramEntry.h"

int main(int argc, char** argv) { return ProgramEntry(argc, argv); }
