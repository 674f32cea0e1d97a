/*
 * Turns a paper record into the current grain, a byte buffer that repeats over the canvas, and
 * serves rows of it to callers. A load fetches the named record from the working library,
 * resamples it if the scale asks for it, and bakes contrast, brightness and inversion into the
 * buffer before taking statistics. All of this works on the one shared record current_paper_grain,
 * whose scale, contrast and brightness setters only store a value, so the grain follows after a
 * reload. Choosing a paper first saves the old paper's settings in an archiver that keeps them by
 * name and writes them to the preferences file when destroyed.
 */
#include "Libraries/paper_grain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/cursor_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Libraries/paper_library.h"
#include "PlugIns/suite_plugins.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_token.h"

paper_grain current_paper_grain{};

namespace {
constexpr int16_t kDefaultSize = 128;
constexpr int16_t kPaperNotFound = 15, kPaperHasNoSize = 91;
constexpr int32_t kOne = 1 << 16;
constexpr int64_t kMostScaledCells = 4096 * 4096;

grain_layer_origin_proc g_layer_origin = nullptr;
int16_t g_prefs_for_testing = -1;
// Made on first use and destroyed by delete_grain_state_archiver; destruction is what writes the
// settings back.
std::unique_ptr<GrainStateArchiver> g_archiver;

// A repeatable hash of a lattice point, 0..255; the lattice wraps at `period` so the texture tiles.
uint32_t lattice(int32_t x, int32_t y, int32_t period, uint32_t seed) {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (h ^ (h >> 16)) & 0xFF;
}

// Smoothly interpolated lattice noise of one octave, 0..255 scaled by 256.
uint32_t octave(int32_t x, int32_t y, int32_t cell, uint32_t seed) {
    // The lattice has 128 / cell points a side. With cell 16 that is 8, so at x = 127 the right
    // neighbour is point 8, which wraps to point 0, and the right edge runs into the left one
    // without a seam.
    const int32_t period = kDefaultSize / cell;
    const int32_t gx = x / cell, gy = y / cell;
    // Position inside the cell in 256ths: x = 20 with cell 16 gives gx = 1 and fx = 64, so the
    // result takes 192 parts of the left point and 64 of the right. The largest product, 255 * 256
    // * 256, fits 32 bits.
    const int32_t fx = (x % cell) * 256 / cell, fy = (y % cell) * 256 / cell;
    const uint32_t a = lattice(gx, gy, period, seed), b = lattice(gx + 1, gy, period, seed);
    const uint32_t c = lattice(gx, gy + 1, period, seed), d = lattice(gx + 1, gy + 1, period, seed);
    const uint32_t top = a * static_cast<uint32_t>(256 - fx) + b * static_cast<uint32_t>(fx);
    const uint32_t bottom = c * static_cast<uint32_t>(256 - fx) + d * static_cast<uint32_t>(fx);
    return (top * static_cast<uint32_t>(256 - fy) + bottom * static_cast<uint32_t>(fy)) >> 8;
}

// How a generated paper's tooth is made: three octaves of tiling lattice noise (cell sides dividing the
// paper's 128, their weights in tenths), stretched about the middle (in tenths) so that the tooth reaches
// from bare valleys to full peaks, and for laid papers a ridge every so many rows.
struct paper_recipe {
    const char* name;
    int32_t cells[3];
    uint32_t weights[3];
    uint32_t seed;
    int32_t stretch;     // tenths
    int32_t laid_period; // rows between ridges, 0 for none
};
// The first is the default paper, which every earlier library holds under its name: its cells never change.
constexpr paper_recipe kPaperRecipes[] = {
    {"Basic Paper", {2, 4, 16}, {5, 3, 2}, 1, 25, 0},   {"Fine Tooth", {1, 2, 8}, {6, 3, 1}, 7, 30, 0},
    {"Rough Cotton", {4, 8, 32}, {3, 4, 3}, 11, 28, 0}, {"Laid Writing", {1, 4, 16}, {5, 3, 2}, 19, 18, 8},
    {"Soft Pastel", {8, 16, 64}, {4, 4, 2}, 23, 22, 0},
};

// Mixes the three octaves, each with its own seed so that they do not repeat one another's
// pattern. The weights of a recipe must add up to 10, or the division below no longer brings the
// mix back to its range.
uint8_t recipe_texel(const paper_recipe& recipe, int32_t x, int32_t y) {
    uint32_t mixed = 0; // 0..65535 once the weights' tenths are divided out
    for (int i = 0; i < 3; ++i)
        mixed += octave(x, y, recipe.cells[i], recipe.seed + uint32_t(i)) * recipe.weights[i];
    mixed /= 10;
    // With stretch 25 a mixed level of 160 becomes 128 + 32 * 2.5 = 208, while 70 falls to -17 and
    // is cut to 0 at the end. The ridge is added after the stretch, so its height does not depend
    // on the recipe's stretch.
    int32_t v = 128 + (static_cast<int32_t>(mixed >> 8) - 128) * recipe.stretch / 10;
    // A laid paper's wires leave a raised line two rows wide.
    if (recipe.laid_period > 0 && y % recipe.laid_period < 2) v += 70;
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// The remainder of a negative number is negative in C++, so it is moved up by one size: -3 in a
// size of 128 gives 125. The size must be positive.
int32_t wrap(int32_t v, int32_t size) {
    const int32_t r = v % size;
    return r < 0 ? r + size : r;
}

// The test the readers and the statistics make before touching the buffer. After a failed
// allocation the old width and height remain, so the buffer pointer has to be checked as well.
bool grain_ready() {
    const paper_grain& p = current_paper_grain;
    return p.buffer != nullptr && *p.buffer != nullptr && p.width > 0 && p.height > 0 && p.stride >= p.width;
}

// Points at the start of the buffer row that covers a canvas row; call it only when grain_ready
// holds. The pointer goes straight into the buffer, so it must not be kept across a paper load,
// which replaces that buffer.
const uint8_t* grain_line(int32_t row) {
    const paper_grain& p = current_paper_grain;
    return reinterpret_cast<const uint8_t*>(*p.buffer) + wrap(row - p.origin_row, p.height) * p.stride;
}

// The record's size fields, when the cells they promise lie inside it.
bool paper_dimensions(Handle record, int32_t cell, int16_t* width, int16_t* height, int32_t* offset) {
    // Fields are copied out byte by byte because the offset at byte 18 is not aligned for a 32-bit
    // read. The end of the cells is worked out in 64 bits, so large sizes cannot wrap round and
    // pass: a 128 x 128 paper of one-byte cells needs 22 + 16384 = 16406 bytes.
    const int32_t size = get_handle_size(record);
    if (size < kPaperHeaderBytes) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(*record);
    std::memcpy(width, bytes + 2, 2);
    std::memcpy(height, bytes + 4, 2);
    std::memcpy(offset, bytes + 18, 4);
    return *width > 0 && *height > 0 && *offset >= kPaperHeaderBytes &&
           int64_t(*offset) + int64_t(*width) * *height * cell <= size;
}

// An 8-bit paper resampled by the 16.16 factor, wrapping at its edges; null when the size stays or memory
// is short.
Handle scale_paper_record(Handle record, int32_t factor) {
    int16_t w = 0, h = 0;
    int32_t offset = 0;
    if (factor <= 0 || !paper_dimensions(record, 1, &w, &h, &offset)) return nullptr;
    const double f = factor / 65536.0;
    const double fw = w * f + 0.5, fh = h * f + 0.5;
    // Tested while still floating point, because converting a double outside the integer's range
    // is undefined.
    if (fw > 0x7FFF || fh > 0x7FFF) return nullptr;
    const int32_t nw = int32_t(fw), nh = int32_t(fh);
    if (nw < 1 || nh < 1 || nw > 0x7FFF || nh > 0x7FFF || (nw == w && nh == h)) return nullptr;
    // A scale from outside never makes a grain larger than a paper could be drawn.
    if (int64_t(nw) * nh > kMostScaledCells) return nullptr;
    // The result has its cells directly after the header, whatever offset the source used. Source
    // and target pointers are taken only after this allocation, so neither can be left stale by
    // it.
    Handle out = new_paper_record(int16_t(nw), int16_t(nh));
    if (!out) return nullptr;
    const uint8_t* src = reinterpret_cast<const uint8_t*>(*record) + offset;
    uint8_t* dst = reinterpret_cast<uint8_t*>(*out) + kPaperHeaderBytes;
    for (int32_t y = 0; y < nh; ++y) {
        // Maps cell centres to cell centres, so the picture does not shift as it is resized.
        // Halving 128 rows puts row 0 at 0.5, the mean of rows 0 and 1; doubling them puts it at
        // -0.25, a quarter of the last row and three quarters of row 0, which keeps the tiling
        // seamless.
        const double sy = (y + 0.5) * h / nh - 0.5;
        const int32_t y0 = int32_t(std::floor(sy));
        const double fy = sy - y0;
        const uint8_t* r0 = src + wrap(y0, h) * w;
        const uint8_t* r1 = src + wrap(y0 + 1, h) * w;
        for (int32_t x = 0; x < nw; ++x) {
            const double sx = (x + 0.5) * w / nw - 0.5;
            const int32_t x0 = int32_t(std::floor(sx));
            const double fx = sx - x0;
            const int32_t a = wrap(x0, w), b = wrap(x0 + 1, w);
            const double top = r0[a] + (r0[b] - r0[a]) * fx, bottom = r1[a] + (r1[b] - r1[a]) * fx;
            dst[y * nw + x] = uint8_t(std::clamp(top + (bottom - top) * fy + 0.5, 0.0, 255.0));
        }
    }
    return out;
}

// Adjustments read from the preferences or a script may be any 32-bit value: the sum is taken wide.
uint8_t adjusted(int32_t g) {
    const paper_grain& p = current_paper_grain;
    const int64_t v = (((int64_t(p.contrast) * (g - 128)) >> 8) + p.brightness) >> 8;
    return uint8_t(std::clamp<int64_t>(int16_t(v), 0, 255));
}

void send_size_to_controls(bool redraw) {
    set_element_short_value(kElementPaperRows, current_paper_grain.height, redraw);
    set_element_short_value(kElementPaperColumns, current_paper_grain.width, redraw);
}

// The key takes exactly the number of bytes given by the name's length byte, with no terminator.
// Name must not be null.
void record_string_key(std::string* key, ConstStringPtr name) {
    key->assign(reinterpret_cast<const char*>(name + 1), name[0]);
}

int16_t archiver_prefs_file() {
    if (g_prefs_for_testing >= 0) return g_prefs_for_testing;
    return ContentsManager::Instance()->prefsFile.GetRefNum();
}
} // namespace

Handle new_paper_record(int16_t width, int16_t height) {
    if (width < 1 || height < 1) return nullptr;
    // The cells start as zeros for the caller to fill. Even 32767 x 32767 cells plus the header
    // fit a 32-bit size.
    Handle h = NewHandleClear(kPaperHeaderBytes + int32_t(width) * height);
    if (!h) return nullptr;
    auto* b = reinterpret_cast<uint8_t*>(*h);
    const int16_t two = 2, zero = 0, one = 1;
    const int32_t resolution = 72 << 16, none = 0, offset = kPaperHeaderBytes;
    std::memcpy(b, &two, 2);
    std::memcpy(b + 2, &width, 2);
    std::memcpy(b + 4, &height, 2);
    std::memcpy(b + 6, &zero, 2);
    std::memcpy(b + 8, &one, 2);
    std::memcpy(b + 10, &resolution, 4);
    std::memcpy(b + 14, &none, 4);
    std::memcpy(b + 18, &offset, 4);
    return h;
}

// The header is five 16-bit fields at bytes 0 to 9, then three 32-bit fields at 10, 14 and 18. The
// swap is its own inverse, so one call serves both directions, but a second call on the same
// record undoes the first.
void paper_header_to_other_order(uint8_t* record, int32_t size) {
    if (!record || size < kPaperHeaderBytes) return;
    const uint16_t probe = 1;
    if (*reinterpret_cast<const uint8_t*>(&probe) == 0) return; // memory order is the file's
    for (int at = 0; at < 10; at += 2)
        std::swap(record[at], record[at + 1]);
    for (int at = 10; at < kPaperHeaderBytes; at += 4) {
        std::swap(record[at], record[at + 3]);
        std::swap(record[at + 1], record[at + 2]);
    }
}

paper_grain* current_paper() {
    return &current_paper_grain;
}

int32_t generated_paper_count() {
    return int32_t(std::size(kPaperRecipes));
}

const char* generated_paper_name(int32_t index) {
    return index >= 0 && index < generated_paper_count() ? kPaperRecipes[index].name : nullptr;
}

Handle generated_paper_record(int32_t index) {
    if (index < 0 || index >= generated_paper_count()) return nullptr;
    Handle record = new_paper_record(kDefaultSize, kDefaultSize);
    if (!record) return nullptr;
    auto* cells = reinterpret_cast<uint8_t*>(*record) + kPaperHeaderBytes;
    for (int32_t y = 0; y < kDefaultSize; ++y)
        for (int32_t x = 0; x < kDefaultSize; ++x)
            cells[y * kDefaultSize + x] = recipe_texel(kPaperRecipes[index], x, y);
    return record;
}

// Adds the null checks that the inner function leaves to its callers, and counts one byte a cell.
bool paper_record_dimensions(Handle record, int16_t* width, int16_t* height, int32_t* offset) {
    return record && *record && paper_dimensions(record, 1, width, height, offset);
}

Handle default_paper_record() {
    return generated_paper_record(0);
}

// A grain already present is kept, whichever paper it came from. The default grain still gets the
// current contrast, brightness and inversion, but paper_name is left alone, so no paper counts as
// chosen.
bool ensure_default_paper_grain() {
    if (grain_ready()) return true;
    Handle record = default_paper_record();
    if (!record) return false;
    const bool made = make_grain_from_record(record, false);
    free_handle(record);
    return made;
}

grain_layer_origin_proc set_grain_layer_origin_proc(grain_layer_origin_proc proc) {
    return std::exchange(g_layer_origin, proc);
}

void get_canvas_grain_row(int16_t row, int16_t column, int16_t count, uint8_t* out) {
    if (!out || count <= 0) return;
    if (!grain_ready()) {
        std::memset(out, 0, size_t(count));
        return;
    }
    const paper_grain& p = current_paper_grain;
    const uint8_t* line = grain_line(row);
    int32_t x = wrap(int32_t(column) - p.origin_column, p.width);
    // Each buffer row repeats its start, so a run reaches stride - x bytes before it must wrap.
    for (int32_t done = 0; done < count;) {
        // With width 128 and stride 368, a run of 400 from x = 100 copies 268 bytes, goes on at
        // 368 mod 128 = 112 and copies the last 132.
        const int32_t n = std::min<int32_t>(count - done, p.stride - x);
        std::memcpy(out + done, line + x, size_t(n));
        done += n;
        x = wrap(x + n, p.width);
    }
}

void get_grain_row(int16_t row, int16_t column, int16_t count, uint8_t* out) {
    int16_t layer_row = 0, layer_column = 0;
    if (g_layer_origin) g_layer_origin(&layer_row, &layer_column);
    // The layer's origin turns a picture position into a canvas position; without a proc both
    // offsets stay 0.
    get_canvas_grain_row(int16_t(row + layer_row), int16_t(column + layer_column), count, out);
}

uint32_t* get_grain_row_words(int16_t row, int16_t column, int16_t count, uint32_t* out) {
    if (!out || count <= 0 || !grain_ready()) return nullptr;
    const paper_grain& p = current_paper_grain;
    const uint8_t* line = grain_line(row);
    int32_t x = wrap(int32_t(column) - p.origin_column, p.width);
    for (int16_t i = 0; i < count; ++i) {
        // The multiplication puts the byte in all four places, so 0x5A becomes 0x5A5A5A5A whatever
        // the byte order.
        out[i] = uint32_t(line[x]) * 0x01010101u;
        if (++x == p.width) x = 0;
    }
    return out;
}

bool make_grain_from_record(Handle record, bool colour) {
    const int32_t cell = colour ? 4 : 1;
    int16_t w = 0, h = 0;
    int32_t offset = 0;
    // Checked before the old buffer is freed, so a bad record leaves the current grain usable.
    if (!record || !*record || !paper_dimensions(record, cell, &w, &h, &offset)) {
        report_error(kPaperHasNoSize);
        return false;
    }
    paper_grain& p = current_paper_grain;
    free_handle(p.buffer);
    p.buffer = nullptr;
    // The spare columns let most short fetches finish in a single copy: a width of 40 gives stride
    // 300, a width of 128 gives 368. The stride is kept in 16 bits, so papers wider than 32527 are
    // refused below with the out of memory message.
    const int32_t stride = std::max<int32_t>(w + 240, 300);
    if (stride > 0x7FFF || !(p.buffer = NewHandle(stride * h))) {
        p.buffer = nullptr;
        report_error(message_out_of_memory);
        return false;
    }
    const uint8_t* cells = reinterpret_cast<const uint8_t*>(*record) + offset;
    auto* dst = reinterpret_cast<uint8_t*>(*p.buffer);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* src = cells + size_t(y) * w * cell;
        uint8_t* line = dst + size_t(y) * stride;
        for (int32_t x = 0; x < stride; ++x) {
            const uint8_t* c = src + (x % w) * cell;
            // A colour cell becomes the rounded mean of its last three bytes, skipping the first:
            // 10, 10 and 12 give 33 / 3 = 11.
            line[x] = adjusted(colour ? (c[1] + c[2] + c[3] + 1) / 3 : c[0]);
        }
    }
    // The size fields must be set before the inversion or the statistics, which read them. The
    // cells were just rebuilt upright, so a set inverted flag has to be applied again here;
    // invert_grain_buffer takes the statistics itself.
    p.width = w;
    p.height = h;
    p.stride = int16_t(stride);
    p.origin_row = p.base_origin_row;
    p.origin_column = p.base_origin_column;
    send_size_to_controls(false);
    if (p.inverted)
        invert_grain_buffer();
    else
        compute_grain_statistics();
    return true;
}

