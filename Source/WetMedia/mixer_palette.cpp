/*
 * Ties the mixer palette's elements to the mixer pad, to eleven colour swatches and to two support
 * files. The procs table given to register_element_procs sends presses, draws, cursor queries and
 * the brush size slider to the functions below, which work on the globals mixer_swatches,
 * current_mixer_swatch, saved_mixer_tool and mixer_brush_size. The first draw of the pad loads
 * both files. Later edits set mixer_modified, and save_mixer_state writes the files back only when
 * it is set. Brush size changes are also recorded as, and replayed from, a script command.
 */
#include "WetMedia/mixer_palette.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Color/choose_color.h"
#include "Color/color_set_edit.h"
#include "Color/current_colors.h"
#include "Controls/contents_manager.h"
#include "Controls/cursor_manager.h"
#include "Controls/element_ids.h"
#include "Controls/element_roles.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_file_replacement.h"
#include "Platform/DAR32_14/dar_mouse_tracking.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "WetMedia/mixer_file.h"
#include "WetMedia/mixer_pad.h"
#include "WetMedia/mixer_pickup.h"

namespace {

// The same eleven colours as the starting values of mixer_swatches; reset_mixer_swatches copies
// them back, so a change to one list needs the same change in the other.
constexpr uint32_t kStartSwatches[kMixerSwatches] = {0xE01D2D, 0xF1A710, 0xFAF003, 0x8ECB2E,
                                                     0x039940, 0x59B3D0, 0x354F97, 0x3C0A4F,
                                                     0x070707, 0xB7B7B7, 0xFFFFFF};
// Identifies the brush size command both in kMixerCommands and in record_long_value, so a recorded
// size comes back through execute_brush_size.
constexpr int16_t kMixerBrushSizeSlot = 165;
constexpr int16_t kMixerSwatchFileSlot = 13;
constexpr OSType kSwatchFileType = four_cc("MSWT");
// Swatch files are a dozen short lines; anything far larger is not one.
constexpr size_t kSwatchFileLimit = 64 * 1024;

// The top bit of GetAsyncKeyState means the key is down at this moment; the other bits are masked
// off.
bool key_down(int key) {
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

// Relies on the eleven swatch ids being consecutive, as do select_mixer_swatch and
// set_mixer_swatch, which add an index to the first id.
void redraw_swatches() {
    for (int16_t id = kElementComputeMixerSwatch1; id < kElementComputeMixerSwatch11; ++id)
        redraw_element(id, false);
    redraw_element(kElementComputeMixerSwatch11, true);
}

// The swatch index is a template argument, so each swatch has its own plain function to put in
// kMixerSwatchDraws. The swatch is filled first, then the selected one gets a frame painted over
// its edges.
template <int Index> void draw_swatch(GrafPtr target, const Rect* area, int16_t) {
    if (!target || !area) return;
    const uint32_t colour = get_mixer_swatch(Index) & 0xFFFFFF;
    paint_program_rect(target, area, colour);
    if (current_mixer_swatch != Index) return;
    // Flipping the top bit of each channel keeps the frame visible on any colour: 0x070707 gets
    // 0x878787 and 0xFFFFFF gets 0x7F7F7F.
    const uint32_t frame = colour ^ 0x808080;
    const Rect& a = *area;
    // Four strips two pixels thick. The min and max keep them inside a very small area: with top
    // 10 and bottom 11 the upper strip ends at 11, not 12.
    const Rect sides[] = {{a.top, a.left, int16_t(std::min<int>(a.top + 2, a.bottom)), a.right},
                          {int16_t(std::max<int>(a.bottom - 2, a.top)), a.left, a.bottom, a.right},
                          {a.top, a.left, a.bottom, int16_t(std::min<int>(a.left + 2, a.right))},
                          {a.top, int16_t(std::max<int>(a.right - 2, a.left)), a.bottom, a.right}};
    for (const Rect& r : sides)
        paint_program_rect(target, &r, frame);
}

void paint_mixer_pad(palette_obj* element) {
    (void)mixer_element_draw(element);
}

// The binders' cursor: -1, the normal cursor, while the mixer has no tool.
int16_t mixer_shadow_cursor() {
    // This query does more than pick a cursor: mixer_hover_tool also switches the tool to match
    // the keys held down.
    const int16_t cursor = mixer_hover_tool();
    return cursor ? cursor : -1;
}

// A press on a swatch control, which its element name tells apart from the others.
bool mixer_swatch_click(palette_obj* control, event_record* event) {
    char name[64];
    element_widget_name(control, name);
    mixer_swatch_click_named(name, event ? event->modifiers : 0);
    return true;
}

const element_binding<program_rect_draw_fn> kMixerSwatchDraws[] = {
    {228, draw_swatch<0>}, {229, draw_swatch<1>}, {230, draw_swatch<2>}, {231, draw_swatch<3>},
    {232, draw_swatch<4>}, {233, draw_swatch<5>}, {234, draw_swatch<6>}, {235, draw_swatch<7>},
    {236, draw_swatch<8>}, {237, draw_swatch<9>}, {238, draw_swatch<10>}};
const element_binding<masked_picture_click_fn> kMixerPadClicks[] = {{225, mixer_element_click}};
const element_binding<masked_picture_paint_fn> kMixerPadPaints[] = {{225, paint_mixer_pad}};
const element_binding<element_cursor_fn> kMixerCursors[] = {{227, mixer_shadow_cursor}};
const element_binding<program_rect_click_fn> kMixerSwatchClicks[] = {{202, mixer_swatch_click}};
const element_binding<tool_double_click_fn> kMixerToolDoubleClicks[] = {{1, mixer_tool_double_click}};

// The brush size slider shows the mixer's own setting.
int32_t* mixer_slider_value_for(const unsigned char* command) {
    // The command is a Pascal string: its first byte must be 20, the length of the name, and the
    // 20 bytes after it must match. The result is the address of the live setting, or null for any
    // other command.
    static const char kName[] = "Set Mixer Brush Size";
    if (!command || command[0] != sizeof kName - 1 || std::memcmp(command + 1, kName, command[0]) != 0)
        return nullptr;
    return &mixer_brush_size;
}

const element_procs kMixerProcs{.program_rect_draws = kMixerSwatchDraws,
                                .masked_clicks = kMixerPadClicks,
                                .masked_paints = kMixerPadPaints,
                                .cursors = kMixerCursors,
                                .program_rect_clicks = kMixerSwatchClicks,
                                .tool_double_clicks = kMixerToolDoubleClicks,
                                .slider_setting = mixer_slider_value_for};

// The swatch file and the pad file of the support folder, each handed to its reader or writer.
template <typename Swatches, typename Pad> void with_default_files(Swatches swatches, Pad pad) {
    // Both files share one folder, and the name buffer is filled anew for each. Results are
    // dropped: when loading, a swatch file that cannot be read leaves the present swatches in
    // place.
    int16_t volume = 0;
    int32_t folder = 0;
    mixer_support_folder(&volume, &folder);
    unsigned char name[64]{};
    mixer_default_name(name, 74);
    (void)swatches(name, volume, folder);
    mixer_default_name(name, 73);
    (void)pad(name, volume, folder);
}

bool read_brush_size(const script_call& call, int32_t* value) {
    return call.session && session_get_bytes(call.session, value, 4, script_data_fixed) == session_read_ok;
}
bool compile_brush_size(const script_call& call) {
    return compile_long_value(call.session, call.cursor(), kMixerBrushSizeSlot, value_unit_percent);
}
bool print_brush_size(const script_call& call) {
    int32_t value = 0;
    if (!read_brush_size(call, &value)) return false;
    print_fixed_value_line("mixer_brush_size_slider", value, value_unit_percent);
    return true;
}
// The value is read before anything is changed, so a call without a readable value leaves the
// brush size alone and records nothing.
bool execute_brush_size(const script_call& call) {
    int32_t value = 0;
    if (!read_brush_size(call, &value)) return false;
    mixer_brush_size = value;
    apply_mixer_brush_size();
    set_element_value(kElementMixerBrushSize, value, false);
    record_long_value(kMixerBrushSizeSlot, value);
    return true;
}
bool describe_brush_size(const script_call& call) {
    if (!call.session) return false;
    describe_long_range_param(27, session_get_position(call.session), 0, 0x10000, 0, 0);
    int32_t value = 0;
    return read_brush_size(call, &value);
}

constexpr script_command kMixerCommands[] = {
    {.number = kMixerBrushSizeSlot,
     .kind = script_key_long_slot,
     .names = {"mixer_brush_size_slider"},
     .compile = compile_brush_size,
     .print = print_brush_size,
     .execute = execute_brush_size,
     .describe = describe_brush_size},
};

} // namespace

uint32_t mixer_swatches[kMixerSwatches] = {0xE01D2D, 0xF1A710, 0xFAF003, 0x8ECB2E, 0x039940, 0x59B3D0,
                                           0x354F97, 0x3C0A4F, 0x070707, 0xB7B7B7, 0xFFFFFF};
// -1 while no swatch is selected; no swatch is then framed.
int32_t current_mixer_swatch = -1;
// The tool to go back to when the keys that replaced it for a while are released; -1 when no such
// replacement is in force.
int32_t saved_mixer_tool = -1;
// 16.16 fixed point: 0x180000 / 65536 is a size of 24.
int32_t mixer_brush_size = 0x180000;
uint8_t mixer_modified = 0;
// Set after the first attempt to load the default files. Until then load_mixer_swatches neither
// marks the mixer modified nor redraws the swatches.
uint8_t mixer_files_loaded = 0;

std::span<const script_command_handler> mixer_script_handlers() {
    return script_command_handlers<kMixerCommands>::list();
}

void register_mixer_element_procs() {
    register_element_procs(kMixerProcs);
}

// Gives zero for both when there is no contents manager, so callers need not set them first.
void mixer_support_folder(int16_t* volume, int32_t* folder) {
    *volume = 0;
    *folder = 0;
    if (ContentsManager* contents = ContentsManager::Instance()) {
        *volume = contents->GetFolderVolume(2);
        *folder = contents->GetFolderDirID(2);
    }
}

// Handles a press on the pad: with the space bar down it zooms or pans, otherwise it goes to the
// current tool. True means the press was handled; for a tool that requires mixer_ok.
bool mixer_element_click(palette_obj* element, event_record* event) {
    if (!element || !event) return false;
    saved_port keep;
    layer_window* window = element_widget_window(element);
    // The port must be the element's window before global_to_local, which converts for the current
    // port. Taking off the element's corner then gives element coordinates: a local point of h
    // 130, v 90 in an element at left 100, top 50 becomes h 30, v 40.
    if (window) set_port(window);
    const Rect b = element_widget_bounds(element);
    Point at = event->where;
    if (window) global_to_local(&at);
    const int32_t h = at.h - b.left, v = at.v - b.top;
    mixer_modified = 1;
    if (key_down(VK_SPACE)) {
        // With space down, modifier bit 0x100 zooms in, 0x100 with 0x800 zooms out, and without
        // 0x100 the press pans. Cursors 208 and 209 are the ones mixer_hover_tool shows for
        // zooming.
        if (event->modifiers & 0x100) {
            if (event->modifiers & 0x800) {
                set_cursor_by_id(209, true);
                mixer_zoom_out();
            } else {
                set_cursor_by_id(208, true);
                mixer_zoom_in();
            }
        } else {
            set_cursor_by_id(205, true);
            mixer_pan_drag(element, h, v);
        }
        return true;
    }
    // Tracking is on only while the tool runs; a return added between the two calls would leave it
    // on.
    set_mouse_tracking(1);
    const int16_t e = mixer_pad_click(element, h, v, event->modifiers);
    set_mouse_tracking(0);
    return e == mixer_ok;
}

bool mixer_element_draw(palette_obj* element) {
    // The flag is set after the loads and whatever their outcome. Set earlier, it would make the
    // swatch load mark the mixer modified and redraw swatches from inside this draw; left clear on
    // failure, it would repeat the load at every draw.
    if (!mixer_files_loaded) {
        with_default_files(load_mixer_swatches, read_mixer_file);
        mixer_files_loaded = 1;
    }
    return refresh_mixer_element(element) == mixer_ok;
}

// Picks the tool from the keys held now and returns its cursor. With oil current, holding Alt
// saves oil and sets the dropper; once Alt is up, the wanted tool is the saved oil again, so it is
// set back and saved_mixer_tool returns to -1. Space takes precedence over the other choices, and
// Ctrl's swap of oil and smear over Alt.
int16_t mixer_hover_tool() {
    const int32_t cur = get_mixer_tool_kind();
    int32_t want = saved_mixer_tool;
    int16_t cursor = 0;
    const bool ctrl = key_down(VK_CONTROL), alt = key_down(VK_MENU);
    if (alt) want = mixer_tool_dropper;
    if (ctrl) {
        // The swap starts from the saved tool, not the current one. After oil has become smear,
        // the next call still sees oil and still wants smear; judged by the current tool it would
        // flip back and forth at each call.
        const int32_t t = saved_mixer_tool == -1 ? cur : saved_mixer_tool;
        if (t == mixer_tool_oil) want = mixer_tool_smear;
        if (t == mixer_tool_smear) want = mixer_tool_oil;
    }
    if (key_down(VK_SPACE)) {
        want = mixer_tool_pan;
        if (ctrl) {
            want = mixer_tool_zoom;
            cursor = alt ? 209 : 208;
        }
    }
    // -1 here means that no key asks for a tool and none is waiting to be restored. The first
    // replacement saves the tool; moving on to another keeps the one saved first.
    if (want != cur && want != -1) {
        if (saved_mixer_tool == -1) saved_mixer_tool = cur;
        set_mixer_tool(int16_t(want));
        if (want == saved_mixer_tool) saved_mixer_tool = -1;
    }
    return cursor ? cursor : mixer_tool_cursor();
}

void mixer_tool_double_click(int16_t index) {
    if (index == mixer_tool_zoom) mixer_actual_size();
}

// The tools take the size as a float in whole units, so the fixed-point setting is divided by
// 65536.
void apply_mixer_brush_size() {
    set_mixer_tools_brush_size(float(mixer_brush_size) / 65536.0f);
    set_element_value(kElementMixerBrushSize, mixer_brush_size, true);
}

void set_mixer_brush_size(int32_t value) {
    mixer_brush_size = value;
    apply_mixer_brush_size();
    set_element_value(kElementMixerBrushSize, value, false);
}

// Takes no value because the slider shares mixer_brush_size through mixer_slider_value_for; this
// passes the present size to the tools and records it for scripts.
void record_mixer_brush_size() {
    apply_mixer_brush_size();
    record_long_value(kMixerBrushSizeSlot, mixer_brush_size);
    set_element_value(kElementMixerBrushSize, mixer_brush_size, false);
}

// Returns the previous selection, which may be -1. An index outside 0..10 changes nothing and
// returns the present one; the unsigned cast lets one test catch negatives too.
int32_t select_mixer_swatch(int32_t index) {
    if (uint32_t(index) > 10) return current_mixer_swatch;
    const int32_t previous = current_mixer_swatch;
    // Must change before the redraws, since draw_swatch compares with it: the old swatch then
    // loses its frame and the new one gains it.
    current_mixer_swatch = index;
    if (previous >= 0 && previous <= 10)
        redraw_element(int16_t(kElementComputeMixerSwatch1 + previous), false);
    redraw_element(int16_t(kElementComputeMixerSwatch1 + index), true);
    return previous;
}

// Drops the top byte and redraws the swatch. Marking the mixer modified is left to the caller.
void set_mixer_swatch(int32_t index, uint32_t colour) {
    if (uint32_t(index) > 10) return;
    mixer_swatches[index] = colour & 0xFFFFFF;
    redraw_element(int16_t(kElementComputeMixerSwatch1 + index), true);
}

// Stores without masking or redrawing, so that a file's swatches can be read in one go and redrawn
// together afterwards.
void store_mixer_swatch(int32_t index, uint32_t colour) {
    if (uint32_t(index) <= 10) mixer_swatches[index] = colour;
}

// An index outside 0..10, including the -1 of no selection, gives 0xFF000000.
uint32_t get_mixer_swatch(int32_t index) {
    return uint32_t(index) <= 10 ? mixer_swatches[index] : 0xFF000000u;
}

void reset_mixer_swatches() {
    std::copy(kStartSwatches, kStartSwatches + kMixerSwatches, mixer_swatches);
    redraw_swatches();
}

// Fills a buffer of columns x rows pixels with no gap between rows. A selected swatch of four
// pixels or fewer in either direction is all frame, as every pixel then lies within two of an
// edge.
void draw_mixer_swatch_pixels(uint32_t* pixels, int32_t columns, int32_t rows, int32_t index) {
    const uint32_t colour = get_mixer_swatch(index);
    const bool framed = index == current_mixer_swatch;
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < columns; ++x) {
            const bool edge = y < 2 || x < 2 || y >= rows - 2 || x >= columns - 2;
            pixels[size_t(y) * size_t(columns) + size_t(x)] = framed && edge ? colour ^ 0x808080 : colour;
        }
}

