#pragma once
// Writing GIF files: the canvas as one image and a frame stack as an animation (movie_exports.h), each
// composited row reduced to a palette of at most 256 colours, the unselected area optionally transparent,
// optionally interlaced and dithered, the indexes compressed by the program's own LZW coder. The file is
// written beside the old one and takes its place only when complete.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct mask_channel;

// The export settings, kept while the program runs; the option dialogs and plug-ins edit them.
struct gif_options_record {
    int16_t bits = 6;               // the palette has 2^bits entries (1 to 8)
    uint8_t use_color_set = 0;      // the palette is the current colour set (the dialogs show it as bits 9)
    uint8_t dither = 0;             // error diffusion
    uint8_t transparent = 0;        // pixels outside the selection become the last entry
    uint8_t transparent_grey = 1;   // the transparent entry is 0xC0C0C0, else the background colour
    uint8_t interlace = 0;          // four passes
    uint8_t shared_palette = 1;     // use the shared histogram while one is collected
    uint32_t threshold = 0x40000000; // transparent where the pixel's top byte, shifted to bits 24-31, reaches it
    uint16_t frame_delay = 0;       // animation: hundredths of a second a frame
    uint8_t disposal = 0;           // animation: 0 to 3
    uint8_t loop = 0;               // animation: write the loop extension
    uint16_t loop_count = 0;        // animation: 0 loops forever
};
extern gif_options_record gif_options;

// Messages of string list 1.
enum GifWriteMessage : int16_t {
    message_gif_empty = 43,        // a picture without pixels
    message_gif_writing = 405,     // the progress title
    message_gif_compression = 411, // the coder failed
    message_gif_arena_full = 412,  // the coder's string store ran out
    message_gif_prompt = 275,      // the animation's save dialog prompt
    message_gif_default_name = 6,
};

// Saves the canvas as one GIF image at its file reference: 0 written, 1 failed (reported), 3 cancelled in
// the options dialog (interactive). On success the chosen image maps are written beside it.
[[nodiscard]] int16_t save_gif(canvas* c, bool interactive);
// Writes the open frame stack of the canvas as an animation into the canvas's file: 0, 1 (reported). The
// current frame must have been stored; the stack is back at its current frame afterwards.
[[nodiscard]] int16_t write_frame_stack_gif(canvas* c);

// ---- The LZW coder ----

// Room the index row needs before its first index: the unfinished string of the rows before it is
// copied there.
constexpr int32_t kGifRowHeadroom = 2048;
// Encodes count indexes (each below 2^code_size; the kGifRowHeadroom bytes before them are the coder's)
// into output, *output_length bytes written. first starts a new image (table reset, clear code); last ends
// it (end code). False on failure: *arena_full says whether the string store ran out.
[[nodiscard]] bool lzw_encode_row(uint8_t* indexes, int32_t count, uint8_t* output, int32_t* output_length,
                                  int16_t code_size, bool first, bool last, bool* arena_full = nullptr);
void reset_lzw_encoder(int16_t code_size);
// Packs count values of bits bits most significant bit first (8 bits: copied); the bytes written.
int32_t pack_codes(uint8_t* output, const uint8_t* symbols, int16_t bits, int32_t count);
void unpack_codes(uint8_t* output, const uint8_t* packed, int16_t bits, int32_t count);

// ---- Palettes ----

// Each makes the colour table of n entries and its resolution 5 inverse table (0), or -1. With
// transparency on, the last entry is the transparent colour. The two that count pictures keep the
// pictures' own colours when they fit (transparent pixels left out), else reduce them.
int16_t palette_from_color_set(int16_t n, Handle* table, Handle* inverse);
int16_t palette_by_reduction(canvas* c, int16_t n, Handle* table, Handle* inverse);
int16_t palette_from_shared_histogram(int16_t n, Handle* table, Handle* inverse);
// The colour count the options give: with use_color_set and a set of more than one colour the set's
// size rounded up to a power of two (bits updated), else 2^bits.
int16_t gif_color_count(gif_options_record* options);

// ---- Transparency and mapping ----

// The picture's transparency, when it holds one: its first mask channel, opacity 255 (the readers of
// transparent GIF, TIFF and PICT files make it; the TIFF writer writes it as the extra sample).
mask_channel* gif_transparency_mask(canvas* c);
// Row y composited as the writer reads it: with a transparency mask the top byte is 255 minus the
// opacity, else the selection's (0xff outside the selection).
void gif_source_row(canvas* c, int16_t y, uint32_t* pixels);
// True when the palette holds the picture's own colours, each exactly (they fitted into it).
bool gif_palette_exact(Handle table);
// Maps pixels to the palette's entries: an exact palette by their colours, else through the inverse
// table, or the dither state begun for the palette when dither is set.
void gif_map_row(Handle table, Handle inverse, const uint32_t* pixels, uint8_t* indexes, int32_t count,
                 bool dither);

// ---- One palette over several exports (plug-in host) ----

// Marks the shared histogram as being collected, a fresh one of 5 bits a channel.
void begin_shared_histogram();
// Counts every composited row of the picture into the shared histogram, at its own bits, with a progress
// window titled by message 405 over its first quarter: 0, or -1 when no histogram is being collected or
// the row cannot be had. Reductions of single pictures while it is collected leave it as it was.
int16_t add_picture_to_shared_histogram(canvas* c);
void end_shared_histogram();
bool shared_histogram_collecting();
// Sets the options from the plug-in host's record; the image maps and the loop are cleared.
void set_gif_options(int16_t bits, uint8_t interlace, uint8_t dither, uint8_t transparent, uint8_t grey,
                     uint8_t shared);

// The 6-byte header, the 7-byte screen with the global table, and the other blocks, into file_stream.
int16_t write_gif_header(bool version_89a, int32_t width, int32_t height, int16_t bits, const Handle table);
int16_t write_loop_extension(uint16_t loop_count);
int16_t write_graphic_control(uint8_t disposal, uint16_t delay, bool transparent, int16_t bits);
int16_t write_image_descriptor(int32_t width, int32_t height, bool interlaced);
