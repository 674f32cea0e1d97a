#pragma once
// Saving a document as an 8-bit RGB Photoshop document: resolution, the canvas's masks as named alpha
// channels with their display colours, grid and guides, the colour plug-in's export profile and the
// saved paths as image resources; the layers (pixel layers, top-level groups with their members, layer
// masks, opacity, blend modes, visibility; a pixel layer with its floating children laid into it, a
// shape's fill and its stroke, a text and its effect as records of their own) as the layer and mask section;
// the composite with the alpha channels last. Channels are PackBits-packed unless the document is saved
// uncompressed. The file is written beside the old one and takes its place only when every byte reached it.
#include <cstdint>

struct canvas;
struct picture;
struct text_block;

enum psd_write_message : int16_t {
    message_psd_writing = 35,     // the progress title
    message_psd_too_many = 597,   // more paths than a document holds: the first 998 are kept
    message_psd_background = 598, // the background record's name
    message_psd_effect = 259      // a text's effect record: the text's name and this
};

constexpr int16_t kPsdSelectionAlert = 209;
constexpr int32_t kPsdMostPaths = 998;

// 0 written, 1 failed (reported; an old file is left whole), 3 cancelled at the selection question.
// save_alpha adds the canvas's masks as alpha channels; write_document_extras ends a successful write
// with the document's own resources.
int16_t write_photoshop_file(canvas* c, int16_t save_alpha, uint8_t write_document_extras);

// What the writer needs of the folders above it; the shell installs it. Without each_guide the file has
// no grid and guide resource; without text_to_layers a text layer is one record of its rendering, its
// effect included.
struct psd_guide_entry {
    int32_t position; // 16.16 picture coordinate
    bool vertical;
};
using psd_guide_visitor = void (*)(void* context, const psd_guide_entry& guide);
struct psd_writer_hooks {
    // Visits the canvas's guides, vertical ones first; false when it has no guide record.
    bool (*each_guide)(const canvas* c, psd_guide_visitor visit, void* context);
    // The grid's horizontal and vertical spacing in picture pixels.
    void (*grid_spacing)(float* h, float* v);
    // The text and its effect as new pixel pictures in no list (either null when it shows nothing), the
    // text's named name; effect_below unless the effect lies inside the letters. 0 when memory is short.
    int32_t (*text_to_layers)(text_block* b, picture** text, picture** effect, uint8_t* effect_below,
                              const unsigned char* name);
};
void set_psd_writer_hooks(const psd_writer_hooks& hooks);
