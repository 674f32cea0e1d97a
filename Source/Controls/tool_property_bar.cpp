#include "Controls/tool_property_bar.h"

void build_tool_property_bar() {}
