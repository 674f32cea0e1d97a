#pragma once
// Auto Brushwork: the canvas repainted with single dabs of the current brush, spread by the stroke
// position pattern ('PST2' 1) and each turned along the light and dark edges of the clone source. The
// dabs take their colour from the clone source as cloning does. No dialog, no parameters: the menu item
// and the argument-less "auto_brushwork" token run it through the effect runner, which records the token
// only when dabs were painted.
#include <cstdint>
#include <vector>

#include "Base/effect_declaration.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct picture;

constexpr uint16_t kAutoBrushworkOpcode = 106;
constexpr int16_t kStrokePositionBytes = 12; // u32 x, u32 y, u32 not read
constexpr int16_t kDamagedResourceMessage = 558;

// The positions of one run, each (x, y) in 0..1; empty between runs.
struct stroke_position_table {
    std::vector<double> x, y;
    int16_t count() const { return static_cast<int16_t>(x.size()); }
};
extern stroke_position_table stroke_positions;

// Loads 'PST2' 1 (memory order: i16 count, then count 12-byte entries). False when it is missing
// (silently), damaged: a count of 0 or less, or entries short of it (message 558), or memory is short
// (message 11); the table is then empty.
bool load_stroke_positions();
void free_stroke_positions();

// Reads count pixels of the picture's image plane at row (held to 0..height-1) from first_column;
// columns before 0 take the first pixel read, columns past the last the last pixel read.
void read_row_clamped(picture* p, int32_t row, int32_t first_column, int32_t count, uint32_t* buffer);

// Four passes of a disc mean of the given radius over the top bytes of the canvas's area, in place.
// False after a user abort or when memory is short (message 11).
bool smooth_luminance_byte(canvas* c, const Rect& area, float radius);

// The luminance step at (fx, fy) of the area, k pixels up and right: true when |dx| + |dy| > 14.
bool luminance_gradient_at(canvas* c, double fx, double fy, int32_t* dx, int32_t* dy, int32_t k);

// Paints the current canvas's operation area; the dabs laid (0: nothing painted, no step kept). The
// changed rectangle is the union of what the dabs touched.
int32_t auto_brushwork_render(float density, float radius, Rect* changed);

// Effects > Esoterica > Auto Brushwork and the played token; true when dabs were painted.
bool auto_brushwork_command(bool played_back);

extern const effect_declaration auto_brushwork_effect;
