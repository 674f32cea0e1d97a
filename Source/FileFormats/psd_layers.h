#pragma once
// The Photoshop reader's working state and its layer stage: the layer records turned into the canvas's
// layer tree (pixel layers and groups with names, visibility, opacity, blend modes and layer masks) and
// their channel data read into the layers, CMYK rows converted to RGB. The bottom record of a document
// whose bottom layer has no transparency is its background and goes into the canvas itself.
#include <cstdint>
#include <vector>

class TQXFile;
struct canvas;
struct suite_plugin;

// The file's bytes by position; every read is checked against the file's length.
struct psd_input {
    TQXFile* file = nullptr;
    int64_t length = 0;
    [[nodiscard]] bool read(int64_t at, int64_t n, void* out) const;
    [[nodiscard]] bool bytes(int64_t at, int64_t n, std::vector<uint8_t>& out) const;
    [[nodiscard]] bool u16(int64_t at, uint16_t* v) const;
    [[nodiscard]] bool u32(int64_t at, uint32_t* v) const;
};

// What the reader and its layer stage share while a document opens.
struct psd_work {
    psd_input in;
    canvas* c = nullptr;
    uint16_t mode = 0;
    int32_t ncolour = 1;
    int32_t rows = 0, columns = 0;
    int32_t widest = 0;  // the widest row of the image and its layers
    uint32_t top = 0xFF; // the composite's top byte
    uint32_t paper = 0x00FFFFFF;
    bool has_layers = false;
    bool merged_transparency = false;
    bool has_extra_channels = false;
    int32_t layer_count = 0;
    suite_plugin* plugin = nullptr; // the colour plug-in while it may convert
    std::vector<uint8_t> profile;   // the embedded colour profile
    double progress_scale = 0;

    // Hands the profile to the colour plug-in and prepares its transforms for the file's channels; false
    // (and no plug-in for the rest of the open) when there is none or it declines.
    bool prepare_plugin(int32_t channels);
    bool import_transform(const uint32_t* source, int32_t channels, uint32_t* destination, int32_t count);
    // RGB rows through the plug-in, in place; CMYK values (cyan in the top byte, 255 full ink) to RGB
    // through the plug-in or, without it, the program's own conversion.
    void rgb_row(uint32_t* row, int32_t count);
    void cmyk_row(const uint32_t* cmyk, uint32_t* rgb, int32_t count);
    // The progress bar at a file position; true when the user cancelled.
    bool progress(int64_t position);
    // One row of width bytes from data (not past end): raw, or PackBits of exactly count bytes (at most 4
    // x the widest row). 0, or the damaged-file message.
    int16_t decode_row(const uint8_t*& data, const uint8_t* end, int16_t compression, uint16_t count,
                       uint8_t* row, int32_t width) const;
};

class psd_layer_stage {
  public:
    explicit psd_layer_stage(psd_work& w) : w_(w) {}
    // Reads the records from the layer count at `at` to the layer info's end, and their channel data.
    // 0, a message, or -1 for a cancel.
    int16_t read(int64_t at, int64_t end);

  private:
    psd_work& w_;
};

// The layer's composite method of a blend mode key, or -1 for a key without one.
int16_t psd_blend_method(uint32_t key);
