/*
 * Saves a canvas to disk under a name, folder and type index that live on the canvas itself. Save
 * goes straight to the format dispatch when the document has a file, and falls back to Save As
 * otherwise. Save As loops: the dialog writes the chosen identity into the canvas, the dispatch
 * asks about losses, renders shapes and calls one writer, and a failure shows the dialog again.
 * The dialog and its type popup share one static state, which outlives each round. A successful
 * save is recorded as a script token, and the same token builders serve the open command.
 */
#include "FileFormats/document_save.h"

#include <cstring>

#include "Base/pending_change.h"
#include "AppShell/file_types.h"
#include "AppShell/recent_documents.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "FileFormats/bmp_files.h"
#include "FileFormats/document_open.h"
#include "FileFormats/document_resources.h"
#include "FileFormats/document_types.h"
#include "FileFormats/gif_writer.h"
#include "FileFormats/jpeg_files.h"
#include "FileFormats/native_writer.h"
#include "FileFormats/pict_files.h"
#include "FileFormats/psd_writer.h"
#include "FileFormats/saved_sf_state.h"
#include "FileFormats/tiff_writer.h"
#include "Pictures/picture.h"
#include "Pictures/vector_layers.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_path_conversions.h"
#include "Scripts/script_token.h"

namespace {

constexpr int16_t kMessageNotCompleted = 359; // "The operation could not be completed."

constexpr Point kDialogPoint{40, 40};
constexpr ResType kFSVE = four_cc("FSVE");
constexpr int16_t kSaveOptionsDefaults[5] = {3, 1, 3, 3, 0};
// The first byte of the array is the length, so the longest name is one less than its size.
constexpr size_t kLongestDocumentName = sizeof(canvas::file_name) - 1;

// The seven save types in the dialog's order (list position = type index - 1).
constexpr OSType kSaveTypes[7] = {four_cc("RIFF"), four_cc("TIFF"), four_cc("PICT"), four_cc("8BPS"),
                                  four_cc("BMP "), four_cc("GIFf"), four_cc("JPEG")};
// Slot 0 is empty so that a type index from 1 to 7 selects its extension without subtraction.
const char* const kUpperExtensions[8] = {"", ".RIF", ".TIF", ".PCT", ".PSD", ".BMP", ".GIF", ".JPG"};

// What the save dialog overwrites on the canvas before anything is written. has_file is not kept
// here because it is set only after a successful save.
struct file_identity {
    Str255 name;
    int16_t volume;
    int32_t folder;
    int16_t type_index;
    bool save_uncompressed;
};

file_identity keep_identity(const canvas* c) {
    file_identity f{};
    std::memcpy(f.name, c->file_name, sizeof c->file_name);
    f.volume = c->file_volume;
    f.folder = c->file_directory;
    f.type_index = canvas_type_index(c);
    f.save_uncompressed = canvas_save_uncompressed(c);
    return f;
}

void restore_identity(canvas* c, const file_identity& f) {
    std::memcpy(c->file_name, f.name, sizeof c->file_name);
    c->file_volume = f.volume;
    c->file_directory = f.folder;
    set_canvas_type_index(c, f.type_index);
    set_canvas_save_uncompressed(c, f.save_uncompressed);
}

// Alert 146 with a string of list 1 as its text; false when answered with cancel.
bool warn_format(int16_t string_index) {
    Str255 text{};
    get_indexed_pstring(text, kMessageList, string_index);
    set_param_texts(text, nullptr, nullptr, nullptr);
    return run_alert_variant3(kAlertFormatWarning) != 2;
}

// A document with no children loses nothing in a flat format, so the type matters only when the
// list has entries.
bool type_keeps_layers(const canvas* c) {
    const int16_t type = canvas_type_index(c);
    return type == kTypeNative || type == kTypePhotoshop || list_is_empty(&c->children);
}

// The null test on next must come before list_is_empty: a list head that was never linked counts
// as having no mosaic.
bool type_keeps_mosaic(const canvas* c) {
    return canvas_type_index(c) == kTypeNative || !c->mosaic_lists[0].next || list_is_empty(&c->mosaic_lists[0]);
}

// An empty name and the stock untitled string (entry 6 of the message list) both count as having
// no name.
bool untitled_name(const canvas* c) {
    Str255 untitled{};
    get_indexed_pstring(untitled, kMessageList, 6);
    return c->file_name[0] == 0 || equal_pstrings(c->file_name, untitled);
}

// High byte first whatever the processor's own order: 0x1234 becomes 0x12, 0x34.
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// Must be the first thing put into an empty token: the opcode lands at offset 0, the extra word at
// 2 and the length at 4 to 7, where finish_length expects it.
void put_header(std::vector<uint8_t>& out, uint16_t opcode, uint16_t extra) {
    put16(out, opcode);
    put16(out, extra);
    out.insert(out.end(), 4, 0); // total length, set when the token is complete
}

// Call last. The length counts the whole token with its 8-byte header; a 16-byte token stores 0,
// 0, 0, 16.
void finish_length(std::vector<uint8_t>& out) {
    const auto n = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i)
        out[4 + size_t(i)] = static_cast<uint8_t>(n >> (24 - 8 * i));
}

