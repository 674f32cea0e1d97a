/*
 * Moves preference records between resources of the preferences file and the records the program
 * works with in memory. A loader checks the size or content of a block before taking it and falls
 * back to defaults or held values; several writers get their block from replace_resource, fill it
 * whole and write it out. The general record lives in general_prefs: load_general_prefs fills it,
 * apply_general_prefs passes parts of it to the platform and tile libraries, and
 * save_prefs_at_quit stores it last. Helpers that look in the current file need a PrefsFileScope
 * open around them.
 */
#include "AppShell/preferences.h"

#include <cmath>
#include <cstring>

#include "Base/app_globals.h"
#include "Base/byte_fields.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "FileFormats/saved_sf_state.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Network/session_connect.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_volumes.h"
#include "Platform/Tollix/tollix_platform.h"
#include "Shapes/shape_tool_prefs.h"

namespace {

constexpr ResType kPTRP = four_cc("PTRP");
constexpr ResType kUNPR = four_cc("UNPR");
constexpr ResType kNETP = four_cc("NETP");
constexpr ResType kSHPF = four_cc("SHPF");
constexpr ResType kPSTS = four_cc("PSTS");
constexpr ResType kUDII = four_cc("UDII");
constexpr int kMaxUndoDepth = 5;

// Makes the preferences file current for a scope and puts the previous current file back on every way out.
class PrefsFileScope {
  public:
    // The old current file is noted before the switch. The path is asked for only to learn whether
    // the reference is an open file; if it is not, the current file stays as it was and open()
    // tells the caller to give up.
    explicit PrefsFileScope(int16_t prefs_ref) : saved_(get_current_resource_file()) {
        std::string path;
        open_ = get_resource_file_path(prefs_ref, path);
        if (open_) set_current_resource_file(prefs_ref);
    }
    ~PrefsFileScope() {
        // A saved reference of -1 names no file, so there is nothing to go back to.
        if (saved_ != -1) set_current_resource_file(saved_);
    }
    // A copy would restore the saved file a second time, perhaps after other code had made another
    // file current.
    PrefsFileScope(const PrefsFileScope&) = delete;
    PrefsFileScope& operator=(const PrefsFileScope&) = delete;
    bool open() const { return open_; }

