#pragma once
// The insert and caps-lock states the status bar shows. The platform gives
// no portable way to ask the keyboard, so they are followed from the keys:
// Insert and Caps Lock toggle them, and a plain letter typed without Shift
// tells the caps-lock state outright (it may have changed in another program).
#include <string_view>

namespace tavo::shell {

struct KeyboardLocks {
    bool insert = false;
    bool capsLock = false;

    enum class Key { Insert, CapsLock, Other };
    // One key press; `text` is what the key typed, `shift` whether Shift was
    // held. Returns whether a state changed.
    bool Press(Key key, std::string_view text, bool shift);
};

}  // namespace tavo::shell
