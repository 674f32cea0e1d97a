#pragma once
// The JPEG options dialog of Save and Save As: four quality presets, quality and smoothing sliders, the
// progressive box, and a preview of the document as the chosen quality and smoothing compress it.
#include <cstdint>

struct canvas;

constexpr int16_t kJpegOptionsDialog = 196;

// Runs the dialog for the canvas being saved: true for OK, which sets the shared JPEG settings (quality,
// smoothing, progressive; the map flags written back as they were), false for Cancel. The preview's
// temporary file is gone again when it returns.
bool jpeg_options_dialog(uint8_t* ncsa_map, uint8_t* cern_map, uint8_t* client_side_map, canvas* c);
