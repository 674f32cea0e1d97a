#pragma once
// Zoom blur: every pixel of an area smeared along the ray that joins it to a centre point, as if the
// picture were taken while zooming: towards the centre when zooming in, away from it when zooming out,
// over a length that grows with the distance from the centre. No command of the program applies it: the
// "zoom_blur" script command stores its settings, and the engine runs where a dialog draws
// zoom_blur_item_proc's preview.
#include <cstdint>

#include "Effects/field_token_commands.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/DAR32_14/dar_windows.h"

struct picture;
struct custom_slider;

struct zoom_blur_params {
    double amount = 0.1;        // 0..1: the smear's length, zooming in amount x the distance to the centre,
                                // zooming out the distance x (1 / (1 - amount) - 1), at most 9 x it
    uint8_t zoom_in = 0;        // set: the samples lie between the pixel and the centre
    int32_t cen_x = 0x7fffffff; // the centre in canvas coordinates, 16.16
    int32_t cen_y = 0x7fffffff;
};
extern zoom_blur_params zoom_blur_settings;

// The dialog's state that zoom_blur_item_proc reads: the amount slider and the masked flag.
extern custom_slider* zoom_blur_amount_slider;
extern uint8_t zoom_blur_masked;

enum class zoom_blur_result : uint8_t {
    done,    // the area was smeared
    memory,  // a plane or a row buffer could not be had (message 11): nothing changed
    stopped, // the user asked to stop: nothing changed
};

// Smears the area (the picture's coordinates) by zoom_blur_settings. Every sample is read from the
// unchanged picture (the results go to a scratch plane until the last row); preview renders into the
// open effect preview and leaves the picture as it was. A live run takes back nothing itself: a stop
// leaves the picture as it was.
zoom_blur_result zoom_blur_render(picture* pic, const Rect& area, bool masked, bool preview);

// The dialog's user items: item 3 draws the preview through the engine, item 4 the amount slider.
void zoom_blur_item_proc(WindowPtr dialog, int16_t item);

// The samples' scales of the settings in 16.16: near and far multiply the distance from the centre.
void zoom_blur_scales(const zoom_blur_params& p, int32_t* near, int32_t* far);

// The "zoom_blur" script command (opcode 258): "zoom_blur amount a in i cen_x x cen_y y"; playing it
// stores the settings.
struct zoom_blur_token {
    double amount = 0;
    int16_t in = 0;
    int32_t cen_x = 0, cen_y = 0;
};
extern const field_token_row zoom_blur_row;
