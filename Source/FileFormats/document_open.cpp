#include "FileFormats/document_open.h"

#include <cstring>
#include <string>

#include "AppShell/file_types.h"
#include "AppShell/recent_documents.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "DocumentWindows/document_window_open.h"
#include "FileFormats/bmp_files.h"
#include "FileFormats/buffered_stream.h"
#include "FileFormats/document_resources.h"
#include "FileFormats/document_types.h"
#include "FileFormats/file_orientation.h"
#include "FileFormats/gif_reader.h"
#include "FileFormats/jpeg_files.h"
#include "FileFormats/native_reader.h"
#include "FileFormats/open_preview.h"
#include "FileFormats/pict_files.h"
#include "FileFormats/psd_reader.h"
#include "FileFormats/qvf_files.h"
#include "FileFormats/saved_sf_state.h"
#include "FileFormats/tiff_reader.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/image_browser.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"

int16_t convert_paths_answer = 0;
uint8_t open_in_progress = 0;
uint8_t file_had_selection = 0;

namespace {

constexpr Point kDialogPoint{40, 40};
constexpr uint32_t kDefaultPaperColor = 0x00FFFFFF;
constexpr int32_t kNewPictureColorOffset = 18;
constexpr float kLowestResolution = 0.2f;
constexpr float kDefaultResolution = 72.0f;

// The types the open dialog offers, in its order.
constexpr OSType kOpenTypes[] = {four_cc("RIFF"), four_cc("TIFF"), four_cc("8BPS"), four_cc("QVF "),
                                 four_cc("BMP "), four_cc("GIFf"), four_cc("JPEG"), four_cc("PICT")};

std::vector<FSSpec>& requests() {
    static auto* list = new std::vector<FSSpec>;
    return *list;
}

struct open_in_progress_scope {
    open_in_progress_scope() { open_in_progress = 1; }
    ~open_in_progress_scope() { open_in_progress = 0; }
    open_in_progress_scope(const open_in_progress_scope&) = delete;
    open_in_progress_scope& operator=(const open_in_progress_scope&) = delete;
};

struct cursor_scope {
    cursor_scope() { set_cursor_by_id(cursor_watch, false); }
    ~cursor_scope() { set_cursor_by_id(cursor_arrow, false); }
    cursor_scope(const cursor_scope&) = delete;
    cursor_scope& operator=(const cursor_scope&) = delete;
};

void report_cannot_open(OSErr err, ConstStringPtr name) {
    if (err == tmfoErr) {
        report_error(message_too_many_files);
        return;
    }
    set_param_texts(name, nullptr, nullptr, nullptr);
    report_error(kMessageCannotOpen);
}

// Runs the open dialog; false when cancelled.
bool ask_for_file(FSSpec* spec, bool native_only) {
    folder_location* slot = SavedSFState::Instance().Slot(native_only ? sf_slot_native_only : sf_slot_open);
    last_file_folder_from_slot(*slot);
    Str255 prompt{};
    get_indexed_pstring(prompt, kMessageList, 8);
    FileReply reply{};
    int16_t volume = 0;
    int32_t folder = 0;
    // Browse shows the dialog's folder in the image browser: a file chosen there is the one to open, and
    // when the browser is cancelled the open dialog comes back.
    for (;;) {
        // Each dialog starts with nothing drawn in its preview.
        reset_open_preview();
        show_open_or_browse_dialog(kDialogPoint, prompt, native_only ? 1 : 8, kOpenTypes,
                                   reinterpret_cast<void*>(&draw_open_preview), &reply);
        if (reply.flag != kFileReplyBrowse) break;
        if (resolve_folder_ref(reply.folder_ref, &volume, &folder) != noErr) return false;
        Str255 chosen{};
        if (browse_image_folder(volume, folder, chosen, native_only) && chosen[0] > 0) {
            spec->vRefNum = volume;
            spec->parID = folder;
            std::memcpy(spec->name, chosen, size_t(chosen[0]) + 1);
            set_last_file_folder(static_cast<int16_t>(-volume), folder);
            last_file_folder_to_slot(*slot);
            return true;
        }
        set_last_file_folder(static_cast<int16_t>(-volume), folder);
    }
    if (!reply.good) return false;
    if (resolve_folder_ref(reply.folder_ref, &volume, &folder) != noErr) return false;
    spec->vRefNum = volume;
    spec->parID = folder;
    std::memcpy(spec->name, reply.name, size_t(reply.name[0]) + 1);
    // The dialog ended in the chosen file's folder; the next one starts there.
    set_last_file_folder(static_cast<int16_t>(-volume), folder);
    last_file_folder_to_slot(*slot);
    return true;
}

canvas* document_open_already(const FSSpec& spec) {
    for (canvas* c : open_document_list())
        if (c->window && c->file_volume == spec.vRefNum && c->file_directory == spec.parID &&
            equal_pstrings(c->file_name, spec.name))
            return c;
    return nullptr;
}

file_spec_record spec_record(const FSSpec& spec) {
    file_spec_record r{};
    r.volume = spec.vRefNum;
    r.folder = spec.parID;
    std::memcpy(r.name, spec.name, size_t(spec.name[0]) + 1);
    return r;
}

} // namespace