  private:
    int16_t saved_;
    bool open_ = false;
};

// Multi-byte fields go through these little-endian helpers, low byte first: the value 5 in 16 bits
// is stored as 05 00. The general record is the exception, copied byte for byte.
constexpr auto get16 = le_get16;
constexpr auto get32 = le_get32;
constexpr auto put16 = le_put16;
constexpr auto put32 = le_put32;

const uint8_t kEmptyName[1] = {0};

// The file name of a support item (name form 0).
std::string support_item_name(int item) {
    Str255 name;
    // An empty length byte first, so that the result is an empty text if GetItemName leaves the
    // buffer alone.
    name[0] = 0;
    ContentsManager::Instance()->GetItemName(name, item, 0);
    return pstring_text(name);
}

// Writes the volume of the preferences file to disk.
void flush_prefs_volume(int16_t prefs_ref) {
    std::string path;
    if (!get_resource_file_path(prefs_ref, path)) return;
    size_t slash = path.rfind('/');
    // The volume is found through the folder that holds the file: "/a/prefs" gives "/a". For a
    // file directly under the root the part before the slash would be empty, so "/" is passed
    // instead.
    if (slash == std::string::npos) return;
    int16_t vref = 0;
    int32_t dir = 0;
    if (path_to_folder(slash == 0 ? std::string("/") : path.substr(0, slash), &vref, &dir) == noErr)
        flush_volume(vref);
}

// A stored record is taken only when every value that steers other code is in its range.
bool stored_prefs_usable(const general_prefs_record& r) {
    // The version byte is read as signed, so 9 to 127 pass, while 200 reads as -56 and is refused
    // with the old versions.
    if (int8_t(r.u8(prefs_offset::version)) < 9) return false;
    if (r.u8(prefs_offset::options) & kPrefsDiscardRecord) return false;
    // The two-bit palette mode can hold 0 to 3, but only 0, 1 and 2 are accepted.
    if (((r.u8(prefs_offset::options) & kPrefsPaletteModeMask) >> 5) > 2) return false;
    int32_t percent = r.i32(prefs_offset::memory_percent);
    if (percent < 1 || percent > 100) return false;
    uint16_t unit = r.u16(prefs_offset::measuring_unit);
    if (unit < 1 || unit > 7) return false;
    float step = r.f32(prefs_offset::brush_size_step);
    // The finite test has to be there: a NaN compares false both with <= 0 and with > 750 and
    // would pass the range test alone. The opacity below is checked the same way.
    if (!std::isfinite(step) || step <= 0.0f || step > 750.0f) return false;
    float opacity = r.f32(prefs_offset::overlay_opacity);
    if (!std::isfinite(opacity) || opacity < 0.0f || opacity > 1.0f) return false;
    if (r.i32(prefs_offset::magnifier_step) <= 0) return false;
    return true;
}

// Zero-terminated names end within their fields.
void clamp_names(general_prefs_record& r) {
    // The last byte of each field is forced to zero, so a stored name that fills its field cannot
    // run on into the next one when it is read.
    for (int off : {prefs_offset::paper_library, prefs_offset::brush_library, prefs_offset::path_library,
                    prefs_offset::image_portfolio, prefs_offset::color_set})
        r.bytes[off + prefs_offset::library_name_size - 1] = 0;
}

// The window layer's options, the core library's processor flags and the tile library's settings.
void apply_general_prefs() {
    // Bit 0x20 of the platform bits decides flag 0x1000 alone; 0x14 is passed in both cases.
    // apply_preferences sets the same flag when the dialog changes the bit, so the two must agree.
    bool layer_bit = general_prefs.u16(prefs_offset::platform_bits) & 0x20;
    set_platform_flags(0, 0, 0x1054, layer_bit ? 0x1014 : 0x14);
    TWIN_QXGlobals::gbExtendedMMX = g_app.second_processor_flag;
    TWIN_QXGlobals::gbMMX = g_app.mmx_flag;
    IRIP& rip = RIP_instance();
    rip.SetSystemPreferences(general_prefs.scratch_folder().c_str(), g_app.mmx_flag != 0);
    rip.SetPhysicalMemoryUsage(general_prefs.i32(prefs_offset::memory_percent));
    Str255 temp_name;
    get_indexed_pstring(temp_name, 3, 17);
    rip.SetTempFileName(temp_name);
}

// The 'SHPF' record in its stored order and back.
void put_shape_prefs(uint8_t* p, const shape_tool_prefs_record& r) {
    // Clearing first gives the bytes that no field covers (20 to 23, 54 and 55, and those after
    // 60) a fixed value, so equal preferences give equal records.
    std::memset(p, 0, kShapeToolPrefsSize);
    const struct {
        int off;
        uint32_t value;
    } fields32[] = {{0, r.curve_flags},
                    {4, r.flags},
                    {8, r.outline_color},
                    {12, r.anchor_color},
                    {16, r.handle_color},
                    {24, r.fill_color},
                    {28, r.stroke_color},
                    // The opacities keep their low 16 bits; a fresh record's opaque word is all ones.
                    {32, uint32_t(int32_t(r.fill_opacity))},
                    {36, uint32_t(int32_t(r.stroke_opacity))},
                    {40, uint32_t(r.miter_limit)},
                    {44, uint32_t(r.stroke_width)},
                    {56, uint32_t(r.stroke_code_value)}};
    for (auto f : fields32)
        put32(p + f.off, f.value);
    put16(p + 48, r.flatness);
    // The one cap and join byte is split over two 16-bit fields: 0x21 stores 1 at offset 50 and 2
    // at offset 52. get_shape_prefs joins them again.
    put16(p + 50, uint16_t(r.cap_join & 0xF));
    put16(p + 52, uint16_t(r.cap_join >> 4));
    p[60] = r.stroke_code_byte;
}

void get_shape_prefs(const uint8_t* p, shape_tool_prefs_record* r) {
    uint32_t flags = get32(p + 4);
    // Bits 20 to 25 and bits 26 to 31 each hold a number that must be below 26. A stored 30 is set
    // to 0 without touching the other flags.
    if (((flags >> 20) & 0x3F) >= 26) flags &= ~(0x3Fu << 20);
    if (((flags >> 26) & 0x3F) >= 26) flags &= ~(0x3Fu << 26);
    // At least one of bits 1 and 2 must be set; with both clear, bit 1 is chosen.
    if (!(flags & 0x6)) flags |= 0x2;
    r->curve_flags = get32(p);
    r->flags = flags;
    r->outline_color = get32(p + 8);
    r->anchor_color = get32(p + 12);
    r->handle_color = get32(p + 16);
    r->fill_color = get32(p + 24);
    r->stroke_color = get32(p + 28);
    r->fill_opacity = int16_t(get32(p + 32));
    r->stroke_opacity = int16_t(get32(p + 36));
    r->miter_limit = int32_t(get32(p + 40));
    r->stroke_width = int32_t(get32(p + 44));
    // A stored flatness of 0 reads as 1.
    r->flatness = get16(p + 48) == 0 ? 1 : get16(p + 48);
    // Each half of the cap and join byte keeps 4 bits.
    r->cap_join = uint8_t(((get16(p + 52) & 0xF) << 4) | (get16(p + 50) & 0xF));
    r->stroke_code_value = int32_t(get32(p + 56));
    r->stroke_code_byte = p[60];
}

// Puts a fresh block of `size` bytes in place of the resource type/id of the current file (deleting one of
// another size); the handle, or null when no block could be had or added.
Handle replace_resource(ResType type, int16_t id, int32_t size, ConstStringPtr name) {
    // A resource already of the right size comes back with its old bytes still in it, so a caller
    // must overwrite the whole block. The lookup covers the current file only.
    Handle h = get_current_file_resource(type, id);
    if (h && get_handle_size(h) == size) return h;
    if (h) delete_resource(h);
    h = NewHandleClear(size);
    if (!h) return nullptr;
    AddResource(h, type, id, name);
    if (get_resource_error() != noErr) {
        // A block that was not added still belongs to this function and is freed here. Once added
        // it belongs to the file, and the caller releases or detaches it.
        free_handle(h);
        return nullptr;
    }
    return h;
}

// The 'SHPF' record written whole in place of the stored one.
void write_shape_prefs(int16_t prefs_ref, const shape_tool_prefs_record& record) {
    PrefsFileScope scope(prefs_ref);
    if (!scope.open()) return;
    Handle h = replace_resource(kSHPF, 1, kShapeToolPrefsSize, kEmptyName);
    if (!h) return;
    // The block is filled while the handle is still held; after release_resource it must not be
    // touched. Updating the file comes before flushing the volume, so that the flush has the new
    // bytes to carry to disk.
    put_shape_prefs(reinterpret_cast<uint8_t*>(*h), record);
    mark_resource_changed(h);
    write_resource(h);
    release_resource(h);
    update_resource_file(prefs_ref);
    flush_prefs_volume(prefs_ref);
}

} // namespace

