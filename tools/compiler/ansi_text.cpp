/*
 * Converts Windows-1252 text to upper case byte by byte, without a locale.
 */
#include "tools/compiler/ansi_text.h"

namespace tavo::compiler {

char ToUpperAnsi(char c) {
    // Plain char may be signed; 0xE9 would then be negative and miss the range tests.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 0x20);
    // é, 0xE9, becomes 0xC9; ÷, 0xF7, would wrongly become ×, 0xD7.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 0x20);
    switch (b) {
        case 0x9A: return static_cast<char>(0x8A);
        case 0x9C: return static_cast<char>(0x8C);
        case 0x9E: return static_cast<char>(0x8E);
        case 0xFF: return static_cast<char>(0x9F);
        default: return c;
    }
}

std::string ToUpperAnsi(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = ToUpperAnsi(c);
    return upper;
}

}  // namespace tavo::compiler
