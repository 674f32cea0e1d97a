#pragma once
// Image maps written beside a picture saved for the web: a server map of each of the two common kinds
// ("NCSA.map", "CERN.map") and a client-side HTML map ("CS.htm"), each named by the picture's file name
// with the suffix appended. The areas are the layers that carry a URL in their note and an area shape
// in their flags; the document's own note is the default URL.
#include <cstdint>

struct canvas;

// Layer flags of image map areas (on the canvas itself, kImageMapRectangle marks a default URL).
constexpr uint32_t kImageMapHasUrl = 0x400;
constexpr uint32_t kImageMapRectangle = 0x800;
constexpr uint32_t kImageMapOval = 0x1000;
constexpr uint32_t kImageMapPolygon = 0x2000;

// Each writes its map beside the canvas's file: 0, -1 when the stream buffer cannot be had, else non-zero
// after a reported failure (a name too long for its suffix is refused with message 21).
int16_t write_ncsa_image_map(canvas* c);
int16_t write_cern_image_map(canvas* c);
int16_t write_client_side_image_map(canvas* c);
// The maps whose flags the JPEG export settings hold, after a picture was saved; a map that fails does
// not undo the picture.
void write_chosen_image_maps(canvas* c);

// Writes the text and CR LF into file_stream.
void write_text_line(const char* text);

// Whether a URL may be an area's link: http, https or mailto, or relative, without blanks or control
// characters.
bool image_map_url_allowed(const unsigned char* url);
