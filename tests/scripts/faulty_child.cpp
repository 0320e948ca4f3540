// A program that goes wrong on purpose, in the one way its argument names,
// for the test that shows a sanitizer report fails the sanitizer run:
//   leak       one block nobody frees, taken through code without frame
//              pointers
//   freed      a read from a block already freed
//   undefined  a signed addition that overflows
//   library-undefined  the same addition, in the faulty library
//   library-freed      the same read, in the faulty library
//   none       nothing: it ends cleanly
// The faulty library is loaded from beside the program, as the programs
// load libTavoDll.so.
// Built only with the sanitizers, and never part of the normal run.
#include <dlfcn.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/folders.h"

namespace {

void* volatile kept = nullptr;

// Built without frame pointers, as Qt's own code is: the quick way of
// tracing an allocation cannot see past it to its caller.
__attribute__((noinline, optimize("omit-frame-pointer"))) void TakeBlockAndDropIt() {
    kept = std::malloc(64);
    kept = nullptr;
}

// Whether a leak's trace names this function shows how far the sanitizer
// traced the allocation.
__attribute__((noinline)) void LeakThroughCodeWithoutFramePointers() {
    TakeBlockAndDropIt();
    kept = nullptr;
}

// Calls `function` of the faulty library; 2 when it cannot be loaded.
int CallFaultyLibrary(const char* function, int argument) {
    const std::string path = tavo::platform::JoinPath(tavo::platform::ProgramFolder(), FAULTY_LIBRARY_FILE);
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    void* symbol = dlsym(library, function);
    if (!symbol) return 2;
    return reinterpret_cast<int (*)(int)>(symbol)(argument);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string fault = argc > 1 ? argv[1] : "";
    if (fault == "leak") {
        // Taken and dropped on a thread of its own, whose stack is gone when
        // the leak check runs: no stale copy of the address can keep the
        // block reachable.
        std::thread([] { LeakThroughCodeWithoutFramePointers(); }).join();
        return 0;
    }
    if (fault == "freed") {
        // Read through a copy the compiler cannot follow, so that only the
        // sanitizer sees the block is gone.
        char* volatile block = new char[8];
        delete[] block;
        return block[0];
    }
    if (fault == "undefined") {
        const volatile int largest = INT_MAX;
        std::printf("%d\n", largest + argc);
        return 0;
    }
    if (fault == "library-undefined") {
        std::printf("%d\n", CallFaultyLibrary("FaultyLibraryOverflow", argc));
        return 0;
    }
    if (fault == "library-freed") return CallFaultyLibrary("FaultyLibraryReadFreed", 0);
    return fault == "none" ? 0 : 2;
}