bool load_paper(ConstStringPtr name) {
    paper_grain& p = current_paper_grain;
    const ResType type = p.colour_paper ? kColourPaperType : kPaperType;
    const int16_t library = working_paper_library_file();
    Handle record = nullptr;
    if (library >= 0 && name && name[0] > 0) {
        // The lookup searches the current resource file, so the library is made current for it and
        // the former file restored whether or not the paper is found.
        const int16_t current = get_current_resource_file();
        set_current_resource_file(library);
        if (Handle found = get_current_file_named_resource(type, name)) {
            load_resource(found);
            // Detaching makes the record an ordinary handle owned here, so it can be freed below
            // without touching the library's resource.
            detach_resource(found);
            record = found;
        }
        set_current_resource_file(current);
    }
    if (!record) {
        report_error(kPaperNotFound);
        return false;
    }
    if (!p.colour_paper && p.scale != kOne) {
        // Null also means that the size would not change, so the unscaled record is then used and
        // no error is shown.
        if (Handle scaled = scale_paper_record(record, p.scale)) {
            free_handle(record);
            record = scaled;
        }
    }
    const bool made = make_grain_from_record(record, p.colour_paper != 0);
    free_handle(record);
    if (made) report_suite_changes(kSuitePaperChanged);
    return made;
}