void set_general_prefs_defaults() {
    general_prefs_record& r = general_prefs;
    // The five library names are the default items: paper library 7, brush library 16, path library 3,
    // image portfolio 9, colour set 14.
    std::memset(r.bytes, 0, sizeof r.bytes);
    // These values must stay inside the limits of stored_prefs_usable: load_general_prefs writes
    // them to the file, and the next load puts them through that check.
    r.set_u8(prefs_offset::version, 9);
    r.set_u8(prefs_offset::options, kPrefsCloneSourceTracking);
    r.set_u16(prefs_offset::brush_cursor, 0);
    r.set_library_name(prefs_offset::paper_library, support_item_name(7));
    r.set_u16(prefs_offset::platform_bits, 4);
    r.set_u8(prefs_offset::modifier_tool_cursors, 1);
    std::string folder;
    // A failed call may leave anything in the text, so it is cleared and the scratch folder is
    // stored empty.
    if (folder_id_to_path(0, 0, folder) != noErr) folder.clear();
    r.set_scratch_folder(folder);
    r.set_library_name(prefs_offset::brush_library, support_item_name(16));
    r.set_library_name(prefs_offset::path_library, support_item_name(3));
    r.set_library_name(prefs_offset::image_portfolio, support_item_name(9));
    r.set_library_name(prefs_offset::color_set, support_item_name(14));
    // A 16.16 fixed-point factor: 0x14000 / 0x10000 = 1.25, which the General page shows as 25
    // percent.
    r.set_i32(prefs_offset::magnifier_step, 0x14000);
    r.set_u16(prefs_offset::measuring_unit, 1);
    r.set_u16(prefs_offset::session_age_limit, 1);
    r.set_u8(prefs_offset::palette_tooltips, 1);
    r.set_u8(prefs_offset::build_dabs_at_once, 1);
    r.set_f32(prefs_offset::brush_size_step, 1.0f);
    r.set_u8(prefs_offset::brush_ghost, 1);
    // Binary 0111: the General page shows its first three effect boxes checked and the fourth
    // clear.
    r.set_u8(prefs_offset::effect_options, 7);
    r.set_u32(prefs_offset::primary_color, 0x354F97);
    r.set_u32(prefs_offset::secondary_color, 0xFFFFFF);
    r.set_i32(prefs_offset::memory_percent, 80);
    r.set_u16(prefs_offset::cursor_family, 1);
    r.set_u8(prefs_offset::show_welcome, 1);
    r.set_u8(prefs_offset::welcome_glory, 1);
    r.set_u16(prefs_offset::artists_page, 5);
    r.set_f32(prefs_offset::overlay_opacity, 0.5f);
}

