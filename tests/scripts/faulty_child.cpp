// A program that goes wrong on purpose, in the one way its argument names,
// for the test that shows a sanitizer report fails the sanitizer run:
//   leak       one block nobody frees
//   freed      a read from a block already freed
//   undefined  a signed addition that overflows
//   none       nothing: it ends cleanly
// Built only with the sanitizers, and never part of the normal run.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

void* volatile kept = nullptr;

}  // namespace

int main(int argc, char** argv) {
    const std::string fault = argc > 1 ? argv[1] : "";
    if (fault == "leak") {
        // Taken and dropped on a thread of its own, whose stack is gone when
        // the leak check runs: no stale copy of the address can keep the
        // block reachable.
        std::thread([] {
            kept = std::malloc(64);
            kept = nullptr;
        }).join();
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
    return fault == "none" ? 0 : 2;
}