void mixer_swatch_click_named(const char* text, uint16_t modifiers) {
    if (!text) return;
    // Two-digit numbers come first because "1" is also found in "10" and "11". A name with "10"
    // matches at i = 1 and gives index 9; one with only "1" matches at i = 10 and gives index 0.
    static const char* const kNames[] = {"11", "10", "9", "8", "7", "6", "5", "4", "3", "2", "1"};
    int32_t index = -1;
    for (int i = 0; i < 11 && index < 0; ++i)
        if (std::strstr(text, kNames[i])) index = 10 - i;
    if (index < 0) return;
    select_mixer_swatch(index);
    // Bit 0x100 puts the edited colour into the swatch; a plain press takes the colour from it.
    // Only the first changes what is saved, so only it sets mixer_modified.
    if (modifiers & 0x100) {
        mixer_modified = 1;
        set_mixer_swatch(index, edited_color() & 0xFFFFFF);
    } else {
        set_current_color(mixer_swatches[index] & 0xFFFFFF, false);
        // A colour chosen from a swatch is what the brush loads next, not the paint it picked up before.
        set_pickup_valid(0);
    }
}

void add_swatch_to_color_set() {
    add_color_to_color_set(get_mixer_swatch(current_mixer_swatch));
}

uint8_t choose_mixer_background() {
    unsigned char prompt[64]{};
    get_indexed_pstring63(prompt, 1, 536);
    uint32_t picked = 0;
    const bool ok = choose_color(get_mixer_background(), &picked, prompt);
    mixer_modified = 1;
    if (!ok) return 0;
    // The dialog's colour gets a full top byte: 0x336699 is stored as 0xFF336699.
    set_mixer_background(picked | 0xFF000000u);
    return 1;
}

