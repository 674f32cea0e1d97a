#pragma once
// The drawing kit's sample sheet (sample_sheet_test.cpp writes it as drawing-kit/sheet.png in the build
// folder): one picture of what the kit draws, for a person to look at. Each band of the sheet is drawn by
// its own function through the kit's calls.
#include "Base/long_rect.h"

class CPixmap;

// Text at sizes 8 to 72 with kerning, inside area of the 32-bit map (sample_sheet_text.cpp).
void draw_text_band(CPixmap& map, const LongRect& area);
