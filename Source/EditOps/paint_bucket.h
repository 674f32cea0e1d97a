#pragma once
// The paint bucket: what a click fills (a region grown from the clicked pixel by colour or by threshold,
// the selection, the rectangle, the current mask), the fill at a target point with its finishing steps,
// the tool's controls and the tokens the tool records.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct picture;
struct canvas;

// What a click on the document is about to do.
struct bucket_click_plan {
    picture* target = nullptr; // null: the click is refused
    bool committed = false;    // the layer had to become a pixel layer first
};

// The target of a click on the current document and the fill target mode; a group layer or a refused
// commit gives no target. live asks before committing a layer that is not a pixel layer.
bucket_click_plan plan_bucket_click(bool live);
// For the fill by colour: the conversion of a layer's pixels from the clicked pixel, and whether the
// protect colour refuses the click (true: nothing is filled).
bool bucket_seed_refused(picture* target, int32_t h, int32_t v);
// Fills at a target point by the fill target mode; current is false for the oldest click command. False
// only when the fill cannot start (no memory for the region, no clone source).
bool bucket_fill_at(int32_t h, int32_t v, bool current);
// A replayed click at a target point: fills and records the click again.
void bucket_replay_click(int32_t h, int32_t v);
// The oldest click command: the current layer or the canvas, by the fill target mode its options set.
void bucket_replay_legacy_click(int32_t h, int32_t v);

// The bucket's page of the tool property bar shows its settings.
void refresh_bucket_controls();
// Dialog 121: the mask threshold on a slider, the protect colour (taken from the current colour) and
// whether it is on. OK keeps them and records the threshold's value token; Cancel keeps nothing.
void bucket_options_dialog();
// The threshold (16.16 within 0..1.0) and its whole form (value / 257).
void set_bucket_threshold(int32_t value);
// The oldest options command: what (0..20), with (0..20), direction (0..8).
void apply_legacy_bucket_options(int16_t what, int16_t with, int16_t direction);

void record_bucket_options_5();
void record_bucket_limit_rect();
void record_bucket_click_3(int32_t h, int32_t v);
void record_bucket_options_3();
void record_bucket_options(int16_t what, int16_t with, int16_t direction);
void record_bucket_click(int32_t h, int32_t v);