void report_unreadable_kind(const FSSpec& spec, uint32_t type) {
    // Only the picture formats a document is read from are kinds a later reader takes; any other file
    // (a text file, a brush or colour set) is no picture.
    const file_type_entry* known = nullptr;
    for (const file_type_entry* e = file_type_table(); e->type != 0 && !known && file_type_index(type) > 0;
         ++e)
        if (e->type == type && e->display_name[0] != 0) known = e;
    Str255 kind{};
    if (known) set_pstring(kind, known->display_name);
    set_param_texts(spec.name, kind, nullptr, nullptr);
    report_error(known ? kMessageKindNotReadable : kMessageNotAKnownKind);
}

uint32_t new_picture_paper_color() {
    Handle h = get_resource(four_cc("NEWP"), 0);
    if (!h || get_resource_size(h) < kNewPictureColorOffset + 4) return kDefaultPaperColor;
    uint32_t value = 0;
    std::memcpy(&value, *h + kNewPictureColorOffset, 4);
    return value;
}

bool identify_file_type(const FSSpec& spec, OSType* type) {
    int16_t ref = 0;
    OSErr err = open_file_spec(spec, fsRdPerm, &ref);
    if (err != noErr) {
        report_cannot_open(err, spec.name);
        return false;
    }
    close_file(ref);
    FileInfo info{};
    *type = get_file_info_pb(spec.vRefNum, spec.parID, spec.name, &info) == noErr ? info.type : kUnknownType;
    find_file_type_entry(spec.name, type);
    return true;
}

namespace {

// The reader of a format that reads through an open core-library file object; null while the format's
// reader is not built (its files are then refused as a kind this version cannot read).
file_object_reader file_object_reader_of(int16_t index) {
    switch (index) {
    case kTypeTIFF:
        return read_tiff_document;
    case kTypePICT:
        return open_pict_document;
    case kTypeBMP:
        return read_bmp_document;
    case kTypeGIF:
        return read_gif;
    case kTypeQVF:
        return read_qvf_document;
    default:
        return nullptr;
    }
}

// The formats read through file_stream (native) or by the file's path (JPEG), opened here first through a
// parameter block.
bool reads_through_stream(int16_t index) {
    return index == kTypeNative || index == kTypeJPEG;
}

// Opens the file read-only as a core-library file object; null (after message 347 when asked) when it
// cannot be opened.
TQXFile* open_file_object(const FSSpec& spec, bool report_errors) {
    std::string path;
    TQXFile* file = TQXFile::Create();
    if (file && fsspec_to_path(spec, path) && file->SetPath(path.c_str()) == 0) {
        file->SetPermission(fsRdPerm);
        if (file->Open() == 0) return file;
    }
    if (file) file->Release();
    if (report_errors) report_cannot_open(ioErr, spec.name);
    return nullptr;
}

// Opens the file through a parameter block copied into file_stream; false (after message 18 or 347 when
// asked) when it cannot be opened.
bool open_into_file_stream(const FSSpec& spec, bool report_errors) {
    file_param_block* block = open_file_block_spec(spec_record(spec), fsRdPerm);
    if (!block) {
        if (report_errors) {
            int16_t ref = 0;
            OSErr err = open_file_spec(spec, fsRdPerm, &ref);
            if (err == noErr) close_file(ref);
            report_cannot_open(err == noErr ? ioErr : err, spec.name);
        }
        return false;
    }
    file_stream = buffered_stream{};
    file_stream.pb = *block;
    delete block;
    return true;
}

} // namespace

