/*
 * Turns a model's INI section into positioned panel elements and the telegrams that poll them. The
 * section is walked once: its first line gives the picture, later lines of a known kind give
 * elements, and texts add their reads on the way while LED registers are gathered for LedReads at
 * the end. A number that fails to parse stops the walk with layout.error set, and what was
 * gathered before stays in the layout. A key's tag starts with its address, which KeyForce takes
 * apart again.
 */
#include "workstation/monitor/front_panel_layout.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "protocol/hex_digits.h"
#include "protocol/telegram_checksum.h"
#include "protocol/troc.h"
#include "protocol/value_encoding.h"
#include "workstation/core/program_ini.h"
#include "workstation/monitor/text_case.h"
#include "workstation/monitor/window_read.h"

namespace tavo::monitor {
namespace {

// A value where a number belongs: error 13 of the panel's reading.
platform::Result TypeMismatch(const std::string& value) {
    return platform::Result::Fail("LblTipoNoCoincidente", 13, value);
}

// Part 1 of a field is its name, so the values start at part 2; a second value is used by the LED
// colours and by field 9.
std::string Value(const std::string& field) { return protocol::Troc(field, "-", 2); }
std::string SecondValue(const std::string& field) { return protocol::Troc(field, "-", 3); }

// The whole trimmed text must be a number: "12a", an empty text and a value too large for long all
// give nothing, where LeadingNumber would be more lenient.
std::optional<long> Number(const std::string& text) {
    const std::string t = Trim(text);
    long value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || error != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

// Expects a register from 0 to kLastRegister; a negative one would wrap to a large unsigned number
// in the cast and break the four-digit field.
std::string Hex4(long reg) { return protocol::PadZeros(protocol::HexNumber(static_cast<std::uint32_t>(reg)), 4); }

// The register after an address's leading character.
std::optional<long> AddressRegister(const std::string& address) {
    // The leading character is dropped without being checked, so "M20" and "I20" both give 20;
    // callers that care about the letter test it themselves.
    if (address.size() < 2) return std::nullopt;
    const auto reg = Number(address.substr(1));
    if (!reg || *reg < 0 || *reg > kLastRegister) return std::nullopt;
    return reg;
}

}  // namespace

// The unsigned cast keeps the shifts well defined for negative values. Example: 33023 is
// hexadecimal 80FF, so red is 255, green 128 and blue 0.
Rgb ColourOf(long value) {
    const auto v = static_cast<std::uint32_t>(value);
    return {static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF)};
}

// Takes the registers by value because it sorts them. They are not range-checked here;
// ReadFrontPanelLayout passes only registers that AddressRegister accepted.
std::vector<PanelTelegram> LedReads(const std::string& peripheral, std::vector<long> registers) {
    std::vector<PanelTelegram> reads;
    if (!IsPeripheral(peripheral) || registers.empty()) return reads;
    std::sort(registers.begin(), registers.end());
    auto add = [&](long first, long count) {
        reads.push_back({protocol::AddChecksum("/" + peripheral + "16" + Hex4(first) +
                                               protocol::HexByte(static_cast<std::uint8_t>(count))),
                         "FRONTAL-LED"});
    };
    // Example: 10, 11, 12 and 20 give two reads, register 000A with count 03 and register 0014
    // with count 01. A repeated register is not a successor of itself, so it starts a new run.
    long first = registers[0], count = 1;
    for (std::size_t i = 1; i < registers.size(); ++i) {
        if (registers[i] == registers[i - 1] + 1 && count < kMaxRegisterCount) {
            ++count;
            continue;
        }
        add(first, count);
        first = registers[i], count = 1;
    }
    // The loop emits a run only when the next one starts, so the last run is still open here.
    add(first, count);
    return reads;
}

std::optional<std::string> KeyForce(const std::string& peripheral, const std::string& tag) {
    const std::string address = protocol::Troc(tag, "-", 1);
    // A tag without "-" makes Troc return its marker; the whole tag is then the address.
    const auto reg = AddressRegister(address == protocol::kTrocNo ? tag : address);
    if (!reg || !IsPeripheral(peripheral)) return std::nullopt;
    return protocol::AddChecksum("/" + peripheral + "9C" + Hex4(*reg));
}

FrontPanelLayout ReadFrontPanelLayout(const std::string& iniBytes, const std::string& modelName,
                                      const std::string& peripheral) {
    FrontPanelLayout layout;
    const std::vector<std::string> items = core::ReadItems(iniBytes);
    const std::string header = "[MASCARA " + Upper(Trim(modelName)) + "]";
    // Both sides are in upper case, so the model's section is found whatever its case in the INI;
    // the first match wins.
    auto item = std::find_if(items.begin(), items.end(), [&](const std::string& i) { return Upper(i) == header; });
    if (item == items.end()) return layout;
    layout.found = true;
    // Without a valid peripheral the elements are still built, so the panel can be drawn but not
    // polled.
    const bool polled = IsPeripheral(peripheral);
    std::vector<long> leds;
    int counts[3] = {0, 0, 0};
    bool pictureRead = false;
    for (++item; item != items.end(); ++item) {
        const std::string& line = *item;
        std::string squeezed = line;
        squeezed.erase(std::remove(squeezed.begin(), squeezed.end(), ' '), squeezed.end());
        // A blank line or the next section header ends the section. The empty test comes first, so
        // line[0] exists when it is read.
        if (squeezed.empty() || line[0] == '[') break;
        // Twelve fields; a missing one reads like a field without any "-".
        std::vector<std::string> f = SplitFields(line, '|');
        // Guarantees that f[0] to f[11] exist for the direct indexing below; fields beyond the
        // twelfth are dropped.
        f.resize(12);
        auto number = [&](int n) -> std::optional<long> {
            const auto value = Number(Value(f[static_cast<std::size_t>(n - 1)]));
            // Records the error as a side effect; the caller must still test the result and
            // return. When several fields of one statement fail, the last one evaluated is the one
            // reported.
            if (!value) layout.error = TypeMismatch(Value(f[static_cast<std::size_t>(n - 1)]));
            return value;
        };
        if (!pictureRead) {
            pictureRead = true;
            layout.picture = Value(f[0]);
            const auto top = number(2), left = number(3);
            if (!top || !left) return layout;
            layout.pictureTop = *top, layout.pictureLeft = *left;
            continue;
        }
        // The kind is settled before any number is read, so a line of another kind is skipped
        // without raising an error or using up an index.
        const std::string kind = Upper(Value(f[0]));
        PanelElement e;
        if (kind == "LED") e.kind = PanelElementKind::Led;
        else if (kind == "TEXT") e.kind = PanelElementKind::Text;
        else if (kind == "KEY") e.kind = PanelElementKind::Key;
        else continue;
        const auto top = number(4), left = number(5), height = number(6), width = number(7);
        if (!top || !left || !height || !width) return layout;
        e.top = *top, e.left = *left, e.height = *height, e.width = *width;
        const std::string address = Value(f[7]);
        const std::string extra = Value(f[8]) + "-" + SecondValue(f[8]);
        // Indexed by the enum's value, so a new PanelElementKind needs a larger counts array.
        e.index = ++counts[static_cast<int>(e.kind)];
        if (e.kind == PanelElementKind::Led) {
            const auto on = number(3);
            if (!on) return layout;
            const auto off = Number(SecondValue(f[2]));
            if (!off) {
                layout.error = TypeMismatch(SecondValue(f[2]));
                return layout;
            }
            e.colour = *on, e.offColour = *off;
            // Example: address "M20", field 9 values 1 and 0, colours 255 and 128 give
            // "M20-1-0-255-128".
            e.tag = address + "-" + extra + "-" + std::to_string(*on) + "-" + std::to_string(*off);
            const auto reg = AddressRegister(address);
            if (!reg) {
                layout.error = TypeMismatch(address);
                return layout;
            }
            // Only collected here, because neighbouring registers may stand on lines far apart and
            // can share one read once sorted.
            leds.push_back(*reg);
            layout.elements.push_back(e);
            continue;
        }
        const std::string caption = Value(f[1]);
        // A text holding just "/" starts out blank; a key keeps "/" as its caption.
        e.caption = e.kind == PanelElementKind::Text && caption == "/" ? std::string() : caption;
        const auto colour = number(3);
        if (!colour) return layout;
        e.colour = *colour;
        e.tag = address + "-" + extra;
        e.font = Value(f[9]);
        const auto size = number(11);
        if (!size) return layout;
        e.fontSize = *size;
        e.bold = Value(f[11]) == "1";
        // Stored before the address is examined, so a text with a bad "I" address is still among
        // the elements when the reading ends, unlike an LED with a bad address.
        layout.elements.push_back(e);
        // Keys are never polled. The empty test also guarantees that the leading character read
        // below exists.
        if (e.kind != PanelElementKind::Text || address.empty() || !polled) continue;
        const std::string origin = "FRONTAL-TEXT-" + std::to_string(e.index);
        const char lead = Upper(address.substr(0, 1))[0];
        // The fourth character selects the display line: "DIS2" for peripheral 01 gives "/011802"
        // before the checksum. A shorter "D" address gets no read and no error.
        if (lead == 'D' && address.size() >= 4) {
            layout.reads.push_back({protocol::AddChecksum("/" + peripheral + "180" + address.substr(3, 1)), origin});
        } else if (lead == 'I') {
            const auto reg = AddressRegister(address);
            if (!reg) {
                layout.error = TypeMismatch(address);
                return layout;
            }
            // Asks for exactly one register: "I300" for peripheral 01 gives "/0117012C01" before
            // the checksum.
            layout.reads.push_back({protocol::AddChecksum("/" + peripheral + "17" + Hex4(*reg) + "01"), origin});
        }
    }
    // Reached only when no line failed; after an early return the layout holds the texts' reads
    // but none for LEDs.
    for (PanelTelegram& read : LedReads(peripheral, leds)) layout.reads.push_back(std::move(read));
    return layout;
}

}  // namespace tavo::monitor
