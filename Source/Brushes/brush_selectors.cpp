#include "Brushes/brush_selectors.h"

// The selectors are not built yet; callers find none.
CDropDownListControl* get_brush_selector() {
    return nullptr;
}

CDropDownListControl* get_variant_selector() {
    return nullptr;
}
