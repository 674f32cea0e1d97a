#pragma once
// The auto-painting stroke pop-up.
#include <cstdint>

#include "Controls/element_roles.h"

class palette_obj;

void setup_autopaint_stroke_menu(ControlHandle popup);
