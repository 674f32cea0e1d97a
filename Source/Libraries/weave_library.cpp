/*
 * Keeps one open library in g_library and one current weave in g_weave, and turns resource bytes
 * into painted threads. A weave comes in through weave_resource and parse_weave_record to
 * load_weave, which hands its scales to g_material_scales, derives both thread layouts and
 * refreshes the elements. Painting goes from weave_fill_row through weave_pixel to weave_pixel_of,
 * which also draws the icons write_weave stores. Choices in the selector come back through
 * choose_weave. Until open_weave_library succeeds the refnum is -1 and look-ups find nothing.
 * Functions that switch the current resource file put the earlier one back.
 */
#include "Libraries/weave_library.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Base/byte_fields.h"
#include "CommandRegistry/command_groups.h"
#include "CommandRegistry/command_state.h"
#include "Controls/alerts.h"
#include "Controls/alpha_blit.h"
#include "Controls/element_ids.h"
#include "Controls/resource_files.h"
#include "Controls/ui_elements.h"
#include "Libraries/generated_weaves.h"
#include "Libraries/library_kinds.h"
#include "Libraries/material_choices.h"
#include "Libraries/weave_state.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_token.h"

namespace {

constexpr uint16_t kWeaveVersion = 1;
// Bytes before the colours: version 2, fiber type 1, a zero byte 1, four 32-bit scales and
// thicknesses 16, three 16-bit counts 6, together 26.
constexpr int32_t kWeaveHead = 26;
constexpr int16_t kWeaveLibraryNotOpened = 313, kWeaveDamaged = 19;
constexpr int32_t kFillWithWeave = 3; // of "Fill With"
constexpr uint16_t kFiberTypeSlot = 71;

// A ref below 0 means no library is open, and the other fields then tell nothing. The name is a
// Pascal string, its length in the first byte.
struct weave_library_state {
    int16_t ref = -1;
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 name{};
};
weave_library_state g_library;

// The other fields count only while present is true. The layouts h and v are derived from the
// record's scales and thicknesses, so a change to those must be followed by a new layout or the
// painting keeps the old one.
struct weave_choice {
    bool present = false;
    weave_record weave;
    Str255 name{};
    weave_thread_layout h, v;
    bool editable = false;
};
weave_choice g_weave;
CLibraryItemSelector* g_weave_selector = nullptr;

// Both layouts must have a period above 0, since places are divided by it, and the record must
// have at least one warp and one weft thread.
uint32_t weave_pixel_of(const weave_record& w, const weave_thread_layout& across,
                        const weave_thread_layout& down, int32_t x, int32_t y);

// Writes the weave and its icon (its corner as the selector's cell shows it) into the open library under
// the name, replacing a weave of that name and keeping its id; false when the file cannot be written.
bool write_weave(int16_t ref, ConstStringPtr name, const weave_record& weave) {
    constexpr int16_t kIconSide = 30;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(ref);
    // With loading off, the search for an old weave serves only to learn its id, without reading
    // its data. It has to be turned on again before anything needs resource contents.
    set_resource_load(false);
    Handle old = get_current_file_named_resource(kWeaveType, name);
    int16_t id = 0;
    ResType type = 0;
    Str255 old_name{};
    // An existing weave's id is filled in by get_resource_info; a fresh one is taken only when
    // there is no such weave or its info cannot be had. The icon is written under the same id and
    // name.
    if (!old || !get_resource_info(old, &id, &type, old_name)) id = get_unique_resource_id(kWeaveType);
    if (old) release_resource(old);
    set_resource_load(true);
    set_current_resource_file(saved);
    const std::vector<uint8_t> bytes = weave_record_bytes(weave);
    const weave_thread_layout across = weave_layout_of(weave.h_scale, weave.h_thickness),
                              down = weave_layout_of(weave.v_scale, weave.v_thickness);
    const Rect bounds{0, 0, kIconSide, kIconSide};
    // The icon is a pixel block: its bounds first, then 30 rows of 30 four-byte pixels. The pixel
    // at x 2, y 1 starts (1 * 30 + 2) * 4 = 128 bytes after the bounds.
    std::vector<uint8_t> icon(size_t(pixel_block_bytes(bounds)), 0);
    std::memcpy(icon.data(), &bounds, sizeof bounds);
    for (int16_t y = 0; y < kIconSide; ++y)
        for (int16_t x = 0; x < kIconSide; ++x) {
            const uint32_t p = weave_pixel_of(weave, across, down, x, y);
            std::memcpy(icon.data() + sizeof bounds + (size_t(y) * kIconSide + x) * 4, &p, 4);
        }
    if (!write_resource_data(ref, int32_t(bytes.size()), bytes.data(), kWeaveType, id, name, true) ||
        !write_resource_data(ref, int32_t(icon.size()), icon.data(), kWeaveIconType, id, name, true))
        return false;
    // Reached only when both the weave and its icon were written, so a true result covers the
    // pair.
    update_resource_file(ref);
    return true;
}

// The weave's settings and sizes on its elements, its preview redrawn.
void show_current_weave() {
    const weave_record& w = g_weave.weave;
    set_element_value(kElementWeaveFiberType, w.fiber_type, false);
    set_element_value(kElementWeaveHScale, w.h_scale, false);
    set_element_value(kElementWeaveVScale, w.v_scale, false);
    set_element_value(kElementWeaveHThickness, w.h_thickness, false);
    set_element_value(kElementWeaveVThickness, w.v_thickness, false);
    set_element_text(kElementWeaveName, g_weave.name, false);
    set_element_value(kElementWeaveRows, int32_t(w.weft.size()), false);
    set_element_value(kElementWeaveColumns, int32_t(w.warp.size()), false);
    redraw_element(kElementWeavePreview, false);
    redraw_element(kElementCurrentWeave, false);
}

// The weave's scales become the material scales the sliders set.
void take_weave_scales() {
    g_material_scales.weave_h_scale = g_weave.weave.h_scale;
    g_material_scales.weave_v_scale = g_weave.weave.v_scale;
    g_material_scales.weave_h_thickness = g_weave.weave.h_thickness;
    g_material_scales.weave_v_thickness = g_weave.weave.v_thickness;
    g_weave.h = weave_layout_of(g_weave.weave.h_scale, g_weave.weave.h_thickness);
    g_weave.v = weave_layout_of(g_weave.weave.v_scale, g_weave.weave.v_thickness);
}

// A copy of the named resource of the library, or null.
Handle weave_resource(ConstStringPtr name) {
    if (g_library.ref < 0 || !name || name[0] == 0) return nullptr;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(g_library.ref);
    Handle h = get_current_file_named_resource(kWeaveType, name);
    if (h) detach_resource(h);
    set_current_resource_file(saved);
    return h;
}

// The library's weave names in resource order.
std::vector<std::vector<uint8_t>> weave_names() {
    std::vector<std::vector<uint8_t>> names;
    if (g_library.ref < 0) return names;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(g_library.ref);
    set_resource_load(false);
    // Resource indexes run from 1 to the count, not from 0.
    for (int16_t i = 1, n = count_current_file_resources(kWeaveType); i <= n; ++i) {
        Handle h = get_current_file_indexed_resource(kWeaveType, i);
        int16_t id = 0;
        ResType type = 0;
        Str255 name{};
        if (h && get_resource_info(h, &id, &type, name) && name[0] > 0)
            names.emplace_back(name, name + 1 + name[0]);
        if (h) release_resource(h);
    }
    set_resource_load(true);
    set_current_resource_file(saved);
    return names;
}

// The weave's icon as a pixel block, or null.
pixel_handle weave_icon(ConstStringPtr name) {
    if (g_library.ref < 0) return nullptr;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(g_library.ref);
    Handle icon = get_current_file_named_resource(kWeaveIconType, name);
    if (icon) detach_resource(icon);
    set_current_resource_file(saved);
    Rect frame{};
    if (icon && !pixel_block_bounds(icon, &frame)) {
        free_handle(icon);
        icon = nullptr;
    }
    return icon;
}

// A choice of the selector: the weave loaded, the fill taking it when a weave was current before; a
// weave just chosen has nothing of its own to save.
bool choose_weave(ConstStringPtr name) {
    // Read before load_weave, which sets present itself; afterwards the first choice could no
    // longer be told from a later one. Only a later one switches the fill to the weave.
    const bool had_weave = g_weave.present;
    if (!load_weave(name)) return false;
    if (had_weave) {
        set_element_value(kElementFillWith, kFillWithWeave, false);
        redraw_element(kElementFillPreview, false);
    }
    weave_made = 0;
    set_command_enabled(command_group_weave_made, 0);
    return true;
}

} // namespace

