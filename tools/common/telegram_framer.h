#pragma once
// A framer turns a request into the bytes that go on the line and tells,
// from the bytes received so far, whether a whole, valid reply is there and
// what it carries. The link calls Encode before sending, IsComplete after
// every read and Extract once the reply is complete.
#include <string>
#include <string_view>

namespace tavo::tools {

class TelegramFramer {
public:
    virtual ~TelegramFramer();

    // Frames `request` in place. False refuses the request: nothing is sent.
    virtual bool Encode(std::string& request);
    // Whether `received` holds a whole, valid reply.
    virtual bool IsComplete(std::string_view received);
    // The payload of a complete reply.
    virtual std::string Extract(std::string_view received);
};

// A peripheral number as the line carries it: two decimal digits. The
// loader's "no peripheral" value 100 keeps its first two digits.
std::string PeripheralDigits(unsigned peripheral);

}  // namespace tavo::tools
