/*
 * Sends a request over a serial port and gathers the answer: Transact empties the buffer and
 * writes, then ReadUntil reads in rounds against one fixed deadline.
 */
#include "testing/simulator/reply_reader.h"

namespace tavo::simulator {

platform::Result ReadUntil(platform::SerialPort& port, std::string& out, char end, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Only bytes added by this call are searched, each once: with 5 bytes already in out, the
    // first search starts at index 5.
    std::size_t scanned = out.size();
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return platform::Result::Ok();
        platform::Result r = port.Read(out, 4096, static_cast<int>(left.count()), 0);
        if (!r) return r;
        if (out.find(end, scanned) != std::string::npos) return platform::Result::Ok();
        scanned = out.size();
    }
}

platform::Result Transact(platform::SerialPort& port, const std::string& request, std::string& reply, char end,
                          std::chrono::milliseconds timeout) {
    reply.clear();
    if (platform::Result r = port.Write(request, 1000); !r) return r;
    return ReadUntil(port, reply, end, timeout);
}

}  // namespace tavo::simulator