void load_general_prefs(int16_t prefs_ref) {
    bool taken = false;
    {
        // This scope ends before write_general_prefs is called below, which opens one of its own.
        PrefsFileScope scope(prefs_ref);
        Handle h = scope.open() ? get_current_file_resource(kPTRP, 2) : nullptr;
        if (h && get_handle_size(h) == general_prefs_size) {
            general_prefs_record stored;
            // The record is checked in a local copy, so general_prefs is not touched by a record
            // that is then refused.
            std::memcpy(stored.bytes, *h, general_prefs_size);
            if (stored_prefs_usable(stored)) {
                clamp_names(stored);
                general_prefs = stored;
                // These three settings do not carry over from the file; each load starts them at
                // the same values the defaults use.
                general_prefs.set_u8(prefs_offset::preserve_transparency, 0);
                general_prefs.set_u16(prefs_offset::session_age_limit, 1);
                general_prefs.set_u8(prefs_offset::build_dabs_at_once, 1);
                // A brush cursor past the nine there are is held to the first, and the rest of the record
                // kept: the value indexes the cursor table wherever it is read.
                if (general_prefs.u16(prefs_offset::brush_cursor) > kLastBrushCursor)
                    general_prefs.set_u16(prefs_offset::brush_cursor, 0);
                taken = true;
            }
        }
        // taken can be true only when h was found, so the release needs no null test. A refused
        // record is deleted, and with no record at all only the defaults are set.
        if (taken) {
            release_resource(h);
        } else {
            if (h) delete_resource(h);
            set_general_prefs_defaults();
        }
    }
    // Without an open preferences file this writes nothing, yet the defaults in memory are still
    // applied below.
    if (!taken) write_general_prefs(prefs_ref);
    apply_general_prefs();
}

void write_general_prefs(int16_t prefs_ref) {
    PrefsFileScope scope(prefs_ref);
    if (!scope.open()) return;
    Handle h = replace_resource(kPTRP, 2, general_prefs_size, kEmptyName);
    if (!h) return;
    // The size was settled by replace_resource, so the copy covers the block exactly.
    std::memcpy(*h, general_prefs.bytes, general_prefs_size);
    mark_resource_changed(h);
    update_resource_file(prefs_ref);
    flush_prefs_volume(prefs_ref);
    release_resource(h);
}

