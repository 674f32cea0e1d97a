#pragma once
// Frame stack files: an animation of equally sized frames kept in one file of type 'FSFS'. Only the
// current frame lives in the canvas; every other frame stays on disk and is read and written one whole
// frame at a time. The file is a 20-byte header followed by the frames, in the byte order its marker names.
#include <cstdint>

#include "Base/ring_list.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct picture;
struct file_param_block;

constexpr OSType kFrameStackFileType = 0x46534653; // 'FSFS'
constexpr OSType kFrameStackCreator = 0x52555649;  // 'RUVI'

constexpr int32_t kFrameStackHeaderSize = 20;
constexpr uint16_t kFrameStackLittleEndian = 0xFFFF;
constexpr uint16_t kFrameStackBigEndian = 0;

// Storage kinds: how a 32-bit canvas pixel is kept in the file.
constexpr int16_t frame_kind_full = 1; // 4 bytes, as it is
constexpr int16_t frame_kind_555 = 2;  // 2 bytes: top bit, 5 bits each of red, green, blue
constexpr int16_t frame_kind_cube = 3; // 1 byte: index into a 6 x 6 x 6 colour cube
constexpr int16_t frame_kind_grey = 4; // 1 byte: grey

constexpr int16_t kFrameStackMinLayers = 2;
constexpr int16_t kFrameStackMaxLayers = 5;
constexpr int16_t kThumbnailMaxWidth = 89;
constexpr int16_t kThumbnailMaxHeight = 67;

// The header, kept in native byte order.
struct frame_stack_header {
    int32_t frame_count;
    int16_t height;
    int16_t width;
    uint16_t byte_order; // kFrameStackLittleEndian or kFrameStackBigEndian
    int16_t storage_kind;
    int32_t header_size;
    int32_t frame_size;
};

// One display slot: a thumbnail of thumbnail height x width pixels and the picture the slot shows.
struct frame_stack_slot {
    Handle thumbnail;
    picture* shown;
};

// An open frame stack, allocated as a zero-filled pointer block; the canvas that shows its current frame
// points to it.
struct frame_stack {
    list_node links; // an entry of the list of open stacks
    file_param_block* file;
    frame_stack_header header;
    int16_t thumbnail_height, thumbnail_width;
    canvas* document;
    picture* onion[kFrameStackMaxLayers - 1];
    frame_stack_slot slots[kFrameStackMaxLayers];
    Handle frame_buffer;
    int16_t volume;
    int32_t folder;
    unsigned char name[64];
    int16_t current_frame; // equal to the frame count while an appended frame is painted
    uint8_t fill_new_frames;
    int16_t layers;
    uint16_t current_slot;
};

// Why a file could not be opened as a frame stack.
enum class frame_stack_open_error {
    none,
    cannot_open,
    short_header,   // fewer than 20 bytes
    bad_marker,     // neither 0xFFFF nor 0
    bad_kind,       // storage kind outside 1 to 4
    bad_size,       // height or width not positive, or a header size other than 20
    bad_frame_size, // frame size differs from height x width x bytes of the kind
    bad_count,      // negative count, or the frames run past the end of the file or past 2 GB
    no_memory,
};

// The list of open stacks and the switch that makes stored frames the composite of canvas and layers.
extern list_node open_frame_stacks;
extern uint8_t composite_on_store;

// Bytes per pixel of a storage kind (0 for a kind outside 1 to 4).
int32_t frame_kind_bytes(int16_t kind);

// The header as it stands in the file, and back; decoding checks every field against the file's length
// (bytes from offset 0). The encoded header is written in the byte order its marker names.
void encode_frame_stack_header(const frame_stack_header& h, uint8_t out[kFrameStackHeaderSize]);
frame_stack_open_error decode_frame_stack_header(const uint8_t* bytes, int64_t file_length,
                                                 frame_stack_header* h);

// The frame scaled to fit 89 x 67 with its proportions kept, never below 1 pixel.
void frame_thumbnail_size(int16_t height, int16_t width, int16_t* thumbnail_height, int16_t* thumbnail_width);

// Creates the file anew with a header of the given frame count (marker 0xFFFF, header size 20). The new
// file is written beside the old one and renamed over it only when the whole header was written, so a
// failure leaves an existing file of that name as it was. Message 21 and false when it cannot be created
// or opened; 20 when the disk is full.
[[nodiscard]] bool create_frame_stack_file(ConstStringPtr name, int16_t volume, int32_t folder,
                                           int16_t height, int16_t width, int16_t storage_kind,
                                           int32_t initial_frame_count);

// Opens the file for reading and writing and builds the record: frame buffer, and with make_thumbnails one
// thumbnail block per layer. The current slot's picture is the current canvas. Null on any failure (the
// file closed, nothing kept); error, when given, says why.
[[nodiscard]] frame_stack* open_frame_stack(ConstStringPtr name, int16_t volume, int32_t folder,
                                            bool make_thumbnails, int16_t layers, int16_t current_slot,
                                            frame_stack_open_error* error = nullptr);

// The stored bytes of frame index (frame_size of them, rows top down, packed by the storage kind in the
// file's byte order) in the stack's frame buffer, valid until the next read or write; null outside
// 0..count - 1 or on a read error.
const uint8_t* read_frame_bytes(frame_stack* stack, int32_t index);
// Whether the file's values are big-endian (marker 0).
bool frame_stack_is_big_endian(const frame_stack* stack);
// Reads frame index into the picture's image plane; false outside 0..count - 1, on a read error or when
// the picture is smaller than a frame. Reading into a canvas clears its thumbnails-dirty byte.
bool read_frame(frame_stack* stack, int32_t index, picture* pic);
// The same with the frame's top-left corner at (left, top) of a picture that holds it whole there.
bool read_frame_at(frame_stack* stack, int32_t index, picture* pic, int16_t top, int16_t left);
// Writes the canvas (composited with its layers while composite_on_store is on) as frame index, 0..count;
// message 20 on a full disk. Success clears the thumbnails-dirty byte.
[[nodiscard]] bool write_frame(frame_stack* stack, int32_t index, canvas* c);
// Makes one more frame part of the file: its length, then the count in the header.
[[nodiscard]] bool append_frame_slot(frame_stack* stack);
// Frees the thumbnails and the frame buffer, closes the file and unlinks the record; the record itself
// is freed by its owner.
void dispose_frame_stack(frame_stack* stack);

// Dialog 169 (new stack: layers and storage kind) or 170 (opening: layers only). OK stores the choices.
constexpr int16_t frame_options_new = 0;
constexpr int16_t frame_options_open = 1;
bool run_frame_stack_options_dialog(int16_t mode, int16_t* layers, int16_t* storage_kind);
