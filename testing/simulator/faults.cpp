/*
 * Turns one finished reply into what goes out on the line, with the chosen faults applied. Shape
 * first rewrites the reply, then damages it, and last adds noise and cuts it into pieces, an order
 * that lets several faults act together. It also changes the caller's Faults, counting replies
 * down and resetting everything when the count runs out.
 */
#include "testing/simulator/faults.h"

#include <cstdint>
#include <random>
#include <string_view>

#include "testing/simulator/telegram_frame.h"

namespace tavo::simulator {
namespace {

// Drops the start character and two peripheral digits, and at the end two checksum digits and the
// terminator, so the reply must be a whole frame.
std::string Reframe(const std::string& reply, int peripheral) {
    const std::string_view inner = std::string_view(reply).substr(3, reply.size() - 6);
    return reply.front() == '$' ? FrameDollar(Decimal2(peripheral), inner) : FrameSlash(Decimal2(peripheral), inner);
}

// Each simulator's thread draws its own delays.
std::chrono::microseconds DrawDelay(const Faults& faults) {
    if (faults.delayMax <= faults.delay) return faults.delay;
    thread_local std::minstd_rand draw {std::random_device {}()};
    std::uniform_int_distribution<std::int64_t> us(std::chrono::microseconds(faults.delay).count(),
                                                   std::chrono::microseconds(faults.delayMax).count());
    return std::chrono::microseconds(us(draw));
}

}  // namespace

bool Faults::Any() const {
    return silent || delay.count() > 0 || delayMax.count() > 0 || fragmentSize > 0 || !noise.empty() || badChecksum || errorAnswer ||
           otherPeripheral >= 0 || truncateTo >= 0;
}

Transmission Shape(const std::string& reply, Faults& faults) {
    Transmission t;
    std::string bytes = reply;
    if (faults.errorAnswer && reply.front() == '/') bytes = FrameSlash(reply.substr(1, 2), "FF");
    if (faults.otherPeripheral >= 0) bytes = Reframe(bytes, faults.otherPeripheral);
    // Must follow the reframing above, which builds a new frame and would undo the wrong digit.
    if (faults.badChecksum) {
        char& digit = bytes[bytes.size() - 2];  // the second checksum digit, before ";" or the line feed
        digit = digit == '0' ? '1' : '0';
    }
    if (faults.truncateTo >= 0 && static_cast<std::size_t>(faults.truncateTo) < bytes.size())
        bytes.resize(static_cast<std::size_t>(faults.truncateTo));
    // Added after truncation, so truncateTo counts bytes of the reply alone.
    bytes = faults.noise + bytes;
    t.send = !faults.silent;
    t.delay = DrawDelay(faults);
    t.gap = faults.fragmentGap;
    if (faults.fragmentSize == 0) {
        t.pieces.push_back(bytes);
    } else {
        for (std::size_t at = 0; at < bytes.size(); at += faults.fragmentSize)
            t.pieces.push_back(bytes.substr(at, faults.fragmentSize));
    }
    // Silent replies count too. With replies at 2, the second call reaches 0 and clears the
    // faults, after its own transmission is complete.
    if (faults.replies > 0 && --faults.replies == 0) faults = Faults {};
    return t;
}

}  // namespace tavo::simulator
