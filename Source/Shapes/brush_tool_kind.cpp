#include "Shapes/brush_tool_kind.h"

#include "Base/current_document.h"

bool is_brush_tool_current() {
    return is_brush_kind(current_tool_kind);
}
