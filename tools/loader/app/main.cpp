/*
 * Hands the command line to RunTsend and returns its exit code.
 */
#include "tools/loader/app/tsend_application.h"

int main(int argc, char** argv) { return tavo::loader::RunTsend(argc, argv); }