bool read_document_file(const FSSpec& spec, bool into_current, bool read_resources, canvas** out,
                        int16_t* type_index, bool with_path_question, bool scripted_answer, bool layer_pixels,
                        bool report_errors) {
    *out = nullptr;
    FileInfo info{};
    OSType type = get_file_info_pb(spec.vRefNum, spec.parID, spec.name, &info) == noErr ? info.type : 0;
    find_file_type_entry(spec.name, &type);
    int16_t index = file_type_index(type);
    if (type_index) *type_index = index;
    const file_object_reader object_reader = file_object_reader_of(index);
    if (!object_reader && index != kTypePhotoshop && !reads_through_stream(index)) {
        report_unreadable_kind(spec, type);
        return false;
    }

    canvas* c = nullptr;
    // Whatever an earlier read noted is no concern of this file.
    (void)take_file_orientation();
    if (object_reader || index == kTypePhotoshop) {
        TQXFile* file = open_file_object(spec, report_errors);
        if (!file) return false;
        {
            cursor_scope busy;
            if (object_reader) {
                c = object_reader(file, spec, into_current, layer_pixels);
            } else {
                psd_open_flags flags;
                flags.into_current = into_current;
                flags.paths_answer_given = scripted_answer;
                flags.ask_about_paths = with_path_question;
                flags.composite_selected = layer_pixels;
                flags.report_errors = report_errors;
                c = read_photoshop_file(file, spec, flags);
            }
        }
        file->Close();
        file->Release();
    } else {
        if (!open_into_file_stream(spec, report_errors)) return false;
        {
            cursor_scope busy;
            if (index == kTypeJPEG) {
                c = open_jpeg_document(spec, into_current, layer_pixels);
            } else {
                install_document_resource_hooks();
                c = read_native_document(spec_record(spec), into_current, read_resources, with_path_question,
                                         scripted_answer, layer_pixels);
            }
        }
        close_file_pb(&file_stream.pb);
    }
    // The picture is shown as the file says: a photograph taken on its side opens upright.
    const int orientation = take_file_orientation();
    if (!c) return false;
    if (!turn_file_picture_upright(c, orientation)) {
        // A reverted document stays the current one, as after any failed read into it.
        if (!into_current) dispose_layer(c);
        return false;
    }
    c->file_volume = spec.vRefNum;
    c->file_directory = spec.parID;
    copy_pstring(c->file_name, spec.name, 64);
    set_canvas_type_index(c, index);
    if (!(c->resolution >= kLowestResolution)) c->resolution = kDefaultResolution;
    if (!(c->canvas_resolution >= kLowestResolution)) c->canvas_resolution = kDefaultResolution;
    *out = c;
    return true;
}

