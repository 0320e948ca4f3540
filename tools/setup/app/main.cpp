/*
 * Hands the process's arguments to RunTset and returns its exit code.
 */
#include "tools/setup/app/tset_application.h"

int main(int argc, char** argv) { return tavo::setup::RunTset(argc, argv); }