// Everything is built in a local record and moved out at the end, so a failure leaves the caller's
// weave untouched. The scales and thicknesses are read as signed numbers, so a value with its top
// bit set is negative and refused.
bool parse_weave_record(const uint8_t* bytes, int32_t size, weave_record* weave) {
    if (!bytes || size < kWeaveHead || be_get16(bytes) != kWeaveVersion) return false;
    weave_record w;
    w.fiber_type = bytes[2];
    w.h_scale = int32_t(be_get32(bytes + 4));
    w.v_scale = int32_t(be_get32(bytes + 8));
    w.h_thickness = int32_t(be_get32(bytes + 12));
    w.v_thickness = int32_t(be_get32(bytes + 16));
    const int32_t colors = be_get16(bytes + 20), columns = be_get16(bytes + 22), rows = be_get16(bytes + 24);
    if (w.fiber_type < 1 || w.fiber_type > kWeaveMostFiberType || w.h_scale <= 0 || w.v_scale <= 0 ||
        w.h_thickness <= 0 || w.v_thickness <= 0 || colors < 1 || colors > kWeaveMostColors || columns < 1 ||
        columns > kWeaveMostThreads || rows < 1 || rows > kWeaveMostThreads)
        return false;
    // Every count is checked first, so the sum is far within 32 bits.
    const int64_t whole =
        int64_t(kWeaveHead) + int64_t(colors) * 4 + columns + rows + int64_t(columns) * rows;
    // The size must match exactly, with no bytes to spare. Two colours, 4 columns and 4 rows need
    // 26 + 8 + 4 + 4 + 16 = 58 bytes.
    if (whole != size) return false;
    const uint8_t* p = bytes + kWeaveHead;
    for (int32_t i = 0; i < colors; ++i, p += 4)
        w.colors.push_back(be_get32(p) & 0x00FFFFFFu);
    w.warp.assign(p, p + columns);
    p += columns;
    w.weft.assign(p, p + rows);
    p += rows;
    w.draft.assign(p, p + size_t(columns) * size_t(rows));
    // Painting indexes the colours without a check of its own, so an index equal to or above the
    // count has to be refused here.
    auto past = [&](uint8_t index) { return index >= colors; };
    if (std::any_of(w.warp.begin(), w.warp.end(), past) || std::any_of(w.weft.begin(), w.weft.end(), past) ||
        std::any_of(w.draft.begin(), w.draft.end(), [](uint8_t b) { return b > 1; }))
        return false;
    *weave = std::move(w);
    return true;
}

