/*
 * Derives the names around an editor program and moves its text between file and pane. Names are
 * worked out from the path text alone, without looking at the disk. Reading turns every line end
 * into "\n" and writing turns "\n" into CR LF, so a file with mixed line ends comes back uniform
 * after a save.
 */
#include "workstation/shell/program_files.h"

#include <cstdio>

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/blanks.h"
#include "platform/folders.h"

namespace tavo::shell {

std::string ProgramsFolder(const std::string& programFolder) { return platform::JoinPath(programFolder, "Prg"); }

std::string GeneratedProgramPath(const std::string& programsFolder, const std::tm& now) {
    char digits[16];
    // The remainders hold each field to two digits, so the eight digits fit the buffer. 7 March,
    // 14:05:09 gives "03070509.PRG"; the hour is not part of it.
    std::snprintf(digits, sizeof digits, "%02d%02d%02d%02d", (now.tm_mon + 1) % 100, now.tm_mday % 100,
                  now.tm_min % 100, now.tm_sec % 100);
    return platform::JoinPath(programsFolder, std::string(digits) + ".PRG");
}

std::string SaveTarget(const std::string& chosen) {
    const std::string upper = platform::AsciiUpper(chosen);
    // The comparison uses the upper-case copy, but the name is returned as typed: "a.prg" stays
    // "a.prg".
    if (upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".PRG") == 0) return chosen;
    return chosen + ".PRG";
}

std::string BackupPath(const std::string& program) {
    const std::size_t slash = program.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = program.rfind('.');
    // A point before the last "/" belongs to a folder: "/v1.2/pump" gives "/v1.2/pump.BAK", while
    // "/v1.2/pump.prg" gives "/v1.2/pump.BAK" through the line below.
    if (dot == std::string::npos || dot < nameStart) return program + ".BAK";
    return program.substr(0, dot + 1) + "BAK";
}

bool IsProgramFileName(const std::string& name) {
    // substr would throw for a start past the end, so short names leave first. No point is
    // required: "APRG" passes too.
    if (name.size() < 3) return false;
    const std::string end = platform::AsciiUpper(name.substr(name.size() - 3));
    return end == "PRG" || end == "LST";
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // The "/" stays with the folder, so FolderOf and FileNameOf joined give back the path.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ControllerProgramPath(const std::string& folder, const std::string& name) {
    return platform::JoinPath(folder, std::string(platform::TrimBlanks(name)) + ".prg");
}

std::string ToFileText(const std::string& paneText) {
    std::string out;
    out.reserve(paneText.size() + paneText.size() / 16);
    for (char c : paneText) {
        if (c == '\n') out += "\r\n";
        else if (c != '\r') out += c;
    }
    return out;
}

std::string ToPaneText(const std::string& fileBytes) {
    std::string out;
    out.reserve(fileBytes.size());
    for (std::size_t i = 0; i < fileBytes.size(); ++i) {
        if (fileBytes[i] == '\r') {
            // CR LF and a lone CR both end a line.
            if (i + 1 < fileBytes.size() && fileBytes[i + 1] == '\n') ++i;
            out += '\n';
        } else {
            out += fileBytes[i];
        }
    }
    return out;
}

// Copies the bytes unconverted, so the backup keeps the original line ends. An earlier backup is
// replaced, and "a.prg" and "a.lst" share "a.BAK".
platform::Result MakeBackup(const std::string& program) {
    std::string bytes;
    if (platform::Result read = platform::ReadWholeFile(program, bytes, platform::kSourceFileLimit); !read) return read;
    return platform::WriteFileAtomic(BackupPath(program), bytes);
}

platform::Result ReadProgram(const std::string& path, std::string& paneText) {
    std::string bytes;
    if (platform::Result read = platform::ReadWholeFile(path, bytes, platform::kSourceFileLimit); !read) return read;
    // Reached only after a good read, so the caller's text survives a failure.
    paneText = ToPaneText(bytes);
    return platform::Result::Ok();
}

platform::Result WriteProgram(const std::string& path, const std::string& paneText) {
    return platform::WriteFileAtomic(path, ToFileText(paneText));
}

}  // namespace tavo::shell