void reload_paper(bool redraw) {
    // Before any paper is chosen an adjustment has nothing to rebuild.
    if (current_paper_grain.paper_name[0] > 0) load_paper(current_paper_grain.paper_name);
    redraw_element(kElementPaperPreview, redraw);
    set_cursor_by_id(-1, false);
}

void select_paper(ConstStringPtr name) {
    if (!name) return;
    // Must come before the setters below, which overwrite the old paper's settings in the shared
    // record. All new settings, the inverted flag included, must in turn be in place before
    // load_paper, which bakes them into the buffer.
    save_current_grain_state();
    const grain_state state = lookup_grain_state(name);
    set_paper_scale(state.scale);
    set_paper_contrast(state.contrast);
    set_paper_brightness(state.brightness);
    paper_grain& p = current_paper_grain;
    p.inverted = state.inverted != 0;
    load_paper(name);
    set_cursor_by_id(-1, false);
    const size_t n = std::min<size_t>(name[0], kMostPaperName);
    p.paper_name[0] = uint8_t(n);
    std::memcpy(p.paper_name + 1, name + 1, n);
    set_element_state(kElementPaperInvertGrain, p.inverted != 0, false);
    set_element_text(kElementPaperName, p.paper_name, false);
    redraw_element(kElementPaperPreview, false);
}

