#pragma once
// Resizing a whole document by one factor: the canvas and every layer, each plane resampled into a new
// database, the masks, friskets, annotations, shape points, origins and the view following; one undo step
// keeps what the resize replaced.
#include <cstdint>

struct picture;

constexpr int16_t kResizeImageOpcode = 79;
constexpr int32_t kResizeImageTokenLength = 20; // the header and one double

// A side of h pixels scaled: trunc(h × scale + 0.5).
int32_t resized_side(int32_t side, double scale);
// Every picture, mask and layer mask of the current document comes out 1..32767 pixels on each side.
bool resize_fits(double scale);
// Resizes the current document, one step that gives previous_resolution back on undo. A result outside
// 1..32767 pixels reports that and changes nothing; a resize that cannot be completed leaves the document
// and its undo list as they were. True when the document was resized.
bool resize_document(double scale, double previous_resolution);
// One picture and everything below it, into the open step of the current document.
[[nodiscard]] bool resize_picture(picture* p, double scale);
// The resize_image token to every recording session.
void record_resize_image(double scale);