// Works on a copy because the colon conversion changes the name in place and the caller's path is
// const.
void put_name(std::vector<uint8_t>& out, const unsigned char* path) {
    Str255 name{};
    std::memcpy(name, path, size_t(path[0]) + 1);
    backslashes_to_colons(name);
    out.insert(out.end(), name, name + name[0] + 1);
    // Length byte and text together must be even: 4 letters take 5 bytes and get a zero, 3 letters
    // take 4 and get none.
    if ((name[0] + 1) & 1) out.push_back(0);
}

void record_bytes(const std::vector<uint8_t>& token) {
    record_token(token.data(), static_cast<uint16_t>(token.size()), script_data_raw);
}

// The writer of each save type; a type whose writer is not built says the save could not be completed,
// and Save As shows its dialog again, for another type.
int16_t write_in_format(canvas* c, int16_t type, bool extra_channel_option, bool interactive) {
    switch (type) {
    case kTypeNative:
        install_document_resource_hooks();
        return write_native_document(c, true);
    case kTypeTIFF:
        install_document_resource_hooks();
        return write_tiff_document(c, extra_channel_option, interactive);
    case kTypePICT:
        install_document_resource_hooks();
        // The PICT writer answers nonzero for failure. Reducing it to 0 or 1 keeps it from being
        // taken for kWriterStop (3).
        return write_pict_file(c, interactive) ? 1 : 0;
    case kTypePhotoshop:
        // A cancel at the selection question (3) ends Save As without saving.
        install_document_resource_hooks();
        return write_photoshop_file(c, extra_channel_option ? 1 : 0, interactive ? 1 : 0);
    case kTypeBMP:
        return write_bmp_document(c, interactive);
    case kTypeGIF:
        return save_gif(c, interactive);
    case kTypeJPEG:
        return save_jpeg_document(c, interactive);
    default:
        report_error(kMessageNotCompleted);
        return 1;
    }
}

} // namespace

// The popup hook receives only a position and a name, so it reaches the dialog's state through
// this one shared instance.
save_dialog_state& current_save_dialog() {
    static save_dialog_state state;
    return state;
}

// ---- Extensions ----

void strip_extension(unsigned char* name) {
    // Searches from the end and stops before the first character: "a.b.tif" becomes "a.b", while
    // ".tif" stays whole because stripping it would leave an empty name.
    for (int i = name[0]; i >= 2; --i)
        if (name[i] == '.') {
            name[0] = static_cast<unsigned char>(i - 1);
            return;
        }
}

