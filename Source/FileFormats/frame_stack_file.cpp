/*
 * Creates, opens, reads, writes and grows frame stack files. Opening checks the header, then
 * builds a record whose single frame buffer serves both reading and writing, so the bytes of one
 * frame last only until the next transfer. Pixels pass between that buffer and a picture one row
 * at a time, as 32-bit values that are packed or unpacked by storage kind and byte order. File
 * positions are worked out in 64 bits and narrowed to the 32 bits the file calls take, which
 * relies on the size checks made when a stack is created, opened or grown.
 */
#include "FileFormats/frame_stack_file.h"

#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Base/byte_fields.h"
#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "FileFormats/buffered_stream.h"
#include "FileFormats/frame_stack_pixels.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_file_blocks.h"
#include "Platform/DAR32_14/dar_file_replacement.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"

// A ring whose head points to itself both ways is an empty list.
list_node open_frame_stacks = {&open_frame_stacks, &open_frame_stacks};
uint8_t composite_on_store = 1;

namespace {

// Added to the frame size in the memory_prep call that comes before the frame buffer is allocated.
constexpr uint64_t kFrameMemoryMargin = 128000;

// ---- Header fields in either byte order ----

void put16(uint8_t* p, uint16_t v, bool big) {
    big ? be_put16(p, v) : le_put16(p, v);
}

void put32(uint8_t* p, uint32_t v, bool big) {
    big ? be_put32(p, v) : le_put32(p, v);
}

uint16_t get16(const uint8_t* p, bool big) {
    return big ? be_get16(p) : le_get16(p);
}

uint32_t get32(const uint8_t* p, bool big) {
    return big ? be_get32(p) : le_get32(p);
}

bool is_big_endian(const frame_stack* stack) {
    return stack->header.byte_order == kFrameStackBigEndian;
}

// With frames of 16000 bytes, frame 3 starts at 20 + 3 * 16000 = 48020. An index equal to the
// frame count gives the end of the counted frames. The sum is made in 64 bits so that callers can
// compare it with INT32_MAX before narrowing it.
int64_t frame_offset(const frame_stack_header& h, int64_t index) {
    return int64_t(h.header_size) + index * int64_t(h.frame_size);
}

// ---- Creating a file beside the one it replaces ----

bool path_of(int16_t volume, int32_t folder, ConstStringPtr name, std::string& path) {
    FSSpec spec{};
    FSMakeFSSpec(volume, folder, name, &spec);
    return fsspec_to_path(spec, path);
}

// Frees what the record holds but neither the record nor its place in the list of open stacks, so
// it serves a half-built record as well as a finished one. The pointers are cleared as they are
// freed, so nothing is left pointing at released memory.
void free_record(frame_stack* stack) {
    for (frame_stack_slot& slot : stack->slots) {
        free_handle(slot.thumbnail);
        slot.thumbnail = nullptr;
    }
    free_handle(stack->frame_buffer);
    stack->frame_buffer = nullptr;
    // The block is deleted here only when closing reports an error; after noErr it must not be
    // touched again.
    if (stack->file && close_file_block(stack->file) != noErr) delete stack->file;
    stack->file = nullptr;
}

} // namespace

// The 0 for an unknown kind is what decoding and creating test to refuse it, so a new kind has to
// be added here before either accepts it.
int32_t frame_kind_bytes(int16_t kind) {
    switch (kind) {
    case frame_kind_full:
        return 4;
    case frame_kind_555:
        return 2;
    case frame_kind_cube:
    case frame_kind_grey:
        return 1;
    default:
        return 0;
    }
}

// Each field is put at its own offset instead of copying the struct, so the 20 bytes depend
// neither on the compiler's padding nor on the machine's byte order. The marker goes through put16
// too, which is harmless as both its values have two equal bytes.
void encode_frame_stack_header(const frame_stack_header& h, uint8_t out[kFrameStackHeaderSize]) {
    const bool big = h.byte_order == kFrameStackBigEndian;
    put32(out + 0, uint32_t(h.frame_count), big);
    put16(out + 4, uint16_t(h.height), big);
    put16(out + 6, uint16_t(h.width), big);
    put16(out + 8, h.byte_order, big);
    put16(out + 10, uint16_t(h.storage_kind), big);
    put32(out + 12, uint32_t(h.header_size), big);
    put32(out + 16, uint32_t(h.frame_size), big);
}

