#include "shared_state/text_field.h"

namespace tavo::shared_state {

int ReadTextField(volatile const char* field, std::size_t capacity, char* buffer, unsigned int size) {
    // Callers of the original passed the size in a 32-bit slot read as an
    // unsigned 16-bit number, so 65537 means 1.
    const std::size_t size16 = size & 0xFFFFu;
    if (size16 == 0 || buffer == nullptr) return 0;
    const std::size_t limit = (size16 <= capacity ? size16 : capacity) - 1;
    std::size_t count = 0;
    while (count < limit) {
        const char c = field[count];
        if (c == '\0') break;
        buffer[count] = c;
        ++count;
    }
    buffer[count] = '\0';
    return static_cast<int>(count);
}

int WriteTextField(volatile char* field, std::size_t capacity, const char* text) {
    std::size_t count = 0;
    if (text != nullptr) {
        while (count < capacity - 1 && text[count] != '\0') {
            field[count] = text[count];
            ++count;
        }
    }
    field[count] = '\0';
    return static_cast<int>(count);
}

}  // namespace tavo::shared_state
