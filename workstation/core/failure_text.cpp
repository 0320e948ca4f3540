/*
 * Chooses the label for a failure and fills in its detail. File failures go through
 * FileCauseLabel, which groups system error numbers into a few causes; a number outside them is
 * itself shown in a general text.
 */
#include "workstation/core/failure_text.h"

#include <cerrno>

#include "platform/checked_format.h"

namespace tavo::core {
namespace {

// The workstation's own number for a missing file, which a window set's
// reader gives in place of the system's.
constexpr int kErrFileNotFound = 53;

// A null result means that no cause has its own label, and FileFailureText then falls back on the
// general one.
const char* FileCauseLabel(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
        case kErrFileNotFound: return "LblFicheroNoEncontrado";
        case EACCES:
        case EPERM:
        case EROFS: return "LblFicheroSinPermiso";
        case ENOSPC:
        case EDQUOT: return "LblDiscoLleno";
        default: return nullptr;
    }
}

}  // namespace

std::string FailureText(const platform::Result& failure, const MessageLabels& labels) {
    if (!labels.Has(failure.key)) return failure.key;
    return platform::FormatChecked(labels.Text(failure.key), {failure.detail});
}

std::string FileFailureText(const platform::Result& failure, const MessageLabels& labels) {
    if (const char* label = FileCauseLabel(failure.errorNumber))
        return platform::FormatChecked(labels.Text(label), {failure.detail});
    // The general label receives two values, the detail and then the number; the cause labels
    // receive the detail alone.
    return platform::FormatChecked(labels.Text("LblFicheroError"),
                                   {failure.detail, static_cast<std::int64_t>(failure.errorNumber)});
}

void ShowFileFailure(const std::string& lead, const platform::Result& failure, platform::MsgIcon icon,
                     const MessageLabels& labels) {
    platform::ShowMessage(lead + FileFailureText(failure, labels), {}, platform::MsgButtons::Ok, icon);
}

}  // namespace tavo::core
