#pragma once
// The current brush variant chosen from the current library: by its place in the variant selector, by
// category, reloaded from its files, put back to its shipped settings, and recorded in scripts as a
// "variant" token. The user's changes to a variant are kept as a user copy ("c_" file in the user's
// category folder) written before another variant replaces it.
#include <cstdint>

struct script_session;
struct script_token;
class TQXString;

constexpr uint16_t opcode_variant = 4;
constexpr uint16_t opcode_restore_current_variant = 319;

// Makes variant number (from 1) of the variant selector current; false for a number outside the list or a
// variant that does not load (the number stays the current one then).
bool select_variant(int16_t number);
// The variant selector's choice (index from 0): makes the item current and redraws the variant elements.
bool select_variant_by_index(int16_t index);
// Makes a variant current by its library (a file name), category and variant names, switching the library
// when another is current (the previous one stays when the named one does not open). A category the library
// lacks falls back to the selector's second category, a variant the category lacks is looked up among the
// renamed shipped variants; false (with a message when report is set) for any of these. The category and
// variant buffers (256 bytes) may be rewritten with the names found.
bool load_variant_by_names(const uint8_t* library, uint8_t* category, uint8_t* variant, bool report);
// Makes the category the selector holds current and fills the variant selector; false for an empty name
// or one the category selector does not hold.
bool select_category_by_name(const uint8_t* name);
void reload_category_variants();
// Loads the variant into the current variant and builds its brush; apply also refreshes the controls.
void activate_variant_brush(const uint8_t* category, const uint8_t* variant, bool apply);
// Keeps the current brush in the pre-built brush file under the path, or forgets the path's brush when the
// variant keeps none (dab types above the captured dab, the image hose).
void keep_or_forget_prebuilt_brush(const TQXString& path);
// Rereads the current variant from its files; a variant that does not load leaves an empty variant.
void reload_current_variant();
// Writes the user copy of the loaded variant when its settings differ from its saved form; nothing while
// no variant is loaded. False when the copy was due and could not be written.
bool save_variant_user_copy();
// The "variant" token of the current names, then a value token for each setting in which the current
// variant differs from its saved form; to every recording session or to one.
void record_variant_changes();
void write_variant_changes_to_session(script_session* session);
// Script command "restore_current_variant" (opcode 319, no arguments): rereads the current variant from its
// files when played. False when compiling meets more text on the line or a token carries a payload.
bool restore_current_variant_command(int16_t mode, script_session* session, script_token* token,
                                     void* context, int32_t alias);
// Deletes every user copy ("c_" .xml) in the folder.
void purge_user_variant_files(const TQXString& folder);
