#pragma once
// Names the system compares without regard to case (window classes, window properties, modules,
// registry keys) are kept lowered, ASCII letter by letter; a null name is the empty one.
#include <string>

namespace win32 {

inline std::string lower_name(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
inline std::string lower_name(const char* s) {
    return lower_name(std::string(s ? s : ""));
}

} // namespace win32