void select_paper_with_controls(ConstStringPtr name) {
    select_paper(name);
    const paper_grain& p = current_paper_grain;
    send_size_to_controls(true);
    set_element_value(kElementPaperScale, p.scale, true);
    set_element_value(kElementPaperContrast, p.contrast, true);
    set_element_value(kElementPaperBrightness, p.brightness, true);
}

void refresh_paper_controls() {
    const paper_grain& p = current_paper_grain;
    redraw_element(kElementPaperPreview, false);
    set_element_text(kElementPaperName, p.paper_name, false);
    send_size_to_controls(false);
    set_element_value(kElementPaperScale, p.scale, false);
    set_element_value(kElementPaperContrast, p.contrast, false);
    set_element_value(kElementPaperBrightness, p.brightness, false);
}

void compute_grain_statistics() {
    paper_grain& p = current_paper_grain;
    // Raised before the readiness check, so it is set even without a grain. Every successful load
    // ends here and sets it too.
    p.library_changed = 1;
    if (!grain_ready()) return;
    uint32_t histogram[256] = {};
    // Only the first width bytes of a row are counted; the repeated tail would give the left
    // columns extra weight.
    const auto* bytes = reinterpret_cast<const uint8_t*>(*p.buffer);
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x)
            ++histogram[bytes[y * p.stride + x]];
    // Neither search can run off the table, since a ready grain has at least one cell.
    int32_t low = 0, high = 255;
    while (histogram[low] == 0)
        ++low;
    while (histogram[high] == 0)
        --high;
    const uint32_t half = uint32_t(p.width) * uint32_t(p.height) / 2;
    uint32_t seen = 0;
    int32_t median = 0;
    // For the four cells 10, 20, 30 and 40, half is 2 and the count first passes it at 30, so the
    // median is 30.
    for (; median < 256; ++median)
        if ((seen += histogram[median]) > half) break;
    p.minimum = uint8_t(low);
    p.maximum = uint8_t(high);
    p.median = uint8_t(std::min(median, 255));
}

