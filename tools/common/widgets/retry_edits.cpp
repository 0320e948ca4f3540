/*
 * Moves retry and time-out values between three borrowed line edits and the shared entry rules.
 * Show formats values into the edits; Check reads them back and yields either the values or the
 * edit that was refused.
 */
#include "tools/common/widgets/retry_edits.h"

#include "platform/message_box.h"
#include "platform/qt_text.h"

namespace tavo::tools {

RetryEdits::RetryEdits(QLineEdit* retries, QLineEdit* replySeconds, QLineEdit* callSeconds)
    : retries_(retries), replySeconds_(replySeconds), callSeconds_(callSeconds) {}

void RetryEdits::Show(const RetryValues& values) const {
    const RetryEntryTexts texts = ShowRetryValues(values);
    retries_->setText(platform::ToQt(texts.retries));
    replySeconds_->setText(platform::ToQt(texts.replySeconds));
    callSeconds_->setText(platform::ToQt(texts.callSeconds));
}

std::variant<RetryValues, QLineEdit*> RetryEdits::Check(std::string_view dialog) const {
    // The order retries, reply seconds, call seconds must match the fields of the entries.
    const auto checked = CheckRetryEntries({platform::FromQt(retries_->text()), platform::FromQt(replySeconds_->text()),
                                            platform::FromQt(callSeconds_->text())});
    if (const auto* values = std::get_if<RetryValues>(&checked)) return *values;
    // With no values in the variant, the refused entry is the alternative left, so this get cannot
    // throw.
    const RefusedEntry& refused = std::get<RefusedEntry>(checked);
    platform::ShowMessage(RetryEntryPrompt(dialog, refused), {}, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    switch (refused.entry) {
        case RetryEntry::Retries: return retries_;
        case RetryEntry::ReplySeconds: return replySeconds_;
        // Leaves the switch for the return below, which gives every path a result.
        case RetryEntry::CallSeconds: break;
    }
    return callSeconds_;
}

}  // namespace tavo::tools
