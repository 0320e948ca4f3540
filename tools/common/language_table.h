#pragma once
// The tools' language text table: every text a tool shows is looked up by
// key in its language file ("key->text" lines, Windows-1252 bytes), loaded
// once at start on the user-interface thread and only read afterwards, so
// worker threads may look texts up without a lock.
#include <string>
#include <string_view>

namespace tavo::tools {

// Finds `fileName` beside the program, else in the current folder, else in
// each folder of PATH, and loads it. When it is found nowhere, or the first
// file found is too large to be a language file, says so in a warning box
// and returns false; the table is left as it was.
bool LoadLanguageFile(const std::string& fileName);

// Loads exactly `path`, replacing the table. False without a message when
// the file cannot be read or is too large; the table is then left as it was.
bool LoadLanguageFileFromPath(const std::string& path);

// Empties the table. Always true.
bool FreeLanguageFile();

// The text of the first line whose key (everything before its first "->")
// equals `key` byte for byte, with every backslash-n pair turned into a line
// feed; empty when no line matches.
std::string LookupText(std::string_view key);

}  // namespace tavo::tools
