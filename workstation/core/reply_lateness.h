#pragma once
// How much later than its bytes' line time a held reply comes in: the
// controller's turnaround and the adapter's and the system's delays. The
// serial control holds the receive event for that much longer, so that a
// reply is read whole at once instead of a byte at a time at its end.
//
// Learned from the replies: one that was already whole when the hold ended
// may have waited on it, so the estimate halves; one that came later moves
// it a quarter of the way to how late that one was, by a character at most,
// so that a reply read late because the machine was busy elsewhere does not
// make the next holds long. It stays within kMaxUs, so that a short reply
// (a refusal) is never held for long.

namespace tavo::core {

class ReplyLateness {
public:
    static constexpr double kMaxUs = 5000;

    double Us() const { return us_; }
    void WholeAtHoldEnd();
    void CameAfterHold(double lateUs, double charUs);
    void Forget() { us_ = 0; }

private:
    double us_ = 0;
};

}  // namespace tavo::core
