#pragma once
// Keeping what the user makes in the brush library's user folder: a variant saved under a new name with
// its dab and stroke thumbnails, the removal of a variant's user files, a category icon made from the
// current document, the variant menu of the brush context menu, and the dialog that asks for a name.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct dar_menu;

// The user-folder path of a variant's definition, under which its packed brush is kept.
class TQXString;
bool prebuilt_brush_path(const uint8_t* library, const uint8_t* category, const uint8_t* variant,
                         TQXString& out);

// Saves the current variant as name (length-prefixed, stored set) in the current category: asks first
// (alert 28) when ask is set and the user folder holds that name; keep_colours stores the drawing colours
// with it. Writes the definition, the captured dab, the category's current variant, the user copy of the
// variant that was loaded, and both thumbnails; the variant selector is filled again. False when cancelled
// or the definition could not be written.
bool save_variant_as(const uint8_t* name, bool keep_colours, bool ask);
// The 30 x 30 dab thumbnail (".nib") and the 151 x 24 stroke thumbnail (".stk") of the current variant,
// written under name in the current category of the user folder.
void write_nib_thumbnail(const uint8_t* name);
void write_stroke_thumbnail(const uint8_t* name);
// Deletes the user folder's files of the selector's current variant (asking first, alert 31, when ask is
// set and the user folder holds its definition); the shipped files are never touched. 0 when cancelled or
// impossible, else non-zero.
int16_t delete_current_variant(bool ask);
// The category icon (30 x 30) from the current document's selection or whole picture, and the category's
// folder in the user library. False when there is no document, the user cancels, or nothing was written.
bool make_category_icon(const uint8_t* category);
// Appends the current category's variant names (user folder and program folder, sorted, once each) to the
// menu after first items, disabling those that do not load.
void fill_variant_menu(dar_menu* menu, int16_t first);
// Dialog 7: the name (length-prefixed, in: offered, out: chosen) with '/' turned to '-'; OK only for 1 to
// 23 characters. True when confirmed.
bool ask_brush_name(uint8_t* name);
