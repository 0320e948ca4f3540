#pragma once
// The editor's program files: the generated name of a new program, the name
// a save writes, the backup copy made before a program is opened, and the
// whole-file reads and writes. Programs are Windows-1252 text with CR LF
// line ends; a save goes to a temporary name first, so a failed write never
// costs the program that was there.
#include <ctime>
#include <string>

#include "platform/result.h"

namespace tavo::shell {

// The folder of the workstation's programs: "Prg" beside the program.
std::string ProgramsFolder(const std::string& programFolder);

// Folder + "/" + month, day, minute and second (two digits each) + ".PRG".
std::string GeneratedProgramPath(const std::string& programsFolder, const std::tm& now);

// The name a save writes: ".PRG" appended unless the name already ends in
// ".PRG" in any case ("a.lst" gives "a.lst.PRG").
std::string SaveTarget(const std::string& chosen);

// The backup beside a program: its extension replaced by "BAK", or "BAK"
// added to a name without one. A point in a folder name is no extension.
std::string BackupPath(const std::string& program);

// Whether the open loads this name: its last three characters are "PRG" or
// "LST" in any case.
bool IsProgramFileName(const std::string& name);

// The part of a path after its last "/".
std::string FileNameOf(const std::string& path);
// The part of a path up to and including its last "/" (empty when none).
std::string FolderOf(const std::string& path);

// The program a controller names, as the open looks for it: the folder, the
// name without its padding blanks, ".prg".
std::string ControllerProgramPath(const std::string& folder, const std::string& name);

// Pane text (Windows-1252, lines ended by "\n") to file bytes with CR LF ends, and back.
std::string ToFileText(const std::string& paneText);
std::string ToPaneText(const std::string& fileBytes);

// Copies the program to its backup; the open goes on only when this succeeded.
platform::Result MakeBackup(const std::string& program);

// Reads a program for a pane.
platform::Result ReadProgram(const std::string& path, std::string& paneText);

// Writes a pane's text as the program, replacing the file through a temporary one.
platform::Result WriteProgram(const std::string& path, const std::string& paneText);

}  // namespace tavo::shell
