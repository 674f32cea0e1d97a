#pragma once
// A rectangle as "top,left,bottom,right", so that a table's expected rectangle reads as one string and a
// failure shows all four sides.
#include <string>

#include "Platform/DAR32_14/dar_types.h"

inline std::string rect_text(const Rect& r) {
    return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
           std::to_string(r.right);
}
