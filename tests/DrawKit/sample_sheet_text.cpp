// The sample sheet's text band.
#include "DrawKit/pixmap.h"
#include "sample_sheet.h"

// The band stays as the sheet's background until the kit's fonts draw into it.
void draw_text_band(CPixmap& map, const LongRect& area) {
    (void)map;
    (void)area;
}