void append_save_extension(unsigned char* name, int16_t type_index, bool lower_case) {
    if (type_index < kFirstSaveType || type_index > kLastSaveType) return;
    const char* ext = kUpperExtensions[type_index];
    size_t n = std::strlen(ext);
    // The name gives way to the extension: with 253 letters it is cut to 251, and the 4 characters
    // of the extension then fill it to 255.
    if (name[0] + n > 255) name[0] = static_cast<unsigned char>(255 - n);
    for (size_t i = 0; i < n; ++i) {
        char ch = ext[i];
        if (lower_case && ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        name[name[0] + 1 + i] = static_cast<unsigned char>(ch);
    }
    // The length grows only after the loop, since the loop uses the old length to place each
    // character.
    name[0] = static_cast<unsigned char>(name[0] + n);
}

int16_t save_type_of_name(const unsigned char* name) {
    // Starts as unknown so that the value is defined even if the lookup does not fill it in. Known
    // types that cannot be saved fall out at the range test and also give -1.
    uint32_t type = kUnknownType;
    find_file_type_entry(name, &type);
    int16_t index = file_type_index(type);
    return index >= kFirstSaveType && index <= kLastSaveType ? index : -1;
}

bool name_matches_type(const unsigned char* name, int16_t type_index) {
    return save_type_of_name(name) == type_index;
}

// ---- The dialog ----

void save_dialog_type_changed(save_dialog_state& state, int16_t new_type, unsigned char* name) {
    // Choosing the same type again leaves the typed name and the extra-channel option alone.
    if (new_type == state.type_index) return;
    state.type_index = new_type;
    // Changing to TIFF turns "pic.rif" into "pic.tif"; a name that already identifies the new type
    // keeps its spelling.
    if (!name_matches_type(name, new_type)) {
        strip_extension(name);
        append_save_extension(name, new_type, true);
    }
    state.extra_channel = true;
}

// Computes only what the boxes show and never changes the state, so a save_uncompressed choice
// reappears when the user passes through a type that disables the box and comes back.
save_dialog_items save_dialog_item_states(const save_dialog_state& s) {
    save_dialog_items items{};
    const int16_t t = s.type_index;
    if (t == kTypeNative || t == kTypePhotoshop) {
        items.uncompressed_enabled = true;
        items.uncompressed_checked = s.save_uncompressed;
    } else {
        items.uncompressed_enabled = false;
        // The disabled box states a fact about the format: ticked for TIFF, PICT and BMP, unticked
        // for GIF and JPEG.
        items.uncompressed_checked = !(t == kTypeGIF || t == kTypeJPEG);
    }
    if (t == kTypeNative) {
        items.extra_enabled = false;
        items.extra_checked = true;
    } else if (t == kTypeTIFF || t == kTypePhotoshop) {
        items.extra_enabled = true;
        items.extra_checked = s.extra_channel;
    } else {
        items.extra_enabled = false;
        items.extra_checked = false;
    }
    return items;
}

namespace {
// The save dialog's type popup changed: the name takes the new type's extension.
void save_type_chosen(int16_t type_position, unsigned char* name) {
    // List positions count from 0 and type indexes from 1, so position 1 (TIFF) becomes type 2.
    save_dialog_type_changed(current_save_dialog(), int16_t(type_position + 1), name);
}
} // namespace

void report_name_too_long(const unsigned char* name) {
    // An alert does not break a word: a name of hundreds of letters would push the reason off its edge.
    constexpr size_t kShownEnds = 16;
    Str255 shown{};
    const size_t length = name[0];
    // 35 characters is the length of the shortened form (16 + 3 + 16), so up to there the name is
    // shown whole. Of a 70-letter name, letters 1 to 16 and 55 to 70 remain around the dots.
    if (length <= 2 * kShownEnds + 3) {
        std::memcpy(shown, name, length + 1);
    } else {
        std::memcpy(shown + 1, name + 1, kShownEnds);
        std::memcpy(shown + 1 + kShownEnds, "...", 3);
        std::memcpy(shown + 4 + kShownEnds, name + 1 + length - kShownEnds, kShownEnds);
        shown[0] = uint8_t(2 * kShownEnds + 3);
    }
    set_param_texts(shown, nullptr, nullptr, nullptr);
    report_error(kMessageNameTooLong);
}

// Seeds the state from the canvas only on the first round; later rounds keep the type and options
// of the previous dialog. Returning true means that a name was chosen, not that its type can be
// saved.
bool ask_save_document(canvas* c, bool first_time) {
    save_dialog_state& state = current_save_dialog();
    SavedSFState& folders = SavedSFState::Instance();
    if (first_time) {
        state.type_index = canvas_type_index(c);
        if (state.type_index < kFirstSaveType || state.type_index > kLastSaveType)
            state.type_index = kTypeNative;
        state.save_uncompressed = canvas_save_uncompressed(c);
        state.extra_channel = true;
        // A save slot with volume 0 holds no folder yet, so the dialog starts where the last file
        // was opened.
        if (folders.Slot(sf_slot_save)->negated_volume != 0)
            last_file_folder_from_slot(*folders.Slot(sf_slot_save));
        else
            last_file_folder_from_slot(*folders.Slot(sf_slot_open));
    }
    // The popup hook changes state.type_index while the dialog is up; this copy lets a cancel, or
    // a name of no save type, put it back.
    const int16_t shown_type = state.type_index;
    Str255 prompt{}, name{};
    get_indexed_pstring(prompt, kMessageList, 9);
    if (untitled_name(c) || c->frame_stack) {
        get_indexed_pstring(name, kMessageList, 6);
        append_save_extension(name, state.type_index, false);
    } else {
        std::memcpy(name, c->file_name, size_t(c->file_name[0]) + 1);
        // A name that names no save type (a new document's "Untitled-1") would be refused as it stands:
        // it is offered with the type's extension.
        if (save_type_of_name(name) == -1) {
            // The unknown ending is removed first, so it is replaced instead of being followed by
            // a second extension.
            strip_extension(name);
            append_save_extension(name, state.type_index, false);
        }
    }
    // The type list shows each type by its name.
    Str255 type_names[7]{};
    // These point into type_names, so both arrays must live until the dialog loop has ended.
    ConstStringPtr names[7]{};
    for (int16_t i = 0; i < 7; ++i) {
        type_index_name(int16_t(i + 1), type_names[i]);
        names[i] = type_names[i];
    }
    FileReply reply{};
    for (;;) {
        // Set again for each showing, because the hook may have changed the type before an
        // overlong name was refused.
        set_file_dialog_types(7, kSaveTypes, static_cast<int16_t>(state.type_index - 1), names);
        // The hook travels as an untyped pointer, so the compiler cannot check its signature. A
        // change to save_type_chosen's parameters must be matched where the dialog calls it.
        show_save_dialog(kDialogPoint, prompt, name, reinterpret_cast<void*>(&save_type_chosen), &reply);
        if (!reply.good || reply.name[0] <= kLongestDocumentName) break;
        // The document cannot hold the whole name, and cut short it would name another file: the dialog
        // asks again, offering the name to shorten.
        report_name_too_long(reply.name);
        std::memcpy(name, reply.name, size_t(reply.name[0]) + 1);
    }
    int16_t volume = 0;
    int32_t folder = 0;
    // The canvas has not been touched yet, so a cancel or a folder that cannot be resolved needs
    // no undoing here.
    if (!reply.good || resolve_folder_ref(reply.folder_ref, &volume, &folder) != noErr) {
        state.type_index = shown_type;
        return false;
    }
    // The saved format follows the chosen name's extension, not the type list.
    int16_t index = save_type_of_name(reply.name);
    // The refused name and index -1 still go onto the canvas. save_document_in_format then returns
    // -1, and Save As asks again, starting from that name.
    if (index == -1) report_error(kMessageNotSaveType);
    // The next dialog shows the type list as it was when no save type was named.
    state.type_index = index == -1 ? shown_type : index;
    copy_pstring(c->file_name, reply.name, 64);
    c->file_volume = volume;
    c->file_directory = folder;
    // The remembered folder holds its volume negated, as the slots do with negated_volume.
    set_last_file_folder(static_cast<int16_t>(-volume), folder);
    last_file_folder_to_slot(*folders.Slot(sf_slot_save));
    set_canvas_type_index(c, index);
    set_canvas_save_uncompressed(c, state.save_uncompressed);
    return true;
}

// ---- Saving ----

bool type_keeps_document(const canvas* c) {
    return c && type_keeps_layers(c) && type_keeps_mosaic(c);
}

int16_t save_document_in_format(canvas* c, bool extra_channel_option, bool interactive) {
    (void)extra_channel_option;
    if (!c) return -1;
    // What the file gets is the document as shown.
    end_pending_change();
    // Leaves before the cursor changes or shapes are rendered, so there is nothing to undo on this
    // path.
    const int16_t type = canvas_type_index(c);
    // A name that identified none of the save types has been reported already; no warning before it.
    if (type < kFirstSaveType || type > kLastSaveType) return -1;
    if (interactive) {
        // A cancelled layer question skips the mosaic one. Photoshop files keep layers, so only
        // the second question can appear for them.
        if (!type_keeps_layers(c) && !warn_format(kStringLayersLost)) return kSaveWarningCancelled;
        if (!type_keeps_mosaic(c) && !warn_format(kStringMosaicLost)) return kSaveWarningCancelled;
    }
    set_cursor_by_id(cursor_watch, false);
    // A format without shape layers takes their pixels: the shapes are rendered for the writer and their
    // renditions dropped again afterwards.
    const bool shapes_rendered = type != kTypeNative;
    // Paired with clear_shape_renderings below. Keep returns out from between the two, or the
    // renditions and the watch cursor would stay after a failed write.
    if (shapes_rendered) (void)render_shape_layers(c, false);
    int16_t result = write_in_format(c, type, extra_channel_option, interactive);
    if (shapes_rendered) clear_shape_renderings(c);
    set_cursor_by_id(cursor_arrow, false);
    return result;
}

bool save_document_as(canvas* c, bool add_to_recent) {
    if (!c) return false;
    // Must be taken before the first dialog, which overwrites these fields even if the writing
    // then fails.
    const file_identity kept = keep_identity(c);
    bool first = true;
    for (;;) {
        if (!ask_save_document(c, first)) break;
        first = false;
        const save_dialog_state& state = current_save_dialog();
        // 0 is saved and kWriterStop gives up; anything else, such as -1 for a bad type or a
        // cancelled warning, shows the dialog again.
        int16_t result = save_document_in_format(c, state.extra_channel, true);
        if (result == 0) {
            char path[256] = {};
            // Failing to build the path skips only the script record; the file is already written
            // and the save still counts.
            if (get_full_path(c->file_volume, c->file_directory, path) == noErr) {
                Str255 full{};
                set_pstring(full, path);
                Str255 slash{1, '/'};
                append_pstring(full, slash, 255);
                append_pstring(full, c->file_name, 255);
                // Bit 0 is the extra channel and bit 1 the uncompressed choice, so both together
                // record 3.
                int16_t flags =
                    static_cast<int16_t>((state.extra_channel ? 1 : 0) | (state.save_uncompressed ? 2 : 0));
                record_save_as_command(full, canvas_type_index(c), flags);
            }
            if (add_to_recent) add_recent_document(c->file_volume, c->file_directory, c->file_name);
            c->has_file = 1;
            return true;
        }
        if (result == kWriterStop) break;
    }
    // Reached by a cancelled dialog or a writer's stop, after any number of rounds; the canvas
    // gets back the identity it had before the first.
    restore_identity(c, kept);
    return false;
}

bool save_document(canvas* c, bool force_save_as, bool extra_channel_option, bool add_to_recent) {
    if (!c) return false;
    if (force_save_as || !c->has_file) return save_document_as(c, add_to_recent);
    const int16_t result = save_document_in_format(c, extra_channel_option, true);
    // Cancel in the question before a format that keeps less keeps the document as it is, unsaved.
    if (result == kSaveWarningCancelled) return false;
    if (result != 0) return save_document_as(c, add_to_recent);
    // Only a plain save is recorded here; save_document_as records its own command with path and
    // type.
    record_save_command();
    c->has_file = 1;
    return true;
}

// ---- Options ----

save_options load_save_options() {
    save_options o{};
    // Defaults go in first, so a missing resource, or one shorter than the 10 bytes of five 16-bit
    // values, leaves them standing.
    std::memcpy(o.values, kSaveOptionsDefaults, sizeof o.values);
    Handle h = get_resource(kFSVE, 1);
    if (h && get_resource_size(h) >= 10) {
        const auto* p = reinterpret_cast<const uint8_t*>(*h);
        for (int i = 0; i < 5; ++i)
            std::memcpy(&o.values[i], p + 2 * i, 2);
    }
    return o;
}

void store_save_options(const save_options& options) {
    // The old resource goes first so that the add below does not put a second one with the same
    // type and number in the file.
    if (Handle old = get_current_file_resource(kFSVE, 1)) delete_resource(old);
    Handle h = NewHandle(10);
    if (!h) return;
    for (int i = 0; i < 5; ++i)
        std::memcpy(*h + 2 * i, &options.values[i], 2);
    // The literal is split because F is a hex digit: written in one piece, the escape would
    // swallow it and spoil the length byte.
    const unsigned char name[] = "\x04"
                                 "FSVE";
    AddResource(h, kFSVE, 1, name);
    // Until the add succeeds the handle is still this function's own and is freed directly;
    // afterwards it belongs to the resource file and must be released as a resource.
    if (get_resource_error() != noErr) {
        free_handle(h);
        return;
    }
    write_resource(h);
    release_resource(h);
}

// ---- Script tokens ----

std::vector<uint8_t> save_as_token(const unsigned char* path, int16_t type_index, int16_t flags) {
    // Header, name, type, flags: a 5-letter path takes 6 bytes, so the token is 8 + 6 + 2 + 2 = 18
    // bytes long.
    std::vector<uint8_t> out;
    put_header(out, kOpcodeSaveAs, 0);
    put_name(out, path);
    put16(out, static_cast<uint16_t>(type_index));
    put16(out, static_cast<uint16_t>(flags));
    finish_length(out);
    return out;
}

std::vector<uint8_t> open_token(const unsigned char* path, int16_t convert_paths) {
    std::vector<uint8_t> out;
    put_header(out, kOpcodeOpen, 1);
    // The answer comes before the name here, so it sits at fixed offset 8 whatever the path's
    // length.
    put16(out, static_cast<uint16_t>(convert_paths));
    put_name(out, path);
    finish_length(out);
    return out;
}

void record_open_command(const unsigned char* path) {
    // Stores the current answer to the paths question with the command, so the token carries the
    // choice as well as the file.
    record_bytes(open_token(path, convert_paths_answer));
}

void record_save_as_command(const unsigned char* path, int16_t type_index, int16_t flags) {
    record_bytes(save_as_token(path, type_index, flags));
}

void record_save_command() {
    // Save, close and revert carry no parameters, so the bare opcode is recorded without building
    // a token.
    record_command(kOpcodeSave);
}

void record_close_command() {
    record_command(kOpcodeClose);
}

void record_revert_command() {
    record_command(kOpcodeRevert);
}
