#pragma once
// The underpainting: one pending restyle of the current target (the current layer, else the canvas).
// Each run puts the unprocessed pixels back and applies the chain again (adjust colours, brightness and
// contrast, smart blur, edge effect), so settings never accumulate. The result stays pending until it is
// applied (one undo step, no script token) or reset (the unprocessed pixels back).
//
// This folder lies below the pictures, the undo steps' users and the effects, so what the chain does to
// pixels goes through the services that the shell installs (set_underpainting_services).
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct picture;
// The unprocessed pixels of the working rectangle, kept by the services.
struct underpainting_backup;

struct underpainting_style {
    int32_t brightness; // 0..100, 50 no change
    int32_t contrast;   // 0..100, 50 no change
    double hue;         // adjust-colours shifts, 0 no change
    double saturation;
    double value;
};
constexpr int16_t kUnderpaintingStyleCount = 13;
// The undo step's command id.
constexpr int16_t kUnderpaintingUndoCommand = 342;

struct underpainting_state {
    uint8_t active = 0;              // a result is pending and backup holds the unprocessed pixels
    uint8_t on_layer = 0;            // the target is the current layer (else the canvas)
    uint8_t through_selection = 0;   // handed to the smart blur
    uint8_t selection_active = 0;    // the canvas's selection flag when the chain was prepared
    uint8_t area_from_operation = 1; // 0: the area was widened to the whole target for the edge effect
    int32_t smart_blur_applied = 0;  // 16.16, the value the chain last ran with
    int32_t smart_blur = 0;          // 16.16, the slider's
    int32_t edge_amount_applied = 0; // 16.16
    int32_t edge_amount = 0x4000;    // 16.16
    int16_t style_previous = 0;
    int16_t style = 0;
    int16_t edge_type_previous = 0;
    int16_t edge_type_chosen = 0;
    Rect work_rect{};   // in the target's coordinates
    Rect canvas_rect{}; // the same in canvas coordinates, for redraw
    Rect blur_rect{};
    picture* target = nullptr;
    // The document of target: a result kept after another document became current goes to its own.
    canvas* document = nullptr;
    underpainting_backup* backup = nullptr;
    int32_t brightness = 50;
    int32_t contrast = 50;
    double hue = 0.0;
    double saturation = 0.0;
    double value = 0.0;
    int32_t edge_type = 0; // 0 none, 1 rectangle, 2 oval, 3 jagged
    double edge_fraction = 0.25;
    double smart_blur_fraction = 0.0;
    underpainting_style styles[kUnderpaintingStyleCount];
    uint32_t jagged_random[2] = {0, 0};

    underpainting_state();
};

// The program's one record. Its two pop-ups are reached by their elements (429 and 430).
underpainting_state& underpainting();

// What the current target is when the chain is prepared.
struct underpainting_area {
    picture* target = nullptr;
    bool on_layer = false;
    bool area_valid = false;       // an operation area is known
    bool selection_active = false; // the canvas's selection flag
    Rect work_rect{};              // the operation area in the target's coordinates
    Rect canvas_rect{};            // and in the canvas's
    int16_t width = 0;             // the target's size
    int16_t height = 0;
};

// What the chain does to pictures, filled in by the shell. A null entry is a pass that is skipped.
struct underpainting_services {
    // The current target and its operation area; false when there is none.
    bool (*find_target)(canvas* c, underpainting_area* area) = nullptr;
    // The target that is current now (the current layer with on_layer, else the canvas).
    picture* (*current_target)(canvas* c, bool on_layer) = nullptr;
    // A database of the target's size holding its pixels over rect; null when it could not be had.
    underpainting_backup* (*save_pixels)(picture* target, const Rect& rect) = nullptr;
    // The kept pixels over rect back into the target.
    void (*restore_pixels)(underpainting_backup* backup, picture* target, const Rect& rect) = nullptr;
    void (*drop_backup)(underpainting_backup* backup) = nullptr;
    void (*invalidate)(canvas* c, const Rect& rect) = nullptr;
    // Redraw, the layer's bounds and the thumbnails after the target changed.
    void (*refresh)(canvas* c, bool on_layer, const Rect& canvas_rect) = nullptr;
    // One undo step over rect whose snapshot holds the backup's pixels and whose result is the target's
    // present pixels; false (target as it was) when memory was short.
    bool (*record_step)(canvas* c, picture* target, bool on_layer, underpainting_backup* backup,
                        const Rect& rect) = nullptr;
    void (*adjust_colors)(canvas* c, double hue, double saturation, double value) = nullptr;
    void (*brightness_contrast)(canvas* c, int32_t brightness, int32_t contrast) = nullptr;
    void (*smart_blur)(picture* target, const Rect& rect, bool masked, float amount) = nullptr;
    void (*edge_effect)(bool show_progress, bool selection_was_active) = nullptr;
    // Whether the palette's controls are to be disabled (the command conditions), and whether a document
    // is open.
    bool (*controls_disabled)() = nullptr;
    bool (*document_open)() = nullptr;
    // The palette's keyboard focus is let go.
    void (*clear_focus)() = nullptr;
};
void set_underpainting_services(const underpainting_services& services);
const underpainting_services& installed_underpainting_services();

// The chain with the present settings over the current target.
void run_underpainting();
// Fixes the target and rectangles and saves or restores the unprocessed pixels; false when the backup
// could not be had (reported, nothing pending).
bool prepare_underpainting(canvas* c);
void choose_underpainting_area(canvas* c, picture* target, int16_t width, int16_t height);
void apply_underpainting_settings();
void refresh_underpainting_target();
// Enables the palette's elements and commits a result whose target is stale.
void update_underpainting_controls();
// The pending result becomes one undo step.
void commit_underpainting();
void commit_underpainting_if_stale(bool disabled);
// The unprocessed pixels back, every setting reset.
void reset_underpainting();
// Called before another operation reads or replaces the document: commits a pending result.
void end_underpainting();
// Called before an undo: the unprocessed pixels back.
void cancel_underpainting();
void reset_underpainting_controls(bool redraw);
void reset_underpainting_values();
void drop_underpainting_backup();
// value / 65536 x 100 to the nearest integer.
int32_t fixed_to_percent(int32_t value);