int16_t load_undo_depth(int16_t prefs_ref) {
    PrefsFileScope scope(prefs_ref);
    if (!scope.open()) return kMaxUndoDepth;
    Handle h = get_current_file_resource(kUNPR, 0);
    if (!h) return kMaxUndoDepth;
    int16_t depth = kMaxUndoDepth;
    // Only a one-byte record is read. A byte of 3 gives 3, 9 gives 5, and 0xFF, which is -1 when
    // signed, leaves the 5 set above.
    if (get_handle_size(h) == 1) {
        int8_t stored = int8_t((*h)[0]);
        // A negative depth is damage; a depth above the limit is taken as the limit.
        if (stored >= 0) depth = stored > kMaxUndoDepth ? kMaxUndoDepth : stored;
    }
    release_resource(h);
    return depth;
}

void load_network_prefs(int16_t prefs_ref) {
    PrefsFileScope scope(prefs_ref);
    if (!scope.open()) return;
    // With no open file or no record, network_setup_values keeps what it held before the call.
    Handle h = get_current_file_resource(kNETP, 0);
    if (!h) return;
    (void)read_network_settings(reinterpret_cast<const uint8_t*>(*h), size_t(get_handle_size(h)),
                                &network_setup_values);
    release_resource(h);
}

namespace {

// Opens no scope itself and works on whatever file is current, so it must be called while the
// caller's PrefsFileScope is open.
void save_network_prefs() {
    // The first byte is the length, 0x13 = 19 characters. A hex escape takes in every hex digit
    // after it, so a name starting with a digit or with A to F would need the literal split.
    static const uint8_t kName[] = "\x13Network Preferences";
    const std::string bytes = network_settings_bytes(network_setup_values);
    Handle h = replace_resource(kNETP, 0, int32_t(bytes.size()), kName);
    if (!h) return;
    std::memcpy(*h, bytes.data(), bytes.size());
    mark_resource_changed(h);
    write_resource(h);
    // Detaching parts the block from the resource file; only then may it be freed as an ordinary
    // handle.
    detach_resource(h);
    free_handle(h);
}

} // namespace

void save_prefs_at_quit(int16_t prefs_ref) {
    {
        // The smaller records are written inside this scope. The general record follows after it,
        // and its update and flush of the file therefore come after the others are in place.
        PrefsFileScope scope(prefs_ref);
        if (!scope.open()) return;
        SavedSFState::Instance().Save();
        static const uint8_t kUndoName[] = "\x0EUndo Max Level";
        Handle h = replace_resource(kUNPR, 0, 1, kUndoName);
        if (!h) return;
        // The live depth is held to 0 to 5 before storing: -2 becomes 0 and 8 becomes 5, values
        // that load_undo_depth accepts unchanged.
        int16_t depth = g_app.undo_depth;
        (*h)[0] = char(depth < 0 ? 0 : depth > kMaxUndoDepth ? kMaxUndoDepth : depth);
        mark_resource_changed(h);
        write_resource(h);
        detach_resource(h);
        free_handle(h);
        save_network_prefs();
    }
    write_general_prefs(prefs_ref);
}

void load_shape_prefs(int16_t prefs_ref) {
    {
        PrefsFileScope scope(prefs_ref);
        if (!scope.open()) return;
        Handle h = get_current_file_resource(kSHPF, 1);
        // Size is the only ground for refusing the record; bad flags and a zero flatness are put
        // right inside get_shape_prefs.
        if (h && get_handle_size(h) == kShapeToolPrefsSize) {
            get_shape_prefs(reinterpret_cast<const uint8_t*>(*h), &shape_tool_prefs);
            release_resource(h);
            take_shape_defaults();
            return;
        }
    }
    // A missing or wrong-sized record is replaced by a fresh one; new shapes take the record held, so that a
    // first run draws as the runs after it.
    write_shape_prefs(prefs_ref, shape_tool_prefs_record{});
    take_shape_defaults();
}

void save_shape_tool_prefs(int16_t prefs_ref) {
    write_shape_prefs(prefs_ref, shape_tool_prefs);
}

