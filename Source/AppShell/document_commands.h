#pragma once
// The shell's document commands: New (with the new picture dialog or fixed defaults), Open, Save, Save As,
// the numbered save and Revert, as the menus and the script commands run them.
#include <cstdint>

#include "Platform/DAR32_14/dar_files.h"

struct canvas;

// The settings of the next new document, kept between uses.
struct new_document_settings {
    int16_t width = 400; // in pixels
    int16_t height = 300;
    double resolution = 72.0; // pixels per inch
    int16_t width_unit = 1;
    int16_t height_unit = 1;
    int16_t resolution_unit = 1;
    uint32_t paper_color = 0xFFFFFF; // 0x00RRGGBB
    uint8_t movie = 0;
    int16_t frames = 1;
};
extern new_document_settings new_settings;

// quick false: the new picture dialog asks first (a cancel makes nothing) and the new document is
// recorded; quick true: a small white document of fixed defaults. True when a document was made.
bool new_document(bool quick);
// Brings forward the first document kept at full size only; without one, a quick new document.
bool new_or_show_full_size_document();
// Reads a document (the open dialog asks when file is null) and shows it in a window of its own.
bool open_file_document(const FSSpec* file, bool show_errors);
// Asks for an image file with the open dialog and places it into the current document as a new layer
// named after it; false when cancelled, unreadable (after its message) or without a document.
bool place_file();
// A freshly read document starts without undo history.
void prepare_opened_document(canvas* c);
// Saves the current document (Save As when it has no file of its own); false without a front document.
bool save_current_document(bool show_errors);
bool save_current_document_as();

// The name a numbered save takes from a length-prefixed file name: "Study_007.ext" gives "Study_008.ext",
// "Study" gives "Study_001". False (no name) when the number would pass 999 or the stem is longer than
// 59 characters, or the new name does not fit a file name field of field_size bytes.
bool next_numbered_name(const unsigned char* name, unsigned char* out, size_t field_size);
// Alert 146 asking whether to replace the named file: 1 replaces, 2 goes to Save As, 3 cancels.
int32_t ask_replace_file(const unsigned char* name);
// Saves the current changed document under its next numbered name, or goes to Save As.
bool save_numbered_version();
// With confirmed false alert 34 asks first; reads the current document's file again into it.
bool revert_document(bool confirmed);
// True when the document has changes its file does not hold: its changed byte, or the mark every
// change of its layers and pictures leaves.
bool document_has_changes(const canvas* c);
// The document's window title and the menus that list documents follow a change of its name or state.
void document_saved(canvas* c);