// The fields gather in a local header and reach *h only after the last check, so a refused file
// leaves the caller's header alone. The order of the checks matters: the kind gives the bytes per
// pixel that the frame size is tested with, and the frame size gives the end that the count is
// tested with.
frame_stack_open_error decode_frame_stack_header(const uint8_t* bytes, int64_t file_length,
                                                 frame_stack_header* h) {
    if (file_length < kFrameStackHeaderSize) return frame_stack_open_error::short_header;
    // The marker reads the same in both orders, so it is looked at before anything else.
    bool big = false;
    if (bytes[8] == 0xFF && bytes[9] == 0xFF)
        big = false;
    else if (bytes[8] == 0 && bytes[9] == 0)
        big = true;
    else
        return frame_stack_open_error::bad_marker;
    frame_stack_header r{};
    r.frame_count = int32_t(get32(bytes + 0, big));
    r.height = int16_t(get16(bytes + 4, big));
    r.width = int16_t(get16(bytes + 6, big));
    r.byte_order = big ? kFrameStackBigEndian : kFrameStackLittleEndian;
    r.storage_kind = int16_t(get16(bytes + 10, big));
    r.header_size = int32_t(get32(bytes + 12, big));
    r.frame_size = int32_t(get32(bytes + 16, big));
    const int32_t bytes_per_pixel = frame_kind_bytes(r.storage_kind);
    if (bytes_per_pixel == 0) return frame_stack_open_error::bad_kind;
    if (r.height <= 0 || r.width <= 0 || r.header_size != kFrameStackHeaderSize)
        return frame_stack_open_error::bad_size;
    // Sides of up to 32767 at 4 bytes per pixel come to more than 4 billion, hence the 64-bit
    // product. Since it must equal a 32-bit field, a frame that passes is below 2 GB.
    if (int64_t(r.frame_size) != int64_t(r.height) * r.width * bytes_per_pixel)
        return frame_stack_open_error::bad_frame_size;
    // Frame offsets are 32-bit file positions: every frame, and one more to be appended, must lie within
    // them, and the frames counted must be in the file.
    if (r.frame_count < 0) return frame_stack_open_error::bad_count;
    // The first byte after the counted frames: 10 frames of 16000 bytes end at 160020. A longer
    // file passes, so space added by an append whose header was never updated does not stop the
    // stack from opening.
    const int64_t end = frame_offset(r, r.frame_count);
    if (end > file_length || end > INT32_MAX) return frame_stack_open_error::bad_count;
    *h = r;
    return frame_stack_open_error::none;
}

void frame_thumbnail_size(int16_t height, int16_t width, int16_t* thumbnail_height,
                          int16_t* thumbnail_width) {
    int32_t th = kThumbnailMaxHeight, tw = kThumbnailMaxWidth;
    if (height > 0 && width > 0) {
        // Compares the proportions by cross-multiplying, which avoids fractions. A frame 480 high
        // and 640 wide gives 42720 < 42880, so the width is 89 and the height 42720 / 640 = 66.
        // One 600 high and 200 wide takes the other branch: height 67, width 13400 / 600 = 22.
        if (int32_t(height) * kThumbnailMaxWidth < int32_t(width) * kThumbnailMaxHeight) {
            tw = kThumbnailMaxWidth;
            th = int32_t(height) * kThumbnailMaxWidth / width;
        } else {
            th = kThumbnailMaxHeight;
            tw = int32_t(width) * kThumbnailMaxHeight / height;
        }
    }
    *thumbnail_height = int16_t(th < 1 ? 1 : th);
    *thumbnail_width = int16_t(tw < 1 ? 1 : tw);
}

