#pragma once
// The three edits of the retries and time-outs in the tools' link dialogs:
// they show the values and are read and checked by the tools' shared rules,
// each dialog naming its prompts under its own name.
#include <QLineEdit>
#include <string_view>
#include <variant>

#include "tools/common/retry_entries.h"

namespace tavo::tools {

class RetryEdits {
public:
    RetryEdits(QLineEdit* retries, QLineEdit* replySeconds, QLineEdit* callSeconds);

    void Show(const RetryValues& values) const;

    // The values entered; or, once the first refused entry's prompt
    // (`dialog`'s keys) has been shown, that entry's edit.
    std::variant<RetryValues, QLineEdit*> Check(std::string_view dialog) const;

private:
    QLineEdit* retries_;
    QLineEdit* replySeconds_;
    QLineEdit* callSeconds_;
};

}  // namespace tavo::tools
