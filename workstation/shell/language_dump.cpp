/*
 * Turns a list of windows into language lines and appends them to a file. The whole text is built
 * in memory first and then written through one descriptor. Repeated dumps accumulate in the file,
 * since nothing is truncated.
 */
#include "workstation/shell/language_dump.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/atomic_file.h"

namespace tavo::shell {
namespace {

// CR LF, a lone LF and a lone CR each become the two characters "\n".
std::string OneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // Skips the LF of a CR LF pair, so that the pair gives one "\n" and not two.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::string LanguageDumpText(const std::vector<DumpWindow>& windows) {
    std::string text;
    for (const DumpWindow& window : windows) {
        // A window's own caption has an empty control name: window "Main" with caption "Start"
        // gives "Main.->Start".
        text.append(window.name).append(".->").append(OneLine(window.caption)).append("\r\n");
        for (const DumpControl& control : window.controls) {
            const std::string key = window.name + "." + control.name + "->";
            // A caption that is present but empty still gets its line, unlike an empty tool tip.
            if (control.caption) text.append(key).append(OneLine(*control.caption)).append("\r\n");
            if (control.toolTip && !control.toolTip->empty()) {
                // The tool tip shares the caption's key; the ending "$TP" tells the two apart.
                text.append(key).append(OneLine(*control.toolTip)).append("$TP\r\n");
            }
        }
    }
    return text;
}

platform::Result AppendLanguageDump(const std::string& path, const std::vector<DumpWindow>& windows) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        // errno is saved before the message is built, because the string work could change it.
        const int err = errno;
        return platform::Result::Fail("Cannot write " + path + ": " + std::strerror(err), err, path);
    }
    platform::Result written = platform::WriteToDescriptor(fd, LanguageDumpText(windows), path);
    // The descriptor is closed in either case, but a close error is reported only when the write
    // succeeded, so the first failure is kept.
    if (::close(fd) != 0 && written) {
        const int err = errno;
        written = platform::Result::Fail("Cannot write " + path + ": " + std::strerror(err), err, path);
    }
    return written;
}

}  // namespace tavo::shell
