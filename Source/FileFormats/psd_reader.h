#pragma once
// Reading Photoshop documents (8 bits a channel; grayscale, RGB, CMYK and multichannel): the layers with
// their groups, names, offsets, opacity, blend modes, visibility and layer masks; a flat document's
// composite; extra alpha channels as mask channels with their names and display settings; saved paths
// (as shapes, when the user wants them); guides, grid and resolution. CMYK opens as RGB; an embedded
// colour profile goes to the colour plug-in when there is one.
#include <cstdint>

#include "Platform/DAR32_14/dar_files.h"

class TQXFile;
struct canvas;
struct file_param_block;

// Messages of string list 1 the reader reports.
enum psd_message : int16_t {
    message_psd_damaged = 31,         // a read failed or the file's records do not hold together
    message_psd_mode = 33,            // a colour mode other than grayscale, RGB, CMYK, multichannel
    message_psd_reading = 34,         // the progress title
    message_psd_compression = 209,    // image data compressed another way than raw or PackBits
    message_psd_layer = 249,          // a layer could not be made
    message_psd_depth = 639,          // more than 8 bits a channel (the file name is the fourth text)
    message_psd_layer_features = 642, // the text of the unsupported-features alert
    message_psd_layer_mask = 777,     // a layer mask could not be made
};

struct psd_open_flags {
    bool into_current = false;       // the current canvas is rebuilt to the document's size
    bool paths_answer_given = false; // saved paths take convert_paths_answer instead of asking
    bool ask_about_paths = true;     // without a given answer: ask, or (false) leave the paths out
    bool composite_selected = false; // composite pixels get top byte 0 instead of 0xff
    bool report_errors = true;       // failures show their message
};

// Reads the open file into a canvas; null when the open failed or was cancelled (the canvas made for it
// is released then).
[[nodiscard]] canvas* read_photoshop_file(TQXFile* file, const FSSpec& spec, const psd_open_flags& flags);

// The document's height and width from its header, or 0 and 0 when the file is no Photoshop document.
void get_photoshop_size(file_param_block* pb, int32_t* height, int32_t* width);

// What the reader needs of the document windows above this folder: guides and the grid's spacing. The
// shell installs them; without them the document's guides and grid are passed over.
struct psd_view_hooks {
    void (*add_guide)(canvas* c, int32_t position, bool vertical); // 16.16 picture position
    void (*set_grid_spacing)(float h, float v);
};
void set_psd_view_hooks(const psd_view_hooks& hooks);
