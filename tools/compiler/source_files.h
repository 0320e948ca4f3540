#pragma once
// Reading source text into lines, and the file names a compile derives from
// its source path.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/compiler/source_line.h"

namespace tavo::compiler {

// Appends one line per line of `text` (which must outlive the lines) (CR LF or LF ends; a last line without
// an end counts), numbered from 1, each stamped with `fileIndex`. A run of
// Ctrl-Z at a line's end, the old end-of-file mark, is not part of it.
void ReadSourceLines(std::string_view text, std::int32_t fileIndex, std::vector<SourceLine>& lines);

struct OutputPaths {
    std::string objectPath;
    std::string listingPath;
};

// Outputs beside the source, named from the source's own file name: its
// last extension replaced by "obj" and "lst", or those added when the name
// has none. A dot in a folder name never counts.
OutputPaths OutputPathsFor(const std::string& sourcePath);

// The file name of a path as the re-entry check compares it: what follows
// the last backslash, slash or colon.
std::string_view FileNameOf(std::string_view path);

// The source's folder with its trailing slash, empty for a bare name.
std::string FolderOf(const std::string& path);

// Where an include operand points: relative to the source's folder, with
// backslashes taken as folder separators. An operand beginning with "/" is
// used as written; a drive letter names no folder here, so "C:NAME" and
// "C:\SUB\NAME" are found below the source's folder like their paths
// without the drive.
std::string IncludePath(const std::string& sourceFolder, std::string_view operand);

}  // namespace tavo::compiler