// The sum leaves room for one frame beyond the initial ones, so a new stack can be appended to at
// least once. At 480 x 640 and 4 bytes a frame takes 1228800 bytes, and at most 1746 initial
// frames are accepted. Passing this check also means that frame_size fits the 32-bit header field.
bool create_frame_stack_file(ConstStringPtr name, int16_t volume, int32_t folder, int16_t height,
                             int16_t width, int16_t storage_kind, int32_t initial_frame_count) {
    const int32_t bytes_per_pixel = frame_kind_bytes(storage_kind);
    const int64_t frame_size = int64_t(height) * width * bytes_per_pixel;
    if (!name || !is_single_component_name(name) || bytes_per_pixel == 0 || height <= 0 || width <= 0 ||
        initial_frame_count < 0 ||
        kFrameStackHeaderSize + (int64_t(initial_frame_count) + 1) * frame_size > INT32_MAX) {
        report_error(message_file_not_created);
        return false;
    }
    frame_stack_header h{initial_frame_count,     height,       width,
                         kFrameStackLittleEndian, storage_kind, kFrameStackHeaderSize,
                         int32_t(frame_size)};
    uint8_t bytes[kFrameStackHeaderSize];
    encode_frame_stack_header(h, bytes);

    std::string path;
    file_replacement replacement;
    if (!path_of(volume, folder, name, path) || !replacement.begin(path)) {
        report_error(message_file_not_created);
        return false;
    }
    replacement.set_type_and_creator(kFrameStackFileType, kFrameStackCreator);
    auto* file = new (std::nothrow) file_param_block{};
    if (!file || replacement.open_reference(&file->ioRefNum) != noErr) {
        delete file;
        report_error(message_file_not_created);
        return false;
    }
    set_file_block_position(file, 0);
    OSErr err = file_block_write(file, bytes, kFrameStackHeaderSize);
    // A write that reports success but moved fewer bytes counts as a failure, or a cut-off header
    // could replace a good file.
    if (err == noErr && file->ioActCount != kFrameStackHeaderSize) err = ioErr;
    // The frames that the header counts are made part of the file too.
    if (err == noErr && initial_frame_count > 0)
        err = set_file_block_length(file, int32_t(frame_offset(h, initial_frame_count)));
    // The file is closed before the replacement is committed, and a closing error prevents the
    // commit. The first error is the one kept: a closing error counts only when the writing went
    // well.
    OSErr closed = close_file_block(file);
    if (closed != noErr) delete file;
    if (err == noErr) err = closed;
    if (err == noErr && !replacement.commit()) err = replacement.error();
    if (err != noErr) {
        replacement.abandon();
        report_error(err == dskFulErr ? message_write_incomplete : message_file_not_created);
        return false;
    }
    return true;
}

// Each failure after the arguments are checked goes through fail, which undoes whatever exists so
// far. That works because the record starts zero-filled: handles and file not yet made are still
// null. The finished record is not yet in the list of open stacks, and its document and
// current_frame are still zero.
frame_stack* open_frame_stack(ConstStringPtr name, int16_t volume, int32_t folder, bool make_thumbnails,
                              int16_t layers, int16_t current_slot, frame_stack_open_error* error) {
    frame_stack_open_error why = frame_stack_open_error::none;
    frame_stack* stack = nullptr;
    auto fail = [&](frame_stack_open_error reason) -> frame_stack* {
        if (error) *error = reason;
        if (stack) {
            free_record(stack);
            free_ptr(reinterpret_cast<Ptr>(stack));
        }
        return nullptr;
    };
    if (error) *error = why;
    if (layers < kFrameStackMinLayers || layers > kFrameStackMaxLayers || current_slot < 0 ||
        current_slot >= layers || !name || !is_single_component_name(name))
        return fail(frame_stack_open_error::cannot_open);
    // The block call would make a missing file; a stack is only opened from a file that exists.
    FileInfo info{};
    if (get_file_info_pb(volume, folder, name, &info) != noErr)
        return fail(frame_stack_open_error::cannot_open);

    stack = reinterpret_cast<frame_stack*>(alloc_ptr_clear(int32_t(sizeof(frame_stack))));
    if (!stack) return fail(frame_stack_open_error::no_memory);
    stack->file = open_file_block(name, volume, folder, fsRdWrPerm);
    if (!stack->file) return fail(frame_stack_open_error::cannot_open);

    int32_t length = 0;
    file_block_length(stack->file, &length);
    uint8_t bytes[kFrameStackHeaderSize]{};
    // A file shorter than the header is not read at all; the decoder then refuses it by its
    // length, before looking at the bytes.
    if (length >= kFrameStackHeaderSize) {
        set_file_block_position(stack->file, 0);
        if (file_block_read(stack->file, bytes, kFrameStackHeaderSize) != noErr ||
            stack->file->ioActCount != kFrameStackHeaderSize)
            return fail(frame_stack_open_error::short_header);
    }
    why = decode_frame_stack_header(bytes, length, &stack->header);
    if (why != frame_stack_open_error::none) return fail(why);

    const frame_stack_header& h = stack->header;
    RIP_instance().GetTileManager().memory_prep(uint64_t(h.frame_size) + kFrameMemoryMargin);
    stack->frame_buffer = NewHandle(h.frame_size);
    if (!stack->frame_buffer) return fail(frame_stack_open_error::no_memory);
    frame_thumbnail_size(h.height, h.width, &stack->thumbnail_height, &stack->thumbnail_width);
    if (make_thumbnails) {
        // Thumbnails take 4 bytes per pixel, so the largest, 67 x 89, needs 23852 bytes. Filling
        // them with 0xFF gives every slot a defined content before a frame is drawn into it.
        const int32_t thumbnail_bytes = int32_t(stack->thumbnail_height) * stack->thumbnail_width * 4;
        for (int16_t k = 0; k < layers; ++k) {
            stack->slots[k].thumbnail = NewHandle(thumbnail_bytes);
            if (!stack->slots[k].thumbnail) return fail(frame_stack_open_error::no_memory);
            std::memset(*stack->slots[k].thumbnail, 0xFF, size_t(thumbnail_bytes));
        }
    }
    stack->slots[current_slot].shown = current_canvas;
    stack->layers = layers;
    stack->current_slot = uint16_t(current_slot);
    stack->volume = volume;
    stack->folder = folder;
    copy_pstring(stack->name, name, 64);
    return stack;
}

