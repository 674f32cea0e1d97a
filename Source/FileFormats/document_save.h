#pragma once
// Saving documents: Save and Save As with the save dialog, the dispatch to the writer of the chosen
// format with the warnings for formats that cannot keep everything, the extension rules, the 'FSVE'
// save options and the script tokens of the file commands. Saving never removes the old file first: the
// writers write beside it and rename over it.
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"
#include "Scripts/script_path_conversions.h" // backslashes_to_colons, for the writers of path tokens

struct canvas;

constexpr int16_t kMessageNotSaveType = 139;
constexpr int16_t kMessageNameTooLong = 650; // ^0: the name chosen
// The question before a format that keeps less than the document holds: Save (1) or Cancel (2), Escape
// its Cancel. Alert 146 asks whether to replace a file, its second button Save As...
constexpr int16_t kAlertFormatWarning = 147;
constexpr int16_t kStringLayersLost = 336;
constexpr int16_t kStringMosaicLost = 542;
constexpr int16_t kWriterStop = 3; // a writer's result that ends Save As without saving
// save_document_in_format's result when the user cancelled the question before a format that keeps less:
// Save then saves nothing (no Save As), Save As shows its dialog again.
constexpr int16_t kSaveWarningCancelled = -2;

// Opcodes of the file commands' script tokens.
constexpr uint16_t kOpcodeOpen = 55;
constexpr uint16_t kOpcodeClose = 57;
constexpr uint16_t kOpcodeSave = 140;
constexpr uint16_t kOpcodeSaveAs = 141;
constexpr uint16_t kOpcodeRevert = 230;

// The state of one save dialog.
struct save_dialog_state {
    int16_t type_index = 1;
    bool save_uncompressed = false;
    bool extra_channel = true;
};
// The state the last save dialog ended with.
save_dialog_state& current_save_dialog();

// True when a file of the document's type holds all the document has: the native type always, the
// Photoshop type its layers but no mosaic tiles, the others neither. A document saved in a type that
// keeps less stays changed.
bool type_keeps_document(const canvas* c);

// Message 650 for a name the document cannot hold: a long name is shown by its start and end, so that
// the message's reason stays on the alert.
void report_name_too_long(const unsigned char* name);

// True when saved; a document without a file of its own, or one whose save fails, goes to Save As.
bool save_document(canvas* c, bool force_save_as, bool extra_channel_option, bool add_to_recent);
// True when saved; the document keeps its previous name, folder and type when not.
bool save_document_as(canvas* c, bool add_to_recent);
// Runs the save dialog; true with the canvas's name, volume, folder, type index and save_uncompressed set.
bool ask_save_document(canvas* c, bool first_time);
// The writer's result (0 saved), -1 without a document or for a type outside 1 to 7, or
// kSaveWarningCancelled when the user cancelled a warning.
int16_t save_document_in_format(canvas* c, bool extra_channel_option, bool interactive);

// Extension rules on length-prefixed names (255 characters at most).
void strip_extension(unsigned char* name);
void append_save_extension(unsigned char* name, int16_t type_index, bool lower_case);
bool name_matches_type(const unsigned char* name, int16_t type_index);
// The type index a chosen name identifies by its extension (-1 for none of the seven save types).
int16_t save_type_of_name(const unsigned char* name);

// What the save dialog's hook does when its type list changes: the name's extension follows the new
// type unless the name already names a file of it; the extra-channel option turns on.
struct save_dialog_items {
    bool uncompressed_enabled, uncompressed_checked;
    bool extra_enabled, extra_checked;
};
void save_dialog_type_changed(save_dialog_state& state, int16_t new_type, unsigned char* name);
save_dialog_items save_dialog_item_states(const save_dialog_state& state);

// The five 'FSVE' values of the preferences file (defaults 3, 1, 3, 3, 0).
struct save_options {
    int16_t values[5];
};
save_options load_save_options();
void store_save_options(const save_options& options);

// Script tokens. The name travels with backslashes turned into colons (backslashes_to_colons), as a length
// byte and text padded to an even count.
std::vector<uint8_t> save_as_token(const unsigned char* path, int16_t type_index, int16_t flags);
std::vector<uint8_t> open_token(const unsigned char* path, int16_t convert_paths);
void record_open_command(const unsigned char* path);
void record_save_as_command(const unsigned char* path, int16_t type_index, int16_t flags);
void record_save_command();
void record_close_command();
void record_revert_command();
