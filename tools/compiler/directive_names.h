#pragma once
// The ten directive words of a source line.
#include <array>
#include <string_view>

namespace tavo::compiler {

enum class Directive { Org, Inter, EndInter, Page, Spc, File, Tavo, Equ, Lite, Include, None };

constexpr std::array<std::string_view, 10> kDirectiveNames = {
    "ORG", "INTER", "END_INTER", "PAGE", "SPC", "FILE", "TAVO", "EQU", "LITE", "INCLUDE"};

// The directive an upper-case word names, or None.
inline Directive IdentifyDirective(std::string_view upperWord) {
    for (std::size_t i = 0; i < kDirectiveNames.size(); ++i) {
        if (kDirectiveNames[i] == upperWord) return static_cast<Directive>(i);
    }
    return Directive::None;
}

}  // namespace tavo::compiler
