/*
 * Formats one dialogue record and appends it to a recording file. AppendRecord opens, writes and
 * closes the file within the one call, so no descriptor is held between records. A failed open,
 * write or close, apart from an interrupted write, ends in WriteFailure, which carries the errno
 * and the path so that the window can word it.
 */
#include "workstation/core/dialogue_recording.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/folders.h"
#include "workstation/core/date_time_text.h"

namespace tavo::core {
namespace {

// The file and the system's cause; the window words it in the user's language.
platform::Result WriteFailure(const std::string& path, int err) {
    return platform::Result::Fail("Cannot record the dialogue in " + path + ": " + std::strerror(err), err, path);
}

}  // namespace

std::string RecordingPath(const std::string& chosenPath, const std::string& programFolder,
                          std::chrono::system_clock::time_point when) {
    if (!chosenPath.empty()) return platform::NativePath(chosenPath);
    return platform::JoinPath(programFolder, DailyRecordingName(when));
}

std::string FormatRecord(const std::vector<std::string>& fields) {
    std::string record;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) record += ',';
        record += '"' + fields[i] + '"';
    }
    return record + "\r\n";
}

platform::Result AppendRecord(const std::string& path, const std::vector<std::string>& fields) {
    const std::string record = FormatRecord(fields);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        int err = errno;
        return WriteFailure(path, err);
    }
    std::size_t done = 0;
    // A write may take fewer bytes than offered: with 40 offered and 25 taken, the next round
    // offers the last 15.
    while (done < record.size()) {
        ssize_t n = ::write(fd, record.data() + done, record.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved before close, which may overwrite errno.
            int err = errno;
            ::close(fd);
            return WriteFailure(path, err);
        }
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only at close.
    if (::close(fd) != 0) {
        int err = errno;
        return WriteFailure(path, err);
    }
    return platform::Result::Ok();
}

}  // namespace tavo::core