// The inverse of parse_weave_record. It checks nothing: the record must already be within the
// limits, with a draft of rows times columns bytes. The zero-filled start supplies the unused byte
// at offset 3.
std::vector<uint8_t> weave_record_bytes(const weave_record& w) {
    std::vector<uint8_t> out(size_t(kWeaveHead) + w.colors.size() * 4, 0);
    be_put16(&out[0], kWeaveVersion);
    out[2] = w.fiber_type;
    be_put32(&out[4], uint32_t(w.h_scale));
    be_put32(&out[8], uint32_t(w.v_scale));
    be_put32(&out[12], uint32_t(w.h_thickness));
    be_put32(&out[16], uint32_t(w.v_thickness));
    be_put16(&out[20], uint16_t(w.colors.size()));
    be_put16(&out[22], uint16_t(w.warp.size()));
    be_put16(&out[24], uint16_t(w.weft.size()));
    for (size_t i = 0; i < w.colors.size(); ++i)
        be_put32(&out[kWeaveHead + i * 4], w.colors[i] & 0x00FFFFFFu);
    out.insert(out.end(), w.warp.begin(), w.warp.end());
    out.insert(out.end(), w.weft.begin(), w.weft.end());
    out.insert(out.end(), w.draft.begin(), w.draft.end());
    return out;
}