// Mirrors the grain within its own range: with cells from 40 to 200, 40 becomes 200 and 90 becomes
// 150. The range stays the same, so a second call restores the buffer. The inverted flag is left
// to the callers.
void invert_grain_buffer() {
    paper_grain& p = current_paper_grain;
    if (!grain_ready()) return;
    auto* bytes = reinterpret_cast<uint8_t*>(*p.buffer);
    uint8_t low = 255, high = 0;
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) {
            low = std::min(low, bytes[y * p.stride + x]);
            high = std::max(high, bytes[y * p.stride + x]);
        }
    const int32_t sum = low + high;
    // Runs over the whole stride, so the repeated tail still matches the start of its row.
    for (int32_t i = 0, n = int32_t(p.stride) * p.height; i < n; ++i)
        bytes[i] = uint8_t(sum - bytes[i]);
    compute_grain_statistics();
}

void set_grain_inverted(bool inverted) {
    paper_grain& p = current_paper_grain;
    // Inverting is a flip, so a repeated request for the same state must stop here or it would
    // undo itself. Unlike the toggle below, this records nothing and redraws no preview.
    if ((p.inverted != 0) == inverted) return;
    p.inverted = inverted;
    set_element_state(kElementPaperInvertGrain, inverted, false);
    invert_grain_buffer();
}