// Reads lines such as "R: 224, G: 29, B: 45", which gives 0xE01D2D, into the swatches in order.
// Other lines, the "Swatches: 11" heading among them, are skipped without using up a swatch. A
// short file leaves the remaining swatches as they were, and reading stops after eleven.
void read_mixer_swatch_lines(const char* text) {
    int32_t i = 0;
    const char* at = text;
    while (at && *at && i < kMixerSwatches) {
        const char* end = at + std::strcspn(at, "\r\n");
        std::string line(at, end);
        // Skips a whole run of line ends, so CR, LF, CRLF and blank lines all work. It moves on
        // before the tests below, whose continue would otherwise repeat the same line forever.
        at = end + std::strspn(end, "\r\n");
        if (line.empty() || line[0] != 'R') continue;
        int r = 0, g = 0, b = 0;
        if (std::sscanf(line.c_str(), "R: %d, G: %d, B: %d", &r, &g, &b) != 3) continue;
        // A value outside a byte would spill into its neighbour channel.
        r = std::clamp(r, 0, 255);
        g = std::clamp(g, 0, 255);
        b = std::clamp(b, 0, 255);
        store_mixer_swatch(i++, uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
    }
}

// With a name, reads that file or, failing that, the default swatch file in the same folder; with
// a null name, asks the user. The swatches stay untouched unless a file was read.
int16_t load_mixer_swatches(ConstStringPtr name, int16_t volume, int32_t folder) {
    FSSpec spec{};
    std::vector<uint8_t> bytes;
    if (name) {
        FSMakeFSSpec(volume, folder, name, &spec);
        if (!read_whole_mixer_file(spec, kSwatchFileLimit, bytes)) {
            unsigned char fallback[64]{};
            mixer_default_name(fallback, 74);
            FSMakeFSSpec(volume, folder, fallback, &spec);
            if (!read_whole_mixer_file(spec, kSwatchFileLimit, bytes)) return mixer_read_cannot_open;
        }
    } else {
        unsigned char prompt[64]{};
        get_indexed_pstring63(prompt, 400, 199);
        const OSType types[] = {four_cc("TEXT"), kSwatchFileType};
        const mixer_file_dialogs& d = get_mixer_file_dialogs();
        // Without an installed open dialog the call ends as if the user had cancelled.
        if (!d.ask_open || !d.ask_open(&spec, prompt, 2, types, kMixerSwatchFileSlot))
            return mixer_read_cancelled;
        if (!read_whole_mixer_file(spec, kSwatchFileLimit, bytes)) return mixer_read_cannot_open;
    }
    // read_mixer_swatch_lines stops at a zero byte, which the file's own bytes need not contain.
    bytes.push_back(0);
    read_mixer_swatch_lines(reinterpret_cast<const char*>(bytes.data()));
    // A load after the first is a change by the user, to be saved and shown; the first comes from
    // within the pad's draw and needs neither.
    if (mixer_files_loaded) {
        mixer_modified = 1;
        redraw_swatches();
    }
    return mixer_read_ok;
}

// Writes the heading and eleven lines in the form read_mixer_swatch_lines accepts. Returns 1 only
// if the name resolves to a path and the replacement succeeds; the writer reports success only
// when every byte was written.
uint8_t save_mixer_swatches(ConstStringPtr name, int16_t volume, int32_t folder) {
    if (!name) return 0;
    FSSpec spec{};
    FSMakeFSSpec(volume, folder, name, &spec);
    std::string path;
    if (!fsspec_to_path(spec, path)) return 0;
    std::string text = "Swatches: 11\r\n";
    for (int i = 0; i < kMixerSwatches; ++i) {
        const uint32_t c = get_mixer_swatch(i);
        char line[64];
        std::snprintf(line, sizeof line, "R: %d, G: %d, B: %d\r\n", int(c >> 16 & 0xFF), int(c >> 8 & 0xFF),
                      int(c & 0xFF));
        text += line;
    }
    return replace_file_by_stream(
               path, [&](std::FILE* f) { return std::fwrite(text.data(), 1, text.size(), f) == text.size(); })
               ? 1
               : 0;
}

// Returns 0 when the user cancels or no save dialog is installed. Otherwise the chosen file's
// name, volume and folder go through the ordinary save.
uint8_t save_mixer_swatches_as() {
    unsigned char prompt[64]{}, default_name[64]{};
    get_indexed_pstring63(prompt, 400, 198);
    mixer_default_name(default_name, 74);
    FSSpec spec{};
    const mixer_file_dialogs& d = get_mixer_file_dialogs();
    if (!d.ask_save || !d.ask_save(&spec, prompt, default_name, kSwatchFileType, kMixerSwatchFileSlot))
        return 0;
    return save_mixer_swatches(spec.name, spec.vRefNum, spec.parID);
}

// One flag covers swatches and pad, so a change to either writes both files. With nothing changed
// it returns 1 without touching them.
uint8_t save_mixer_state() {
    if (!mixer_modified) return 1;
    with_default_files(save_mixer_swatches, write_mixer_file);
    mixer_modified = 0;
    return 1;
}