// Adding 0x8000 before the shift rounds to the nearest whole number. A scale of 2.5 (0x28000)
// gives period 3; with thickness 0.75 (0xC000) the width is 2.25, rounded to 2, and the gap 1. The
// width is taken from the rounded period, not from the scale, and the products are 64-bit so that
// large scales do not overflow.
weave_thread_layout weave_layout_of(int32_t scale, int32_t thickness) {
    weave_thread_layout l;
    l.period = std::max<int32_t>(1, int32_t((int64_t(scale) + 0x8000) >> 16));
    const int64_t width = (int64_t(l.period) * thickness + 0x8000) >> 16;
    l.width = int32_t(std::clamp<int64_t>(width, 1, l.period));
    l.gap = l.period - l.width;
    return l;
}

int16_t weave_library_refnum() {
    return g_library.ref;
}
int16_t weave_library_volume() {
    return g_library.volume;
}
int32_t weave_library_folder() {
    return g_library.folder;
}
ConstStringPtr weave_library_name() {
    return g_library.name;
}

bool open_weave_library(ConstStringPtr name, int16_t volume, int32_t folder) {
    int16_t ref = -1;
    if (name && name[0] > 0 && is_single_component_name(name)) {
        const int16_t current = get_current_resource_file();
        ref = open_resource_file(volume, folder, name, fsRdWrPerm);
        // A library that cannot be opened for writing is tried read-only: its weaves can still be
        // chosen, though storing into it fails.
        if (ref < 0) ref = open_resource_file(volume, folder, name, fsRdPerm);
        set_current_resource_file(current);
    }
    // Checked before the old library is closed, so a failed opening leaves that library and the
    // current weave as they were.
    if (ref < 0) {
        report_error(kWeaveLibraryNotOpened);
        return false;
    }
    // Opening the file that is already open may give the same refnum; closing it then would close
    // the library just opened.
    if (g_library.ref >= 0 && g_library.ref != ref) close_resource_file(g_library.ref);
    g_library.ref = ref;
    g_library.volume = volume;
    g_library.folder = folder;
    std::memcpy(g_library.name, name, size_t(name[0]) + 1);
    // The current weave stays when the new library holds one of its name; else the first is loaded.
    Handle same = g_weave.present ? weave_resource(g_weave.name) : nullptr;
    // Only the name is compared. A weave that is kept stays as it is in memory and is not read
    // again from the new library.
    const bool kept = same != nullptr;
    free_handle(same);
    if (!kept) {
        g_weave.present = false;
        g_weave.name[0] = 0;
        const std::vector<std::vector<uint8_t>> names = weave_names();
        if (!names.empty()) (void)load_weave(names.front().data());
    }
    reload_weave_selector();
    return true;
}

// The record is parsed completely before g_weave changes, and the layouts are derived before the
// elements are redrawn from them. Loading also ends editing: the new weave starts as not editable.
bool load_weave(ConstStringPtr name) {
    Handle h = weave_resource(name);
    if (!h) return false;
    weave_record w;
    const bool whole = parse_weave_record(reinterpret_cast<const uint8_t*>(*h), get_handle_size(h), &w);
    free_handle(h);
    if (!whole) {
        report_error(kWeaveDamaged);
        return false;
    }
    g_weave.weave = std::move(w);
    g_weave.present = true;
    g_weave.editable = false;
    std::memcpy(g_weave.name, name, size_t(name[0]) + 1);
    take_weave_scales();
    show_current_weave();
    return true;
}

// Resetting both states puts the refnum back to -1, so a second call closes nothing and later
// look-ups return null.
void release_weave_library() {
    g_weave = weave_choice{};
    if (g_library.ref >= 0) close_resource_file(g_library.ref);
    g_library = weave_library_state{};
}

bool weave_library_holds(ConstStringPtr name) {
    Handle h = weave_resource(name);
    free_handle(h);
    return h != nullptr;
}

const weave_record* current_weave() {
    return g_weave.present ? &g_weave.weave : nullptr;
}
ConstStringPtr current_weave_name() {
    return g_weave.name;
}
weave_thread_layout current_weave_h_layout() {
    return g_weave.h;
}
weave_thread_layout current_weave_v_layout() {
    return g_weave.v;
}
bool current_weave_editable() {
    return g_weave.present && g_weave.editable;
}

// The current weave takes the new name only after the file has been written; on failure it keeps
// its old one.
bool store_current_weave(ConstStringPtr name) {
    constexpr int16_t kLongestName = 31;
    if (!g_weave.present || g_library.ref < 0 || !name || name[0] == 0 || name[0] > kLongestName)
        return false;
    if (!write_weave(g_library.ref, name, g_weave.weave)) return false;
    std::memcpy(g_weave.name, name, size_t(name[0]) + 1);
    return true;
}

