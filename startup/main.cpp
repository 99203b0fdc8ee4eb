// glimmer: the screen saver and maker of screen savers.
#include "platform/kernel/ProgramEnd.h"
#include "startup/ProgramEntry.h"

// The end of main is one more way of ending: it goes through the same end.
int main(int argc, char** argv) { EndProgram(ProgramEntry(argc, argv)); }
