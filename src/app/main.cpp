/*
 * Hands the command line to RunComposer and returns its exit status.
 */
#include "app/ComposerProgram.h"

int main(int argc, char* argv[]) { return RunComposer(argc, argv); }
