#pragma once
// Brush commands of the brush library that menus and shortcuts run: building the dab, the automatic build
// and stroke data switches, captured dabs, variants, looks, stroke recording, library files, and the
// colour layout the colour palettes use.
#include <cstdint>

#include "Brushes/brush_build.h"

// Flips the automatic dab building; command group 69 follows it and the preferences file keeps it at once.
void toggle_auto_build_brush();
// Flips the use of the recorded stroke's data; command group 104 follows it.
void toggle_use_stroke_data();

// The menu's Capture Brush: the selected rectangle of the canvas becomes the captured dab.
void capture_brush_dab();
// The category selector refilled and its current category applied, then the current variant chosen again.
void sync_brush_selectors();
// Message 559 for the last variant of a category; otherwise the current variant's user files are deleted
// after asking.
void delete_variant_command();
// Dialog 151 offers the other categories; the current variant is copied into the chosen one.
void copy_variant_dialog();
// Makes the next stroke the kept stroke and records "stroke_record".
void start_stroke_recording();
// Paints the kept stroke automatically over the document.
void auto_playback_command();
// Save Stroke: the kept stroke saved under a name the user gives, listed in the strokes menu.
void save_recorded_stroke();
// Puts the variant back to its shipped settings by deleting its user copy; with Option (0x800), after
// asking, every user copy of the library. False when nothing changed.
bool restore_default_variant(int16_t modifiers);
// True when the current variant has no variant file of its own (its ".xml" file in the user's category
// folder; a shipped variant's file is the program's): Delete Variant is then unavailable.
bool variant_file_missing();

// How the colour palettes lay out the colours: 0 standard, 1 compact, 2 RGB (bits 5 and 6 of the
// general preferences' option byte).
int16_t colours_layout();
