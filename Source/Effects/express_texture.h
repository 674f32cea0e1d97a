#pragma once
// Express Texture (Effects > Surface Control): the operation area of the current layer, the canvas or the
// current mask channel turned into a high-contrast grey in which a texture shows through: each pixel's
// luminance plus a weighted texture value, less a threshold, pushed away from middle grey by the square
// of the contrast. The texture is the paper grain, the picture's own luminance, the clone source's, or
// one of the document's channels. Declared as an effect: dialog 22 with its live preview, the
// "express_texture" token, Last Effect.
#include <cstdint>

#include "Base/effect_declaration.h"
#include "Platform/DAR32_14/dar_types.h"

struct picture;

// Where the texture comes from (`using`); 5 and up are the document's channels after its first.
enum express_texture_source : int16_t {
    express_from_grain = 1,
    express_from_luminance = 2,
    express_from_clone = 3,
    express_from_nothing = 4, // the menu's separator: no texture, the run changes nothing
    express_from_first_channel = 5,
};

struct express_texture_params {
    int16_t source = express_from_grain; // `using`
    double thresh1 = 1.1;                // threshold, in units of full white
    double thresh2 = 0.8;                // weight of the texture value
    double contrast = 3.0;               // the gain is its square
};
// The parameters the dialog starts from and a run keeps, for the run of the program.
extern express_texture_params express_texture_kept;

extern const effect_declaration express_texture_effect;

enum class express_result : uint8_t {
    done,
    no_source, // `using` 4, or a channel that does not exist: nothing changed
    memory,    // a buffer was refused (message 11 shown): nothing changed
    stopped,   // the user stopped the run part-way: the caller takes back what was written
};

// The pass over area (the target's coordinates) of the target, which is the current canvas or one of its
// layers; its working plane follows the canvas's current channel. With preview set it renders the area,
// a window of the open effect preview, into the preview instead.
express_result apply_express_texture(picture* target, const Rect& area, const express_texture_params& p,
                                     bool selection_limited, bool preview);

// The menu command (no_dialog 0) or a played token's run (1), with the kept parameters.
void express_texture_dialog(int16_t no_dialog);
