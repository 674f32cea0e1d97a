#include "Shapes/brush_tool_kind.h"

#include "Base/current_document.h"

bool is_brush_tool_current() {
    const int16_t k = current_tool_kind;
    return k == 1 || k == 9 || k == 10 || k == 11;
}