bool open_weave_library_at_start(ConstStringPtr name, int16_t volume, int32_t folder) {
    FSSpec spec{};
    // A first run has no weave library: it is made, to be filled below.
    if (name && name[0] > 0 && is_single_component_name(name) &&
        FSMakeFSSpec(volume, folder, name, &spec) != noErr &&
        create_resource_file(name, volume, folder, kWeaveLibraryFileType, kLibraryFileCreator) != noErr) {
        report_error(kWeaveLibraryNotOpened);
        return false;
    }
    if (!open_weave_library(name, volume, folder)) return false;
    // An empty library starts with the generated weaves, the first of them current.
    if (weave_names().empty()) {
        for (int32_t i = 0; i < generated_weave_count(); ++i) {
            const generated_weave* g = generated_weave_at(i);
            Str255 weave_name{};
            set_pstring(weave_name, g->name);
            // Writing stops at the first failure, as with a library open read-only. The weaves
            // written before it stay and are used.
            if (!write_weave(g_library.ref, weave_name, g->make())) break;
        }
        const std::vector<std::vector<uint8_t>> names = weave_names();
        if (!names.empty()) (void)load_weave(names.front().data());
        // The selector is loaded again because open_weave_library did so while the library was
        // still empty.
        reload_weave_selector();
    }
    return true;
}

uint32_t weave_pixel(int32_t x, int32_t y) {
    if (!g_weave.present) return 0x00FFFFFFu;
    const weave_record& w = g_weave.weave;
    // A layout not yet derived has period 0, which would make weave_pixel_of divide by zero, so it
    // is worked out from the record instead.
    return weave_pixel_of(w, g_weave.h.period > 0 ? g_weave.h : weave_layout_of(w.h_scale, w.h_thickness),
                          g_weave.v.period > 0 ? g_weave.v : weave_layout_of(w.v_scale, w.v_thickness), x, y);
}

namespace {

uint32_t weave_pixel_of(const weave_record& w, const weave_thread_layout& across,
                        const weave_thread_layout& down, int32_t x, int32_t y) {
    constexpr uint32_t kCloth = 0x00FFFFFFu;
    // Places left of or above the origin repeat the weave as those right of and below it do.
    auto floor_div = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    auto wrap = [&](int64_t a, int64_t b) { return a - floor_div(a, b) * b; };
    const int64_t column = floor_div(x, across.period), row = floor_div(y, down.period);
    const int64_t in_x = wrap(x, across.period), in_y = wrap(y, down.period);
    const bool on_warp = in_x < across.width, on_weft = in_y < down.width;
    if (!on_warp && !on_weft) return kCloth;
    // The column and row wrap at the thread counts, so the weave repeats without end in both
    // directions.
    const size_t c = size_t(wrap(column, int64_t(w.warp.size()))),
                 r = size_t(wrap(row, int64_t(w.weft.size())));
    // The draft is asked only where both threads pass; elsewhere the one present shows. It is
    // stored row by row: with 4 warp threads, row 1 and column 2 are at byte 1 * 4 + 2 = 6.
    const bool warp_on_top = on_warp && (!on_weft || w.draft[r * w.warp.size() + c] != 0);
    const uint32_t colour = w.colors[warp_on_top ? w.warp[c] : w.weft[r]];
    if (w.fiber_type <= 1) return colour;
    // How far from the thread's middle, 0 there to 256 at its edge; rounder fibers darken more there.
    const int32_t width = warp_on_top ? across.width : down.width, at = int32_t(warp_on_top ? in_x : in_y);
    // Doubling the place lets the middle of an even width fall between two pixels. For width 3 the
    // places 0, 1, 2 give 256, 0, 256. A thread one pixel wide has no edge and stays unshaded,
    // which also avoids a division by zero.
    const int32_t off = width > 1 ? std::abs(2 * at - (width - 1)) * 256 / (width - 1) : 0;
    // At the edge of fiber type 4 this is 256 - 256 * 3 / 8 = 160, so a channel of 200 becomes
    // 125. In the middle it is 256 and the colour is unchanged.
    const int32_t keep = 256 - (off * off / 256) * (w.fiber_type - 1) / 8;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= ((colour >> shift & 0xFFu) * uint32_t(keep) / 256) << shift;
    return out;
}

} // namespace

