#pragma once
// The brush category selector and the brush variant selector.
class CDropDownListControl;

// Null while the selectors do not exist.
CDropDownListControl* get_brush_selector();
CDropDownListControl* get_variant_selector();
