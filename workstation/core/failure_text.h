#pragma once
// Failures worded in the user's language, at the moment they are shown.
// Libraries below the windows return a result carrying a message label's
// name and the value it names; the window that shows it calls here, so the
// language file decides the words and no library carries the language table.
#include <string>

#include "platform/message_box.h"
#include "platform/result.h"
#include "workstation/core/message_labels.h"

namespace tavo::core {

// The failure's text: when its key names a message label, that label's
// text with the failure's detail filled in (a translator's "%s"); otherwise
// the key, which is then a text already worded.
std::string FailureText(const platform::Result& failure, const MessageLabels& labels);

// Why a file could not be read or written, in the user's language, naming
// the file (the failure's detail): not found, no permission, disk full, or
// any other cause with its error number. One wording for every file the
// user handles (programs, window sets, recordings), whatever the operation.
std::string FileFailureText(const platform::Result& failure, const MessageLabels& labels);

// Shows what stopped (`lead`, a label's text such as "No se ha guardado: ")
// followed by FileFailureText.
void ShowFileFailure(const std::string& lead, const platform::Result& failure, platform::MsgIcon icon,
                     const MessageLabels& labels = MessageLabels::Shared());

}  // namespace tavo::core
