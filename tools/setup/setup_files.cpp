/*
 * Loads a setup file into the shared state and saves it back, telling the user about failures, and
 * works out save paths and the recent-file order. Loading parses into local variables and changes
 * the state only at the end: a good file replaces the setup, a failure drops the image. Saving
 * asks before it replaces an existing file and records the saved name only after the write
 * succeeded.
 */
#include "tools/setup/setup_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/atomic_file.h"
#include "platform/checked_format.h"
#include "platform/file_name_text.h"
#include "platform/folders.h"
#include "platform/message_box.h"
#include "tools/common/language_table.h"

namespace tavo::setup {
namespace {

void Warn(const std::string& key, const std::string& name = {}) {
    const std::string text = LookupTextWithName(key, name);
    platform::ShowMessage(text, {}, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

}  // namespace

std::string LookupTextWithName(const std::string& key, const std::string& name) {
    return platform::FormatChecked(tools::LookupText(key), {platform::FileNameText(name)});
}

std::string FileTitle(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReadSetupFile(SetupState& state, const std::string& path) {
    std::string bytes;
    // A device or a pipe given by mistake must not hang the tool, nor a file
    // larger than any setup flood it: the reader takes neither.
    const platform::Result read = platform::ReadWholeFile(path, bytes, kSetupHeaderBytes + kMaxImageBytes);
    // A file over the limit does exist, so it gets the message for a bad file instead of the one
    // for a file not found.
    const bool tooLarge = !read && read.errorNumber == EFBIG;
    if (!read && !tooLarge) {
        state.DropImage();
        Warn("CTSetupDlg.FILE_NOT_FOUND.", path);
        return false;
    }
    SetupHeader header;
    std::string image;
    // `tooLarge` is tested first, so `bytes` is not parsed after a refused read.
    if (tooLarge || ParseSetupFile(bytes, header, image) != SetupParse::Ok) {
        state.DropImage();
        Warn("CTSetupDlg.FILE_ERROR.");
        return false;
    }
    // Starts zeroed, so the date below has a defined value even when stat fails.
    struct stat info {};
    ::stat(path.c_str(), &info);
    state.Take(header, std::move(image));
    state.sourceName = platform::FileNameText(FileTitle(path));
    state.sourceDate = FormatLocalTime(tools::LookupText("Dlg1.FORMAT_DATE."), info.st_mtime);
    return true;
}

bool WriteSetupFile(SetupState& state, const std::string& path) {
    struct stat info {};
    // A successful stat means that something already has this name.
    if (::stat(path.c_str(), &info) == 0) {
        const auto answer = platform::ShowMessage(LookupTextWithName("CTSetupDlg.FILE_EXIST.", path), {},
                                                  platform::MsgButtons::YesNo, platform::MsgIcon::Exclamation);
        // Any answer but Yes leaves the file and `savedName` alone and returns false without a
        // further message.
        if (answer != platform::MsgAnswer::Yes) return false;
    }
    if (!platform::WriteFileAtomic(path, BuildSetupFile(state.header, state.image))) {
        Warn("CTSetupDlg.FILE_PROTECT.", path);
        return false;
    }
    state.savedName = platform::FileNameText(FileTitle(path));
    return true;
}

}  // namespace tavo::setup

namespace tavo::setup {

// "plant" becomes plant.str in the cache folder, while "./plant" keeps its own folder and becomes
// "./plant.str".
std::string SavePathFor(const std::string& typed, const std::string& cacheFolder) {
    std::string path = typed.find('/') == std::string::npos ? platform::JoinPath(cacheFolder, typed) : typed;
    // Only the file part is searched, so a dot in a folder name, as in "/a.b/plant", does not pass
    // for an extension.
    if (FileTitle(path).find('.') == std::string::npos) path += ".str";
    return path;
}

void PromoteRecent(std::vector<std::string>& recent, const std::string& path) {
    // An empty list stays empty; the step back from end() below needs at least one entry.
    if (recent.empty()) return;
    auto found = std::find(recent.begin(), recent.end(), path);
    if (found == recent.end()) found = recent.end() - 1;
    // Moves the found entry to the front and shifts those before it down by one. From A, B, C,
    // promoting B gives B, A, C; promoting an unknown D brings C to the front, and the next line
    // overwrites it, leaving D, A, B.
    std::rotate(recent.begin(), found, found + 1);
    recent.front() = path;
}

}  // namespace tavo::setup
