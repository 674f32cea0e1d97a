/*
 * Sets up the shared drawing objects and looks up the palette font by its stored name. Objects
 * that exist already are kept, so a call after a failure carries on from what was made. The scan
 * converter comes first because the font manager is built on it, and the font list is built before
 * the font is looked up.
 */
#include "Palettes/palette_drawing.h"

#include <new>

#include "DrawKit/bezier_flattener.h"
#include "DrawKit/font_manager.h"
#include "DrawKit/scan_converter.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_font.h"

namespace {

constexpr int16_t kShellTexts = 400;
constexpr int16_t kPaletteFontName = 125;
constexpr int16_t kFlattenerDepth = 9;
constexpr int16_t kNoFontNumber = -3;

} // namespace

CFont* palette_font = nullptr;
// Holds -3 until init_palette_drawing finds a number for the font's name, and again if that lookup
// fails.
int16_t palette_font_number = kNoFontNumber;

bool init_palette_drawing() {
    if (scan_converter == nullptr) scan_converter = new_scan_converter();
    if (scan_converter == nullptr) return false;
    if (bezier_flattener == nullptr) bezier_flattener = new (std::nothrow) CBezierFlattener;
    if (bezier_flattener == nullptr || !bezier_flattener->SetDepth(kFlattenerDepth)) return false;
    if (font_manager == nullptr)
        font_manager = new (std::nothrow) FontManager(TFontList::GetFontList(), scan_converter);
    if (font_manager == nullptr) return false;
    font_manager->BuildFontList();

    Str255 stored{};
    get_indexed_pstring(stored, kShellTexts, kPaletteFontName);
    TQXString255 wanted(pstring_text(stored).c_str());
    palette_font = font_manager->FindFont(wanted);
    font_manager->default_font = palette_font;
    int16_t number = 0;
    palette_font_number = get_font_number(stored, &number) ? number : kNoFontNumber;
    return true;
}
