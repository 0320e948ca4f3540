#pragma once
// Bounded copies between a caller's characters and one text field of the
// block. The field may be rewritten by another process meanwhile, so it is
// never trusted to hold a terminator: every copy is bounded by the capacity.
#include <cstddef>

namespace tavo::shared_state {

// Copies the stored text into buffer, at most min(size, capacity) - 1
// characters, and ends it with a NUL. Only the low 16 bits of size count;
// when they are 0 (or buffer is null) nothing is written. Returns the count.
int ReadTextField(volatile const char* field, std::size_t capacity, char* buffer, unsigned int size);

// Stores at most capacity - 1 characters of text and a NUL; a null text
// stores the empty text. Returns the count stored.
int WriteTextField(volatile char* field, std::size_t capacity, const char* text);

}  // namespace tavo::shared_state
