#pragma once
// The small result type every library returns instead of throwing: success,
// or a failure carrying the message key (or a ready text) and, where the
// system shows one, the platform-style error number.
#include <string>
#include <utility>

namespace tavo::platform {

struct Result {
    bool ok = true;
    std::string key;      // language/message key, or the message itself when no key applies
    int errorNumber = 0;  // platform-style error number (e.g. 8005 "port already open"), 0 when none
    std::string detail;   // extra text for the user: a path, the system's description

    static Result Ok() { return {}; }
    static Result Fail(std::string key, int errorNumber = 0, std::string detail = {}) {
        Result r;
        r.ok = false;
        r.key = std::move(key);
        r.errorNumber = errorNumber;
        r.detail = std::move(detail);
        return r;
    }
    explicit operator bool() const { return ok; }
};

}  // namespace tavo::platform
