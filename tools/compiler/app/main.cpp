/*
 * Hands the command line to RunTcomp and returns its exit code.
 */
#include "tools/compiler/app/tcomp_application.h"

int main(int argc, char** argv) { return tavo::compiler::RunTcomp(argc, argv); }
