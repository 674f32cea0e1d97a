#pragma once
// The program's one road to the JPEG library: six functions, exported from the program under their own
// names, that decode and encode an image one row at a time behind a handle. They show nothing; the
// handle's status and the return values tell what happened.
//
// Rows at the bridge: grey rows hold a byte a pixel; colour rows four bytes a pixel in memory order
// blue, green, red, spare (32-bit 0x..RRGGBB values), the spare byte never written by the decoder nor
// read by the encoder; CMYK and YCCK files decode to C, M, Y, K bytes. Calling order: create, one
// scanline call per row from the top, destroy; destroy is called for every handle create returned.
#include <cstddef>
#include <cstdint>

class TQXFile;
struct jpeg_compress_struct;
struct jpeg_decompress_struct;
struct jpeg_bridge_error;
struct jpeg_bridge_source;

constexpr int32_t kJpegReady = 0;
constexpr int32_t kJpegLibraryFailed = 1;
constexpr int32_t kJpegCannotOpen = 2;

// Colour spaces in the library's numbering.
constexpr int32_t kJpegGrey = 1;
constexpr int32_t kJpegRGB = 2;
constexpr int32_t kJpegYCbCr = 3;
constexpr int32_t kJpegCMYK = 4;
constexpr int32_t kJpegYCCK = 5;

struct jpeg_bridge_handle {
    int32_t width;              // read handles: output width in pixels
    int32_t height;             // read handles: output height in rows
    int32_t row_bytes;          // read handles: what one JpegReadScanline stores
    int32_t components;         // read handles: components of the file (1 grey, 3 colour, 4 CMYK)
    jpeg_bridge_source* source; // read handles: the file and its 64 KB buffer, closed by destroy
    int32_t status;             // kJpegReady, kJpegLibraryFailed or kJpegCannotOpen
    jpeg_compress_struct* compressor;
    jpeg_decompress_struct* decompressor;
    jpeg_bridge_error* error_manager; // the library's error record and the handle's recovery point
};

extern "C" {
// Opens the file at the zero-terminated path, reads its header and starts decoding. Null only when
// memory is short; otherwise the status tells whether the handle can be read.
jpeg_bridge_handle* JpegReadCreate(const char* path);
// Decodes the next row into row (at least row_bytes long): 0, or 1 when every row was read already (the
// buffer untouched) or the library failed (the status becomes 1).
int32_t JpegReadScanline(jpeg_bridge_handle* handle, void* row);
// Finishes, closes the file and frees the handle; 0.
int32_t JpegReadDestroy(jpeg_bridge_handle* handle);

// Starts encoding into the caller's open file object (never closed here): components 3 with colour
// space 2 takes colour rows, 1 with colour space 1 grey rows. Quality and smoothing from 0 to 1;
// progressive non-zero writes a progressive file; resolution in dots per inch goes into the JFIF header.
jpeg_bridge_handle* JpegWriteCreate(TQXFile* file, int32_t width, int32_t height, int32_t components,
                                    int32_t color_space, uint8_t progressive, float quality, float smoothing,
                                    int16_t resolution);
// Encodes one row: 0, or 1 when every row was written already (nothing written) or the library did not
// take the row (the status becomes 1).
int32_t JpegWriteScanline(jpeg_bridge_handle* handle, const void* row);
// Finishes (the end marker, the last bytes and a flush of the file) and frees the handle: 0, or 1 when the
// library warned while encoding or the end could not be written.
int32_t JpegWriteDestroy(jpeg_bridge_handle* handle);
}

// What a read handle's file says beyond its size: its colour space (the library's numbering, 0 when the
// handle has no decoder) and its JFIF density (unit 0 none, 1 dots per inch, 2 dots per centimetre).
int32_t jpeg_read_color_space(const jpeg_bridge_handle* handle);
void jpeg_read_density(const jpeg_bridge_handle* handle, int32_t* unit, int32_t* horizontal);
// The file's EXIF block: the bytes after the "Exif\0\0" name of its first such APP1 segment (a TIFF
// header and its directories), valid until the handle is destroyed; false (null, 0) without one.
bool jpeg_read_exif(const jpeg_bridge_handle* handle, const uint8_t** data, size_t* length);
// True when the file carries Adobe's APP14 marker, whose CMYK and YCCK files keep their inks inverted
// (255 no ink).
bool jpeg_read_adobe_marker(const jpeg_bridge_handle* handle);
// Colour rows of width pixels: the blue, green and red bytes of in over out, out's spare bytes kept;
// sixteen pixels a step by masked stores where the processor has AVX-512BW, else eight where it has AVX2,
// four (SSE2) elsewhere.
void jpeg_merge_colour_row(uint8_t* out, const uint8_t* in, int32_t width);
// The roads it chooses between, held to the same bytes by a test: four pixels a step; eight, to be called
// only where jpeg_merge_wide_available says so; sixteen, only where jpeg_merge_masked_available says so (a
// build without them makes them the four-pixel road).
void jpeg_merge_colour_row_narrow(uint8_t* out, const uint8_t* in, int32_t width);
void jpeg_merge_colour_row_wide(uint8_t* out, const uint8_t* in, int32_t width);
bool jpeg_merge_wide_available();
void jpeg_merge_colour_row_masked(uint8_t* out, const uint8_t* in, int32_t width);
bool jpeg_merge_masked_available();
// The library's quality for the bridge's 0..1 value: truncated toward zero from the single-precision
// value widened to double (0.65 gives 64), 1 at least as the library takes it.
int32_t jpeg_library_quality(float quality);
