#pragma once
// A modem answers in lines ("\r\nNO CARRIER\r\n"), among whatever else the
// line carries, and a read may cut a line anywhere. ModemLines puts the
// pieces together: each call hands back the lines the new bytes complete
// and keeps the line begun last for the next call, also when the reader
// throws the rest of what it read away. The workstation and the tools both
// watch a connected call with it: "NO CARRIER" may come at any moment, and
// it is the only word that the line went down.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::protocol {

class ModemLines {
public:
    // Of a line still open only its last characters are kept: a result
    // line is far shorter, and replies without line ends never fill memory.
    static constexpr std::size_t kMaxKept = 256;

    // The lines completed by `bytes`, in order: a line feed ends a line, the
    // carriage returns around it go, and empty lines are left out.
    std::vector<std::string> Take(std::string_view bytes);
    // Forgets the line begun (a new call, or none to watch).
    void Reset() { open_.clear(); }

private:
    std::string open_;
};

}  // namespace tavo::protocol
