/*
 * Follows the lock states from one key press to the next and reports only real changes, so a
 * second "a" in a row returns false.
 */
#include "workstation/shell/keyboard_locks.h"

namespace tavo::shell {

bool KeyboardLocks::Press(Key key, std::string_view text, bool shift) {
    const KeyboardLocks before = *this;
    if (key == Key::Insert) insert = !insert;
    else if (key == Key::CapsLock) capsLock = !capsLock;
    else if (!shift && text.size() == 1) {
        // Only the letters A to Z decide; digits, signs and other characters leave the state
        // alone.
        const char c = text.front();
        if (c >= 'A' && c <= 'Z') capsLock = true;
        else if (c >= 'a' && c <= 'z') capsLock = false;
    }
    return before.insert != insert || before.capsLock != capsLock;
}

}  // namespace tavo::shell