void toggle_grain_inverted() {
    paper_grain& p = current_paper_grain;
    p.inverted = !p.inverted;
    invert_grain_buffer();
    redraw_element(kElementPaperPreview, false);
    // The Papers card's swatch shows the grain buffer: it changed too.
    redraw_element(kElementCurrentPaper, false);
    set_element_state(kElementPaperInvertGrain, p.inverted != 0, false);
    record_short_value(kGrainInvertedSlot, p.inverted);
}

void toggle_directional_grain() {
    paper_grain& p = current_paper_grain;
    p.directional = !p.directional;
    set_element_state(kElementPaperDirectionalGrain, p.directional != 0, false);
    record_short_value(kDirectionalGrainSlot, p.directional);
}

bool is_directional_grain() {
    return current_paper_grain.directional != 0;
}

void set_grain_origin(int16_t row, int16_t column) {
    current_paper_grain.origin_row = row;
    current_paper_grain.origin_column = column;
}

void set_paper_scale(int32_t value) {
    current_paper_grain.scale = value;
    set_element_value(kElementPaperScale, value, false);
}
void set_paper_contrast(int32_t value) {
    current_paper_grain.contrast = value;
    set_element_value(kElementPaperContrast, value, false);
}
void set_paper_brightness(int32_t value) {
    current_paper_grain.brightness = value;
    set_element_value(kElementPaperBrightness, value, false);
}
// The slider shows the value again with the paper's new size.
void commit_paper_scale() {
    reload_paper(false);
    record_long_value(kPaperScaleSlot, current_paper_grain.scale);
    set_element_value(kElementPaperScale, current_paper_grain.scale, false);
}
void commit_paper_contrast() {
    // Contrast is already baked into the bytes and clamped there, so it is reapplied to the
    // library's cells. Levels that were cut to 255 could not be told apart again from the buffer.
    reload_paper(false);
    record_long_value(kPaperContrastSlot, current_paper_grain.contrast);
    set_element_value(kElementPaperContrast, current_paper_grain.contrast, false);
}
void commit_paper_brightness() {
    reload_paper(false);
    record_long_value(kPaperBrightnessSlot, current_paper_grain.brightness);
    set_element_value(kElementPaperBrightness, current_paper_grain.brightness, false);
}

