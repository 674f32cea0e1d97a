#pragma once
// Length-prefixed text (byte 0 the length, then that many characters) as a standard string. Inline, so
// that code which links nothing of the layer may use it too.
#include <string>

#include "Platform/DAR32_14/dar_types.h"

// The characters after the length byte; no text (a null pointer) is the empty string.
inline std::string pstring_text(ConstStringPtr p) {
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string();
}
