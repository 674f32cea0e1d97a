#pragma once
// Sketch (Effects > Surface Control > Sketch, "sketch"): the operation area of the current layer or of the
// canvas becomes a grey pencil drawing: its luminance blurred, edged on a white ground, roughened by the
// paper grain, light specks whitened, turned back into grey. Its dialog (dialog 544) shows the five
// values on sliders with a live preview and keeps named presets ('SKPS') in the support file.
#include <cstdint>

#include "Base/effect_declaration.h"
#include "Platform/DAR32_14/dar_types.h"

struct picture;

// The five values, for the whole run of the program: every run leaves its values as the next ones.
struct sketch_params {
    float sensitivity = 1.0f;    // the edge pass's gain, 1..4
    float smoothing = 1.2f;      // the blur before the edge pass, 1..6
    float grain = 0.0f;          // the paper grain's strength, 0..2; 0 skips the grain pass
    float threshold_high = 0.4f; // values above 1 - threshold_high count as light ...
    float threshold_low = 0.1f;  // ... when all eight neighbours lie above 1 - threshold_low
};
extern sketch_params sketch_settings;
// Set when the operation area is neither a plain rectangle nor the whole picture: every result row is
// mixed with the old one through the selection.
extern uint8_t sketch_masked;

enum class sketch_result : uint8_t {
    done,    // the area was drawn (or there was nothing to draw)
    memory,  // a plane, a buffer or a pass's buffers could not be had (message 11); nothing was written
    stopped, // the user asked to stop while the progress bar was up; every row was written
};

// Draws the area (the picture's coordinates) of the picture: preview true renders into the open effect
// preview and leaves the picture as it was; otherwise the picture's pixels are written under a progress
// bar, a layer keeping each pixel's top byte. The run always goes to its end; a stop asked for shows in
// the result. It opens no undo step and takes none back.
sketch_result sketch_render(picture* pic, const Rect& area, bool masked, bool preview,
                            const sketch_params& p);

extern const effect_declaration sketch_effect;

// Runs the effect: the dialog unless played back, then one undo step over the area, the token recorded.
void sketch_command(bool played_back);

// The SKPS preset's 20 bytes (five floats in field order, in memory order: the resource layer converts the
// file's big-endian block on reading and writing) and back; false when the block is shorter or a value is
// not a finite number (the values are then left as they were).
constexpr int32_t kSketchPresetSize = 20;
bool read_sketch_preset(const uint8_t* bytes, int32_t size, sketch_params* out);
void write_sketch_preset(const sketch_params& p, uint8_t* bytes);
