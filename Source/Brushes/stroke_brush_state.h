#pragma once
// What the stroke code uses of the brush subsystem, in one place: the current variant, the method category
// and layer needs, dab building, applying the variant, the clone state and Use Stroke Data.
#include "Brushes/brush_build.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Brushes/variant_apply.h"
