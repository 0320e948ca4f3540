/*
 * Splits source text into numbered lines and derives output names and include paths by string work
 * alone, without touching the disk. The lines are views into the caller's text, so nothing is
 * copied. FolderOf keeps the trailing slash because IncludePath joins its folder and operand by
 * plain concatenation.
 */
#include "tools/compiler/source_files.h"

#include <algorithm>

namespace tavo::compiler {

void ReadSourceLines(std::string_view text, std::int32_t fileIndex, std::vector<SourceLine>& lines) {
    // Counted first, so a long file's list is allocated once.
    lines.reserve(lines.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::int32_t number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        // Without a further line feed `end` is npos and substr takes the whole rest. "A\nB" and
        // "A\nB\n" both give two lines.
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        while (!line.empty() && line.back() == '\x1A') line.remove_suffix(1);
        lines.push_back(SourceLine{line, ++number, fileIndex});
    }
}

std::string_view FileNameOf(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

OutputPaths OutputPathsFor(const std::string& sourcePath) {
    const std::size_t slash = sourcePath.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = sourcePath.rfind('.');
    // A dot before nameStart belongs to a folder: "v1.2/main" gives "v1.2/main.obj", while
    // "a.b.src" gives "a.b.obj".
    const std::string stem = (dot != std::string::npos && dot >= nameStart)
                                 ? sourcePath.substr(0, dot)
                                 : sourcePath;
    return OutputPaths{stem + ".obj", stem + ".lst"};
}

std::string IncludePath(const std::string& sourceFolder, std::string_view operand) {
    if (operand.starts_with('/')) return std::string(operand);
    if (operand.size() >= 2 && operand[1] == ':') operand.remove_prefix(2);
    std::string relative(operand);
    for (char& c : relative) {
        if (c == '\\') c = '/';
    }
    // Slashes left in front would double the separator: "C:\SUB\NAME" with folder "src/" becomes
    // "src/SUB/NAME".
    std::size_t lead = 0;
    while (lead < relative.size() && relative[lead] == '/') ++lead;
    return sourceFolder + relative.substr(lead);
}

}  // namespace tavo::compiler
