// A shared library that goes wrong on purpose, for the test that shows a
// sanitizer report from a library a program loads fails the sanitizer run
// as one from the program's own code does. Linked as libTavoDll.so is, and
// loaded by the faulty child the way the programs load libTavoDll.so.
// Built only with the sanitizers, and never part of the normal run.
#include <climits>

extern "C" {

// A signed addition that overflows.
__attribute__((visibility("default"))) int FaultyLibraryOverflow(int addend) {
    const volatile int largest = INT_MAX;
    return largest + addend;
}

// A read at `offset` from a block already freed, through a copy the
// compiler cannot follow, so that only the sanitizer sees the block is gone.
__attribute__((visibility("default"))) int FaultyLibraryReadFreed(int offset) {
    char* volatile block = new char[8];
    delete[] block;
    return block[offset];
}

}  // extern "C"
