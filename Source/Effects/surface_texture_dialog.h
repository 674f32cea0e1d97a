#pragma once
// The surface texture dialog (33): a live preview of the area (item 3), the height source as a pop-up of
// the sources and the document's channels (item 5), the softening, amount, shine, picture and reflection
// sliders (items 6, 8 to 11), and the effect's lights: a shaded sphere (item 12) where a press adds a light
// aimed at that point (or takes hold of the light whose marker it meets) and a drag aims it, Backspace or
// Delete removing the current light while two or more are left, the current light's brightness (item 13)
// and the primary colour giving it its colour. The current light is always the first. The bound fields
// and the loop are the effect runner's (Effects/effect_dialog.h); the hooks below do the rest, on the
// working copy of the run.
#include <cstdint>

#include "Base/effect_declaration.h"
#include "Platform/DAR32_14/dar_types.h"

struct event_record;

constexpr int16_t kSurfaceTexturePreviewItem = 3;
constexpr int16_t kSurfaceTextureUsingItem = 5, kSurfaceTextureSoftenItem = 6, kSurfaceTextureAmountItem = 8,
                  kSurfaceTextureShineItem = 9, kSurfaceTexturePictureItem = 10, kSurfaceTextureReflItem = 11,
                  kSurfaceTextureSphereItem = 12, kSurfaceTextureBrightnessItem = 13,
                  kSurfaceTextureConcItem = 14, kSurfaceTextureLightsItem = 17;

// The bound field of the height source, first of the declaration's fields.
constexpr int kSurfaceTextureUsingField = 0;

bool surface_texture_dialog_run(void* params);
void surface_texture_dialog_opened(void* dialog, void* params);
bool surface_texture_dialog_item_hit(void* dialog, int16_t item, void* params);
bool surface_texture_dialog_accepted(void* dialog, void* params);
bool surface_texture_dialog_event(void* dialog, event_record* event, int16_t* item, void* params);

// Where the sphere shows a light direction (the dialog's coordinates), for tests and the markers.
Point surface_texture_sphere_point(float dir_x, float dir_y, float dir_z);
