#pragma once
// The pixels of the Colors palette's swatches: the current and background colours with their frames, the
// flat and the speckled (varied) swatch. Each shows the grey of its colour's low byte while a mask channel
// is current, and passes through the output preview when the document has it on. Drawing never changes
// the program's random sequence.
#include <cstdint>

// The brush engine's colour variability callback: selector 1 asks whether it works on packed HSL colours,
// 2 whether variability is on, 3 varies the 32-bit colour at data in place (true when it did).
using color_variability_callback = bool (*)(int32_t selector, int32_t value, void* data);
// Where the engine keeps its callback (the shell installs the engine context's slot); null, none.
void set_color_variability_slot(color_variability_callback* slot);
// Rewrites pixels in place the way the output device shows them, when the output preview is on (the shell
// installs the road to the output preview plug-in); null, nothing.
using swatch_output_preview_proc = bool (*)(uint32_t* pixels, int32_t count);
void set_swatch_output_preview(swatch_output_preview_proc proc);

// True when the engine's variability is on.
bool color_variability_is_on();
// The colour varied by the engine's callback, or the colour itself when variability is off or the callback
// declines (0x00RRGGBB).
uint32_t vary_color(uint32_t colour);
// vary_color of the primary colour, as a grey in mask display.
uint32_t varied_primary_color();
// The colour as a swatch shows it: the grey of its low byte while a mask channel is current.
uint32_t swatch_shown_color(uint32_t colour);
// The pixels through the output preview (in place) when it is on.
void output_preview_pixels(uint32_t* pixels, int32_t count);

// The swatches' pixels, rows x columns, row by row. The current colour's swatch: a plain fill below 20
// rows; else framed (two black pixels round it while the primary colour is edited, one otherwise), and,
// while the primary colour is dragged, the drag-start colour on its right half.
void current_color_swatch_pixels(uint32_t* pixels, int32_t rows, int32_t columns);
void background_color_swatch_pixels(uint32_t* pixels, int32_t rows, int32_t columns);
void flat_color_swatch_pixels(uint32_t* pixels, int32_t rows, int32_t columns);
void variable_color_swatch_pixels(uint32_t* pixels, int32_t rows, int32_t columns);

// The drag state of the hue and triangle widgets: set while they drag the primary colour, with the colour
// the drag started from (0x00RRGGBB, as shown).
void set_primary_color_drag(bool dragged, uint32_t start_colour);
bool primary_color_dragged();