GrainStateArchiver::GrainStateArchiver(int16_t prefs_file) : prefs_file_(prefs_file) {
    if (prefs_file_ < 0) return;
    const int16_t current = get_current_resource_file();
    set_current_resource_file(prefs_file_);
    // Reading stops at the first missing id, so the ids must run without gaps from 0, as the
    // destructor writes them. If two entries share a name, the later one wins.
    for (int16_t id = 0;; ++id) {
        Handle h = get_current_file_resource(kGrainStateType, id);
        if (!h) break;
        Str255 name{};
        int16_t got = 0;
        ResType type = 0;
        get_resource_info(h, &got, &type, name);
        // A damaged entry is skipped; the rest stay readable.
        if (get_resource_size(h) >= int32_t(sizeof(grain_state)) && name[0] > 0) {
            grain_state s;
            std::memcpy(&s, *h, sizeof s);
            s.inverted = s.inverted != 0;
            std::string key;
            record_string_key(&key, name);
            states_[key] = s;
        }
        release_resource(h);
    }
    set_current_resource_file(current);
}

GrainStateArchiver::~GrainStateArchiver() {
    if (prefs_file_ < 0) return;
    const int16_t current = get_current_resource_file();
    set_current_resource_file(prefs_file_);
    // Goes from the last index down, so deleting one entry does not renumber those still to be
    // visited.
    for (int16_t n = count_current_file_resources(kGrainStateType); n > 0; --n)
        if (Handle old = get_current_file_indexed_resource(kGrainStateType, n)) delete_resource(old);
    int16_t id = 0;
    for (const auto& [key, state] : states_) {
        Handle h = NewHandle(int32_t(sizeof(grain_state)));
        if (!h) break;
        std::memcpy(*h, &state, sizeof state);
        Str255 name{};
        name[0] = uint8_t(std::min<size_t>(key.size(), 255));
        std::memcpy(name + 1, key.data(), name[0]);
        AddResource(h, kGrainStateType, id++, name);
        // Until the resource is added the handle is still ours and is freed; afterwards it belongs
        // to the file, so it is written and then released instead.
        if (get_resource_error() != noErr) {
            free_handle(h);
            break;
        }
        write_resource(h);
        release_resource(h);
    }
    update_resource_file(prefs_file_);
    set_current_resource_file(current);
}

grain_state& GrainStateArchiver::lookup(ConstStringPtr name) {
    std::string key;
    record_string_key(&key, name);
    // Asking for an unknown name also adds it with the defaults, so it will be written out too.
    // The reference stays valid while further names are added, but not after the archiver is
    // destroyed.
    return states_[key];
}

GrainStateArchiver& get_grain_state_archiver() {
    // The preferences file is picked once, here, so a file set for testing takes effect only if no
    // archiver exists yet.
    if (!g_archiver) g_archiver = std::make_unique<GrainStateArchiver>(archiver_prefs_file());
    return *g_archiver;
}

void delete_grain_state_archiver() {
    // The destructor writes into the preferences file, so that file must still be open. The next
    // request reads the states afresh.
    g_archiver.reset();
}

void save_current_grain_state() {
    const paper_grain& p = current_paper_grain;
    // Without a chosen paper, as with the generated default grain, there is no name to keep the
    // settings under.
    if (p.paper_name[0] == 0) return;
    grain_state& s = get_grain_state_archiver().lookup(p.paper_name);
    s = grain_state{p.inverted, p.scale, p.contrast, p.brightness};
}

grain_state lookup_grain_state(ConstStringPtr name) {
    return get_grain_state_archiver().lookup(name);
}

void set_grain_prefs_file_for_testing(int16_t ref) {
    g_prefs_for_testing = ref;
}
