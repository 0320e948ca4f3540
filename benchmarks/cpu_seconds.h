#pragma once
// Processor time by one of the kernel's CPU-time clocks, in seconds:
// CLOCK_PROCESS_CPUTIME_ID for every thread of the process (user and
// system), CLOCK_THREAD_CPUTIME_ID for the calling thread alone. Either is
// the figure for one core, whatever else the machine is doing.
#include <time.h>

namespace tavo::bench {

inline double CpuSeconds(clockid_t clock) {
    timespec ts {};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace tavo::bench