// A failed or short read may already have overwritten part of the buffer, so its earlier content
// is lost even when null is returned.
const uint8_t* read_frame_bytes(frame_stack* stack, int32_t index) {
    if (!stack || index < 0 || index >= stack->header.frame_count) return nullptr;
    const frame_stack_header& h = stack->header;
    // The narrowing holds because index is below the count and the end of the counted frames was
    // checked against INT32_MAX.
    set_file_block_position(stack->file, int32_t(frame_offset(h, index)));
    uint8_t* buffer = reinterpret_cast<uint8_t*>(*stack->frame_buffer);
    if (file_block_read(stack->file, buffer, h.frame_size) != noErr ||
        stack->file->ioActCount != h.frame_size)
        return nullptr;
    return buffer;
}

bool frame_stack_is_big_endian(const frame_stack* stack) {
    return is_big_endian(stack);
}

bool read_frame(frame_stack* stack, int32_t index, picture* pic) {
    return read_frame_at(stack, index, pic, 0, 0);
}

// The whole frame is in the buffer before the first row is put, so a read error leaves the picture
// untouched.
bool read_frame_at(frame_stack* stack, int32_t index, picture* pic, int16_t top, int16_t left) {
    if (!stack || !pic || index < 0 || index >= stack->header.frame_count) return false;
    const frame_stack_header& h = stack->header;
    IPictureDatabase* db = slot_database(pic->image_plane);
    // The room is found by subtracting in 32 bits. In a picture 200 high, a frame 100 high fits at
    // top 100, but at top 101 only 99 rows remain and it is refused.
    if (!db || top < 0 || left < 0 || int32_t(pic->height) - top < h.height ||
        int32_t(pic->width) - left < h.width)
        return false;
    const uint8_t* buffer = read_frame_bytes(stack, index);
    if (!buffer) return false;
    const int32_t row_bytes = int32_t(h.width) * frame_kind_bytes(h.storage_kind);
    std::vector<uint32_t> row(static_cast<size_t>(h.width));
    for (int16_t v = 0; v < h.height; ++v) {
        unpack_frame_row(h.storage_kind, is_big_endian(stack), buffer + int64_t(v) * row_bytes, row.data(),
                         h.width);
        db->pb_put(int16_t(top + v), left, h.width, row.data());
    }
    // The canvas now matches a stored frame, so it no longer counts as changed.
    if (pic->is_canvas) pic->thumbnails_dirty = 0;
    return true;
}

// The index may equal the count, which writes the frame just past the counted ones; it becomes
// part of the stack only when append_frame_slot raises the count. A canvas larger than a frame is
// accepted, and only its top-left part of frame size is stored.
bool write_frame(frame_stack* stack, int32_t index, canvas* c) {
    if (!stack || !c || index < 0 || index > stack->header.frame_count) return false;
    const frame_stack_header& h = stack->header;
    IPictureDatabase* db = slot_database(c->image_plane);
    if (!db || c->height < h.height || c->width < h.width) return false;
    uint8_t* buffer = reinterpret_cast<uint8_t*>(*stack->frame_buffer);
    const int32_t row_bytes = int32_t(h.width) * frame_kind_bytes(h.storage_kind);
    std::vector<uint32_t> row(static_cast<size_t>(h.width));
    for (int16_t v = 0; v < h.height; ++v) {
        // With compositing off, only the canvas's own image plane is stored and its layers are
        // left out.
        if (composite_on_store)
            composite_canvas_row(c, v, 0, h.width, row.data(), false);
        else
            db->pb_get(v, 0, h.width, row.data());
        pack_frame_row(h.storage_kind, is_big_endian(stack), row.data(), buffer + int64_t(v) * row_bytes,
                       h.width);
    }
    set_file_block_position(stack->file, int32_t(frame_offset(h, index)));
    OSErr err = file_block_write(stack->file, buffer, h.frame_size);
    // A short write without an error is taken as a full disk, so the user gets the message. Other
    // errors return false silently, and the dirty byte stays set because the canvas is not stored.
    if (err == noErr && stack->file->ioActCount != h.frame_size) err = dskFulErr;
    if (err != noErr) {
        if (err == dskFulErr) report_error(message_write_incomplete);
        return false;
    }
    c->thumbnails_dirty = 0;
    return true;
}

