#pragma once
// FILE directives: up to ten data files placed one after another in the
// controller's data area, each with its field list. Prepares the file and
// field records the object file carries.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/compiler/model_definition.h"

namespace tavo::compiler {

constexpr int kDataFiles = 10;
constexpr int kMaxFieldRecords = 200;

class DataFileDefiner {
public:
    // support: 1 (64 KB area, 4-digit offsets) or 2 (128 KB, 8-digit offsets);
    // limits: per field type R I F S D T, a field's number must stay below.
    DataFileDefiner(int support, const std::array<std::int32_t, kDataFieldTypes>& limits);

    // Handles one FILE line's text; every problem goes to `report` with its
    // message key. Records are prepared only when the whole definition holds.
    void Define(std::string_view lineText, const std::function<void(const char* key)>& report);

    // Data-file records of the defined numbers 0 to 9, then all field records.
    std::vector<std::string> ObjectRecords() const;

private:
    int support_;
    std::array<std::int32_t, kDataFieldTypes> limits_;
    std::array<bool, kDataFiles> defined_{};
    std::array<std::string, kDataFiles> fileRecords_;
    std::vector<std::string> fieldRecords_;
    std::uint32_t dataOffset_ = 0;
};

}  // namespace tavo::compiler
