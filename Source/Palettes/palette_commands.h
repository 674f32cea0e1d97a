#pragma once
// Palette commands of the Window menu and of the Info, Layers and Quick Guide palettes that the command
// tables call. The record list is the card list: custom palettes are its cards from 9 up.
#include <cstdint>

#include "Platform/DAR32_14/dar_windows.h"

// The card of palette 4 that holds the script selector, the script buttons and the script list.
constexpr int16_t kScriptsCard = 2;
// The card of the current paper.
constexpr int16_t kPapersCard = 6;

// Shows the palette record with that index when it is hidden and hides it when it is shown; nothing
// when there is no such record.
void toggle_palette_by_index(int16_t index);
// The palette record list (positions from 0; custom palettes from 9): its length and whether a record
// is present at a position.
int16_t palette_record_count();
bool palette_record_present(int16_t position);
// Shows a palette window when it is hidden and hides it when it is shown; null: nothing.
void toggle_palette_window(WindowPtr window);
// The palette of the Info read-outs: shown when it is hidden, hidden when it shows; nothing before the
// palettes are loaded.
constexpr int16_t kInfoPaletteId = 6;
void toggle_info_palette();
// The palette of the stored selection paths, shown and hidden the same way. Its id lies below those of
// the other palettes, so that the ids the card palettes are given stay as they were.
constexpr int16_t kSelectionsPaletteId = 0;
void toggle_selections_palette();
// The Channels palette: the Mask List of the front document, shown and hidden the same way.
constexpr int16_t kChannelsPaletteId = 8;
void toggle_channels_palette();
// The Gradients palette, shown and hidden the same way.
constexpr int16_t kGradientsPaletteId = 41;
void toggle_gradients_palette();
// The Patterns and Images palettes (the pattern library's and the image portfolio's selectors), shown and
// hidden the same way.
constexpr int16_t kPatternsPaletteId = 43;
constexpr int16_t kImagesPaletteId = 44;
// The Weaves palette (the weave library's selector), shown and hidden the same way.
constexpr int16_t kWeavesPaletteId = 47;
void toggle_patterns_palette();
void toggle_weaves_palette();
// Shows the Weaves palette in front, whether it showed or not.
void show_weaves_palette();
void toggle_images_palette();
// The Network palette: the session's buttons, lights, chat and users, shown and hidden the same way.
constexpr int16_t kNetworkPaletteId = 45;
void toggle_network_palette();
// The Mixer palette: the colour mixer pad, its swatches and tools, shown and hidden the same way.
constexpr int16_t kMixerPaletteId = 42;
void toggle_mixer_palette();
// The Underpainting palette, shown and hidden the same way.
constexpr int16_t kUnderpaintingPaletteId = 40;
void toggle_underpainting_palette();
// The Brush Tracker palette: the brush lab's tracker list, shown and hidden the same way.
constexpr int16_t kBrushTrackerPaletteId = 46;
void toggle_brush_tracker_palette();
// The brush controls palette: a page for each panel of controls.
constexpr int16_t kBrushControlsPaletteId = 5;
// Page 0 shows the brush controls palette at the page it holds, or hides it while it shows. Another page
// shows the palette at that page in front, or hides it when it already shows that page. Nothing before
// the palettes are loaded, nor for a page the palette lacks.
void toggle_brush_controls_page(int16_t page);
// The Info palette's units (0 actual, 1 percentage, 2 hex): stored, shown by command groups 119 to 121
// and the read-out redrawn; nothing when the mode is already current.
void set_info_units(int16_t mode);
// The Info palette's preview (0 canvas, 1 layout): stored and element 370 redrawn.
void set_info_preview(int16_t mode);
// The Quick Guide panel and its "more help" link.
class CQuickGuide;
CQuickGuide* get_quick_guide();
void quick_guide_more_help(CQuickGuide* guide);
// The tear-off dialog that turns a menu command into a button of a custom palette.
void tear_off_menu_command(uint8_t flag);