void load_psts_settings(int16_t prefs_ref, psts_settings* settings) {
    *settings = psts_settings();
    // The defaults are already in place, so each early return below leaves usable settings.
    PrefsFileScope scope(prefs_ref);
    if (!scope.open()) return;
    // Looked up by position because save_psts_settings stores the record under any free id.
    Handle h = get_current_file_indexed_resource(kPSTS, 1);
    if (!h) return;
    if (get_handle_size(h) == psts_settings_size) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(*h);
        // Five 16-bit values fill bytes 0 to 9, bytes 10 and 11 are unused, and the colour takes
        // 12 to 15.
        for (int i = 0; i < 5; ++i)
            settings->values[i] = get16(p + 2 * i);
        settings->color = get32(p + 12);
    }
    release_resource(h);
}

void save_psts_settings(int16_t prefs_ref, const psts_settings& settings) {
    PrefsFileScope scope(prefs_ref);
    if (!scope.open()) return;
    // The new block is made before the old record goes, so a refused block loses nothing.
    Handle h = NewHandleClear(psts_settings_size);
    if (!h) return;
    uint8_t* p = reinterpret_cast<uint8_t*>(*h);
    for (int i = 0; i < 5; ++i)
        put16(p + 2 * i, settings.values[i]);
    put32(p + 12, settings.color);
    // The old record goes before the new one is added, so the first of its type is the new one
    // when the file held a single record.
    if (Handle old = get_current_file_indexed_resource(kPSTS, 1)) delete_resource(old);
    static const uint8_t kName[] = "\x04PSTS";
    AddResource(h, kPSTS, get_unused_resource_id(kPSTS), kName);
    if (get_resource_error() != noErr) {
        free_handle(h);
        return;
    }
    write_resource(h);
    if (get_resource_error() != noErr) return;
    detach_resource(h);
    free_handle(h);
}

int32_t read_picture_show_index(int16_t prefs_ref, int32_t count) {
    PrefsFileScope scope(prefs_ref);
    if (!scope.open()) return 0;
    Handle h = get_current_file_resource(kUDII, 0);
    if (!h) return 0;
    int32_t index = get_handle_size(h) == 4 ? int32_t(get32(reinterpret_cast<const uint8_t*>(*h))) : 0;
    release_resource(h);
    // The count is that of the pictures loaded now, so an index stored with a fuller folder can be
    // too high: 7 with 5 pictures gives 0. A count of 0 also gives 0.
    return index >= 0 && index < count ? index : 0;
}

void store_picture_show_index(int16_t prefs_ref, int32_t index) {
    PrefsFileScope scope(prefs_ref);
    if (!scope.open()) return;
    if (Handle old = get_current_file_resource(kUDII, 0)) delete_resource(old);
    // The block need not be cleared, since put32 fills all four bytes.
    Handle h = NewHandle(4);
    if (!h) return;
    put32(reinterpret_cast<uint8_t*>(*h), uint32_t(index));
    static const uint8_t kName[] = "\x04UDII";
    AddResource(h, kUDII, 0, kName);
    if (get_resource_error() != noErr) {
        free_handle(h);
        return;
    }
    write_resource(h);
    release_resource(h);
}

Handle load_prepared_resource(ResType type, int16_t id) {
    // With loading off, get_resource gives a handle without reading the data, so the size can be
    // learned first. Loading is switched on again before any return, because the setting would
    // otherwise hold for later resource calls too.
    set_resource_load(false);
    Handle h = get_resource(type, id);
    set_resource_load(true);
    if (!h) return nullptr;
    int32_t size = get_resource_size(h);
    // A resource whose data is already in memory needs no room.
    if (get_handle_size(h) == size) return h;
    // A negative size is caught before the cast, which would turn it into an enormous unsigned
    // request.
    if (size < 0 || !RIP_instance().GetTileManager().memory_prep(uint64_t(size))) {
        release_resource(h);
        return nullptr;
    }
    load_resource(h);
    if (get_resource_error() != noErr) {
        release_resource(h);
        return nullptr;
    }
    return h;
}

void report_rip_error(short code, unsigned char* text) {
    // With a null text the parameter texts set earlier stay as they are.
    if (text) set_param_texts(nullptr, nullptr, nullptr, text);
    report_error(code);
}