// The row comes first here, while weave_pixel takes the column first. The caller provides room for
// count pixels; a count of 0 or less writes nothing.
void weave_fill_row(int32_t v, int32_t h, int32_t count, uint32_t* pixels) {
    for (int32_t i = 0; i < count; ++i)
        pixels[i] = weave_pixel(h + i, v);
}

void set_current_weave_editable(bool editable) {
    g_weave.editable = g_weave.present && editable;
}

// Wrapping keeps each index below the colour count, as painting needs. With 3 new colours, index 5
// becomes 5 % 3 = 2. The draft holds no colours and stays as it is.
void set_current_weave_colors(const std::vector<uint32_t>& colors) {
    if (!g_weave.present || colors.empty() || colors.size() > size_t(kWeaveMostColors)) return;
    weave_record& w = g_weave.weave;
    w.colors.assign(colors.begin(), colors.end());
    for (uint8_t& c : w.warp)
        c = uint8_t(c % colors.size());
    for (uint8_t& c : w.weft)
        c = uint8_t(c % colors.size());
}

void rebuild_weave_layout(bool horizontal, bool keep_whole_scale) {
    // A reference, so rounding the scale below also changes the material scale itself. A scale of
    // 2.5 kept whole becomes 3 << 16 in g_material_scales and in the current weave.
    int32_t& scale = horizontal ? g_material_scales.weave_h_scale : g_material_scales.weave_v_scale;
    const int32_t thickness =
        horizontal ? g_material_scales.weave_h_thickness : g_material_scales.weave_v_thickness;
    const weave_thread_layout layout = weave_layout_of(scale, thickness);
    if (keep_whole_scale) scale = layout.period << 16;
    (horizontal ? g_weave.h : g_weave.v) = layout;
    // Without a weave the layout is still rebuilt, but there is no record to carry the new scale
    // and thickness.
    if (g_weave.present) {
        (horizontal ? g_weave.weave.h_scale : g_weave.weave.v_scale) = scale;
        (horizontal ? g_weave.weave.h_thickness : g_weave.weave.v_thickness) = thickness;
        set_element_value(kElementWeaveRows, int32_t(g_weave.weave.weft.size()), false);
        set_element_value(kElementWeaveColumns, int32_t(g_weave.weave.warp.size()), false);
    }
    redraw_element(kElementWeavePreview, false);
    redraw_element(kElementCurrentWeave, false);
    redraw_element(kElementFillPreview, false);
}

// The value counts from 0 while the record counts from 1, so 0 to 3 become types 1 to 4. Setting
// the type already in use returns early: nothing is marked as changed, redrawn or recorded. The
// script gets the value as passed in, not the stored type.
void set_weave_fiber_type(uint8_t value) {
    if (!g_weave.present || value >= kWeaveMostFiberType) return;
    const uint8_t type = uint8_t(value + 1);
    if (g_weave.weave.fiber_type == type) return;
    g_weave.weave.fiber_type = type;
    weave_made = 1;
    set_command_enabled(command_group_weave_made, 1);
    show_current_weave();
    redraw_element(kElementFillPreview, false);
    record_short_value(kFiberTypeSlot, int16_t(value));
}

// The selector works through these functions: it asks for names and icons and hands a choice to
// choose_weave, so a weave picked there takes the same path through load_weave.
CLibraryItemSelector* get_weave_selector() {
    return library_item_selector(g_weave_selector, {weave_names, weave_icon, choose_weave, current_weave_name,
                                                    kElementCurrentWeave, library_kind_weave});
}

void delete_weave_selector() {
    delete g_weave_selector;
    g_weave_selector = nullptr;
}

// Does nothing while no selector has been made, so a library can be opened before one exists.
void reload_weave_selector() {
    if (g_weave_selector) g_weave_selector->Reload();
}

bool select_weave_by_name(ConstStringPtr name) {
    CLibraryItemSelector* selector = get_weave_selector();
    return selector && selector->ChooseByName(name);
}

void select_weave_by_index(int16_t index) {
    if (CLibraryItemSelector* selector = get_weave_selector()) selector->ChooseByIndex(index);
}
