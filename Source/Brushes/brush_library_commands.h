#pragma once
// Commands of the brush library that act on whole categories and variant files: copying a variant into
// another category, deleting a variant from the menu, and the category remembered between sessions
// ('MRUB' 1 of the preferences file).
#include <cstdint>

// Copies the selector's current variant (its definition, user copy and captured dab picture) into the
// destination category of the user's library, asking first (alert 28) when the destination has a
// definition of that name. False when nothing was copied.
bool copy_variant_to_category(const uint8_t* destination);
// Save Brush: asks for a name (from the current category's), makes a category of that name whose icon
// comes from the selected area, and saves the current variant in it under the same name. Message 623
// without a selection; nothing when the name is cancelled.
void new_category_from_selection();
// Save Variant: asks for a name (from the current variant's) and saves the current variant under it in the
// current category, asking first (alert 28) when the user's library has a variant of that name; nothing
// when the name is cancelled.
void save_variant_under_name();
// The category the user chose last, kept at quit and taken as the current category at start-up.
void remember_brush_category();
// Takes the remembered category as the current one (string 1 of list 1004 and its variant string 2
// without one); a stored name that is no single path component is ignored.
void restore_last_brush_category();