canvas* open_document(FSSpec* spec, const open_options& o) {
    open_in_progress_scope scope;
    FSSpec chosen{};
    bool given = spec && (!o.choose_only || spec->name[0] != 0);
    if (given) {
        chosen = *spec;
    } else {
        if (!ask_for_file(&chosen, o.native_only)) return nullptr;
        if (o.choose_only) {
            if (spec) *spec = chosen;
            return kChooseOnlyMarker;
        }
    }

    if (!o.into_current && !o.native_only) {
        if (canvas* open = document_open_already(chosen)) {
            activate_document(open);
            return nullptr;
        }
    }

    canvas* c = nullptr;
    int16_t index = -1;
    bool ok = read_document_file(chosen, o.into_current, true, &c, &index, o.with_path_question,
                                 o.scripted_answer, o.layer_pixels, o.report_errors);
    if (ok) {
        if (index != kTypeNative) c->paper_color = new_picture_paper_color();
        if (file_stream.error != noErr && file_stream.error != eofErr) {
            // The file could not be read to its end: it is not opened.
            report_cannot_open(file_stream.error, chosen.name);
            ok = false;
        } else if (RIP_instance().GetTileManager().GetTempFileOverflow()) {
            ok = false;
        }
    }
    if (!ok) {
        // A reverted document stays the current one; only a canvas made for this open goes.
        if (c && !o.into_current) {
            dispose_layer(c);
        }
        remove_opening_recent_document();
        return nullptr;
    }
    if (o.into_current) {
        c->thumbnails_dirty = 0;
    } else {
        // A file whose name the document holds only cut short is not its own file: Save would write to
        // the shorter name, so it asks for a name as for a new document.
        c->has_file = chosen.name[0] < sizeof c->file_name ? 1 : 0;
    }
    if (!o.native_only && o.add_to_recent) add_recent_document(chosen.vRefNum, chosen.parID, chosen.name);
    return c;
}

bool open_document_file(const FSSpec* spec, int16_t scripted_answer, int16_t report_errors,
                        int16_t add_to_recent) {
    if (spec) requests().push_back(*spec);
    open_options o;
    o.with_path_question = true;
    o.scripted_answer = scripted_answer != 0;
    o.report_errors = report_errors != 0;
    o.add_to_recent = add_to_recent != 0;
    file_had_selection = 0;
    canvas_mask_in_file = 0;
    FSSpec copy{};
    if (spec) copy = *spec;
    canvas* c = open_document(spec ? &copy : nullptr, o);
    if (!c) return false;
    if (!open_document_window(c)) {
        dispose_layer(c);
        return false;
    }
    if (file_had_selection || canvas_mask_in_file) {
        c->selection_mask_present = 1;
        c->selection_from_friskets = 1;
    }
    return true;
}

bool open_document_file(const FSSpec& spec, int16_t scripted_answer, int16_t report_errors,
                        int16_t add_to_recent) {
    return open_document_file(&spec, scripted_answer, report_errors, add_to_recent);
}

int32_t preview_kilobytes(int32_t rows, int32_t columns) {
    return static_cast<int32_t>((int64_t(rows) * columns * 4 + 1023) / 1024);
}

Rect thumbnail_preview_rect(const Rect& frame, const Rect& item) {
    const int fh = frame.bottom - frame.top, fw = frame.right - frame.left;
    Rect inner{int16_t(item.top + 1), int16_t(item.left + 1), int16_t(item.bottom - 1),
               int16_t(item.right - 1)};
    if (fh <= 0 || fw <= 0) return Rect{inner.top, inner.left, inner.top, inner.left};
    int h = 120, w = 120;
    if (fh > fw)
        w = fw * 120 / fh;
    else
        h = fh * 120 / fw;
    const int top = inner.top + ((inner.bottom - inner.top) - h) / 2;
    const int left = inner.left + ((inner.right - inner.left) - w) / 2;
    return Rect{int16_t(top), int16_t(left), int16_t(top + h), int16_t(left + w)};
}

const std::vector<FSSpec>& requested_documents() {
    return requests();
}

int16_t saved_open_option() {
    return 0;
}
