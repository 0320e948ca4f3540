#pragma once
// The tools read hexadecimal fields with the shared reader: every position
// is a digit and a stray character counts 0.
#include "protocol/hex_digits.h"

namespace tavo::tools {

using protocol::HexPairValue;

}  // namespace tavo::tools