// The file is lengthened first, then the header is written, and the count in memory is raised
// last. A failure in between leaves at worst a file longer than its count needs, which still
// opens; the other order could count a frame that is not there.
bool append_frame_slot(frame_stack* stack) {
    if (!stack) return false;
    frame_stack_header& h = stack->header;
    // With 10 frames of 16000 bytes the new length is 20 + 11 * 16000 = 176020, and the test below
    // also wants 192020 to stay within 32 bits.
    const int64_t length = frame_offset(h, int64_t(h.frame_count) + 1);
    // One more frame must still be reachable through 32-bit file positions.
    if (length + h.frame_size > INT32_MAX) {
        report_error(message_write_incomplete);
        return false;
    }
    OSErr err = set_file_block_length(stack->file, int32_t(length));
    if (err != noErr) {
        if (err == dskFulErr) report_error(message_write_incomplete);
        return false;
    }
    // The count is raised in a copy, so a failed header write leaves the stack's own count as it
    // was.
    frame_stack_header grown = h;
    ++grown.frame_count;
    uint8_t bytes[kFrameStackHeaderSize];
    encode_frame_stack_header(grown, bytes);
    set_file_block_position(stack->file, 0);
    err = file_block_write(stack->file, bytes, kFrameStackHeaderSize);
    if (err != noErr || stack->file->ioActCount != kFrameStackHeaderSize) {
        if (err == dskFulErr) report_error(message_write_incomplete);
        return false;
    }
    h.frame_count = grown.frame_count;
    return true;
}

void dispose_frame_stack(frame_stack* stack) {
    if (!stack) return;
    free_record(stack);
    // A record that was never put in the list still has null links from its zero-filled start, and
    // removing it would follow them. Clearing them afterwards marks it as unlinked.
    if (stack->links.next) {
        list_remove(&stack->links);
        stack->links.next = stack->links.prev = nullptr;
    }
}

// The choices count from 0 and are shifted to item numbers and stored values: item 5 is layer
// choice 2, stored as 4 layers, and item 8 is kind choice 1, stored as kind 2. Values outside the
// range start on the first radio button. storage_kind is read in both modes, so it must point to a
// value even when opening, though only a new stack writes it.
bool run_frame_stack_options_dialog(int16_t mode, int16_t* layers, int16_t* storage_kind) {
    constexpr int16_t kNewDialog = 169, kOpenDialog = 170, kCancelItem = 2;
    constexpr int16_t kFirstLayerItem = 3, kFirstKindItem = 7, kChoices = 4;
    WindowPtr dialog = open_centered_dialog(mode == frame_options_new ? kNewDialog : kOpenDialog, nullptr,
                                            window_in_front());
    if (!dialog) {
        report_error(message_out_of_memory);
        return false;
    }
    const bool with_kind = mode == frame_options_new;
    int16_t layer_choice = int16_t(*layers - kFrameStackMinLayers);
    if (layer_choice < 0 || layer_choice >= kChoices) layer_choice = 0;
    int16_t kind_choice = int16_t(*storage_kind - 1);
    if (kind_choice < 0 || kind_choice >= kChoices) kind_choice = 0;
    choose_dialog_radio(dialog, kFirstLayerItem, kChoices, layer_choice);
    if (with_kind) choose_dialog_radio(dialog, kFirstKindItem, kChoices, kind_choice);
    show_modal_dialog(dialog);
    bool accepted = false;
    for (;;) {
        const int16_t item = wait_dialog_item(dialog);
        if (item == 1) {
            accepted = true;
            break;
        }
        if (item == 0 || item == kCancelItem) break;
        if (item >= kFirstLayerItem && item < kFirstLayerItem + kChoices) {
            layer_choice = int16_t(item - kFirstLayerItem);
            choose_dialog_radio(dialog, kFirstLayerItem, kChoices, layer_choice);
        }
        if (with_kind && item >= kFirstKindItem && item < kFirstKindItem + kChoices) {
            kind_choice = int16_t(item - kFirstKindItem);
            choose_dialog_radio(dialog, kFirstKindItem, kChoices, kind_choice);
        }
    }
    // The caller's values are written only after OK, so cancelling leaves them unchanged.
    if (accepted) {
        *layers = int16_t(kFrameStackMinLayers + layer_choice);
        if (with_kind) *storage_kind = int16_t(1 + kind_choice);
    }
    close_dialog(dialog);
    return accepted;
}
