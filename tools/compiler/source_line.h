#pragma once
#include <cstdint>
#include <string_view>

namespace tavo::compiler {

// One line of a source or include file, or a line the compiler adds.
struct SourceLine {
    // Without line end and trailing Ctrl-Z: a view into the file's text,
    // which the compile keeps, or a fixed text for a line the compiler adds.
    std::string_view text;
    std::int32_t lineNumber = 0;  // within its own file, from 1
    std::int32_t fileIndex = 0;   // into the compile's file-name list, 0 = main source
};

}  // namespace tavo::compiler
