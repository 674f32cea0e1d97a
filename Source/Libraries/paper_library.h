#pragma once
// The paper library file: papers are 'FSPG' resources, each named, in the resource file the preferences
// name (found in the user folder by the contents manager). Adding a paper replaces one of the same name
// only when the user agrees.
#include <cstdint>

#include "Libraries/paper_grain.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;

// The facts of the paper library kind in one record, for the code that walks the kinds.
struct paper_library_facts {
    int16_t kind;             // the library kind number of the open dialog
    OSType file_type;         // of a paper library file
    OSType creator;           // of the files the program makes
    ResType item_type;        // an 8-bit paper
    ResType colour_item_type; // a 32-bit paper
    ResType icon_type;        // a paper's icon, the paper's id and name
    int16_t icon_size;        // icons are square
    int16_t icons_made;       // icons are kept for the first papers only
    const char* extension;    // of a library's file name
    int16_t contents_item;    // the working library's item of the contents manager
};
inline constexpr paper_library_facts kPaperLibraryFacts{1,
                                                        0x46535050 /* 'FSPP' */,
                                                        0x52555649 /* 'RUVI' */,
                                                        kPaperType,
                                                        kColourPaperType,
                                                        0x46535049 /* 'FSPI' */,
                                                        30,
                                                        10,
                                                        ".PAP",
                                                        7};

// The folder and file name of the paper library (name: 256 bytes, length-prefixed).
void paper_library_location(int16_t* volume, int32_t* folder, unsigned char* name);
// Stores the block as an 'FSPG' resource under the name (up to 31 characters). With ask set, an existing
// paper of that name is replaced only after alert 97 (its second answer keeps it, and the new block is
// freed); with select set the new paper becomes the current one. Message 562 when the file cannot be
// written. Takes the block whatever happens; true when it was stored.
bool add_paper_to_library(Handle paper, ConstStringPtr name, bool select, bool ask);
// The working paper library's open resource file, -1 when it cannot be opened.
int16_t working_paper_library_file();
// Makes the named paper library in the folder the working one: another file is copied beside the working
// library and renamed over it, so that a failed copy keeps the old one (message 14; 143 for a file without
// papers). True when it is the working library.
bool open_paper_library(ConstStringPtr name, int16_t volume, int32_t folder);
// Start-up: open_paper_library, a working library without papers first given the default paper, then
// the paper shown chosen.
bool open_paper_library_at_start(ConstStringPtr name, int16_t volume, int32_t folder);
// After the working library changed: the paper shown is chosen again (the current one when the library
// holds it, else its first).
void after_paper_library_change();
void reload_paper_selector();
// The working library's first ten papers get 30 x 30 icons ('FSPI', the paper's id and name) where they
// have none or one of another name; icons among the first ten whose paper is gone are removed; a changed
// library is marked ('MODI').
void refresh_paper_icons();
// A library name from a script or a peer: one path component (no separator, "..", drive or control
// character), so that it is only ever joined to its folder.
bool is_outside_library_name(ConstStringPtr name);
// A paper from the canvas's own pixels in the rectangle, grey, its first k = min(crossfade, half the
// width, half the height) columns and rows blended into those after the kept (width - k) x (height - k)
// block, so that it tiles without a seam. Null without memory or for a rectangle under 2 x 2.
Handle capture_paper_from_rect(canvas* doc, const Rect& area, int16_t crossfade);
// Capture Texture: with a rectangular selection on the current canvas, dialog 98 names the paper and sets
// the crossfade width; the captured paper joins the working library and becomes the current one. Message
// 563 when the library's volume is full or locked, 11 without memory.
void capture_paper();
// Dialog 98 on the name (length-prefixed, pre-filled) and the crossfade width (0 to 100); OK stays dimmed
// while the name is empty and a name over 31 characters is message 335 with the dialog kept up. True on
// OK, with both written back.
bool run_capture_paper_dialog(unsigned char* name, int16_t* crossfade);
// The crossfade width the next capture proposes (the last one taken).
int16_t paper_crossfade_width();
void set_paper_crossfade_width(int16_t width);
// Shows the current paper again in the paper selector.
void refresh_paper_selector();
// Test support: the library file used in place of the preferences' one (null: theirs again).
void set_paper_library_for_testing(int16_t volume, int32_t folder, ConstStringPtr name);
