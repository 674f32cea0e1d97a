#pragma once
// The own variants of the rubber stamp (tool 10) and the eraser (tool 11): variants of fixed categories
// (strings 3 to 8 of list 1004) loaded into records of their own when the tool becomes current, made the
// target of the brush tools' variant swap, and written back as user copies when it is left.
#include <cstdint>

struct BrushVariant;

// Set while the user's own variant is current rather than the rubber stamp's.
extern uint8_t rubber_stamp_active;
// Normally set: a variant the user chooses takes the user to the brush tool. Cleared while the category
// selector is switched for a tool, while a variant is chosen only to draw its missing pictures, and
// during the tool change a choice makes.
extern uint8_t brush_tool_switch;
// Set while the rubber stamp's category is shown in the category selector in place of the user's.
extern uint8_t brush_category_pending;

// Loads the variant of the category into the record and makes it the swap target; false when nothing
// loaded.
bool load_tool_variant(const uint8_t* category, const uint8_t* variant, BrushVariant* record);
// Writes the swap target as the variant's user copy and ends the swap.
void save_tool_variant(const uint8_t* category, const uint8_t* variant);
void load_rubber_stamp_variant();
void save_rubber_stamp_variant();
void load_eraser_variant();
void save_eraser_variant();
// Entering the eraser: its alternate switch cleared and its variant loaded.
void enter_eraser_tool();
// The tool change: the variant of the tool left is kept, the one of the tool entered loaded.
void tool_variants_on_tool_change(int16_t old_kind, int16_t new_kind);

// The switches: the rubber stamp's (string 5 or 4), the eraser's mode and its alternate (from the
// modifier keys); string 8 with exactly one eraser switch set, else 7. While the tool is not current only
// the switch changes.
void set_rubber_stamp_mode(uint8_t on);
void set_eraser_mode(uint8_t on);
void set_eraser_alternate(uint8_t on);
uint8_t rubber_stamp_mode();
uint8_t eraser_mode();
// The eraser's page of the tool property bar shows the mode: its first radio group (of at least two
// choices) takes choice 0 when on, else 1.
void show_eraser_mode(uint8_t on);
// Entering the rubber stamp shows its category (string 3 of list 1004) in the category selector, keeping
// the user's; leaving it (or quitting) chooses the user's category again. Each acts once.
void show_tool_category();
void restore_brush_category_selector();
// The category is the rubber stamp's.
bool is_rubber_stamp_category(const uint8_t* category);
// A variant chosen while another tool is in hand takes the user to the brush tool, unless the rubber
// stamp shows its own category and the variant is one of it. A category of the user's own chosen while
// the rubber stamp's was shown becomes the one the user keeps: leaving the rubber stamp then chooses no
// category of its own over it.
void switch_to_brush_tool_for_variant();
// The names of the variants the switches choose now (length-prefixed, 256 bytes).
void rubber_stamp_names(uint8_t* category, uint8_t* variant);
void eraser_names(uint8_t* category, uint8_t* variant);

// Deletes the variant's user copy in the current library.
void delete_brush_file(const uint8_t* category, const uint8_t* variant);
// The tool's variant back to its shipped settings (its user copy deleted, reloaded when the tool is
// current); false when there was no user copy.
bool restore_default_rubber_stamp_variant();
bool restore_default_eraser_variant();
