/*
 * Holds one print job at a time in a static state and carries its pages from the drawing calls to
 * an output writer. Each page gathers pixels through copy_pixels, PostScript through
 * postscript_comment, or both, and closing it hands one of the two on. The record functions keep
 * the page rectangle and the device word in step with the paper, orientation, resolution and
 * destination they derive from. Calls run from open_printing to open_print_document, then the
 * pages or bands, then the closes in reverse. The error kept in the state decides whether pages
 * and the document survive.
 */
#include "Platform/DAR32_14/dar_printing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_print_output.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

// Serves both as the list reported to programs and as the test for a record's resolution. It is
// copied whole into print_request_block::entries, so it may not grow past eight pairs. Page edges
// are 16-bit: beyond about 2800 dpi the long side of A4 would no longer fit.
constexpr print_resolution_entry kResolutions[] = {{72, 72}, {150, 150}, {300, 300}, {600, 600}};
constexpr int16_t kDefaultResolution = 300;

struct paper {
    double width_inches, height_inches;
};
// Indexed by the record's paper field. A further paper also needs the limit of 1 raised in
// put_page_rect and validate_print_record.
constexpr paper kPapers[] = {{8.5, 11.0}, {210.0 / 25.4, 297.0 / 25.4}};

struct print_state {
    int open_count = 0;
    // Holds the last result; get_print_error reports it only while printing is open.
    int16_t error = print_not_open;
    std::string job_name = "Untitled";
    std::string folder;
    std::string last_file;
    int16_t band_height = 0;
    // The open document and its page.
    print_document_output* output = nullptr;
    // The one port given out. Page and document calls compare their argument with its address and
    // ignore any other port.
    print_port port;
    bool page_open = false;
    bool page_banded = false;
    bool page_has_postscript = false;
    // The part of the page that next_print_band gave last; the next band starts at its bottom
    // edge.
    Rect band{};
    print_page_image page;
    std::string page_postscript;
};

print_state& state() {
    static print_state s;
    return s;
}

// The size test is what lets the accessors below read and write at the record's field offsets,
// which they do not check themselves.
bool usable(Handle record) {
    return record && is_valid_handle(record) && get_handle_size(record) >= print_record_size;
}

// Derives the page rectangle from paper, orientation and resolution, so it must run after any of
// them changes. Letter in portrait at 300 dpi gives 8.5 * 300 = 2550 dots across and 3300 down; A4
// gives 2480 by 3508 after rounding. The record must already be known to be usable, since the
// write at the end is direct.
void put_page_rect(Handle record) {
    // A paper number above 1 is taken as 1, which keeps the table index in range for a record that
    // has not been validated.
    const uint8_t paper_index = std::min<uint8_t>(print_record_u8(record, print_paper_at), 1);
    const paper& p = kPapers[paper_index];
    const bool landscape = print_record_u8(record, print_orientation_at) != 0;
    const double w = landscape ? p.height_inches : p.width_inches;
    const double h = landscape ? p.width_inches : p.height_inches;
    const int16_t hres = print_record_i16(record, print_horizontal_resolution_at);
    const int16_t vres = print_record_i16(record, print_vertical_resolution_at);
    const Rect page{0, 0, int16_t(std::lround(h * vres)), int16_t(std::lround(w * hres))};
    std::memcpy(*record + print_page_rect_at, &page, sizeof page);
}

// Stores the index together with the device word, so the two agree. An index outside the list
// becomes 0, which means the list must hold at least one destination. The record must be usable.
void put_destination(Handle record, int16_t index) {
    const auto& list = print_destinations();
    if (index < 0 || index >= int16_t(list.size())) index = 0;
    set_print_record_i16(record, print_destination_at, index);
    // The kind goes into the high byte and the low byte stays 0: kind 3 gives 0x0300.
    const uint16_t device = uint16_t(list[size_t(index)].kind) << 8;
    std::memcpy(*record + print_device_word_at, &device, sizeof device);
}

bool known_resolution(int16_t h, int16_t v) {
    for (const auto& r : kResolutions)
        if (r.horizontal == h && r.vertical == v) return true;
    return false;
}

} // namespace

// Reads 0 from an unusable record. The bytes are copied rather than read through an int16_t
// pointer, so the offset needs no alignment.
int16_t print_record_i16(Handle record, int offset) {
    int16_t v = 0;
    if (usable(record)) std::memcpy(&v, *record + offset, sizeof v);
    return v;
}
void set_print_record_i16(Handle record, int offset, int16_t value) {
    if (usable(record)) std::memcpy(*record + offset, &value, sizeof value);
}
uint8_t print_record_u8(Handle record, int offset) {
    return usable(record) ? uint8_t((*record)[offset]) : 0;
}
void set_print_record_u8(Handle record, int offset, uint8_t value) {
    if (usable(record)) (*record)[offset] = char(value);
}
Rect print_record_page_rect(Handle record) {
    Rect r{};
    if (usable(record)) std::memcpy(&r, *record + print_page_rect_at, sizeof r);
    return r;
}

// Calls nest: only the outermost one refreshes the destinations, but each one clears the last
// error.
void open_printing() {
    print_state& s = state();
    if (s.open_count++ == 0) refresh_print_destinations();
    s.error = print_no_error;
}

void close_printing() {
    print_state& s = state();
    // The last close also ends a document left open. Surplus calls do not take the count below
    // zero.
    if (s.open_count > 0 && --s.open_count == 0 && s.output) close_print_document(&s.port);
}

int16_t get_print_error() {
    return state().open_count > 0 ? state().error : print_not_open;
}

// A nonzero value such as print_aborted, if still set at the closes, keeps the current page from
// being handed on and makes close_print_document drop the document.
void set_print_error(int16_t error) {
    state().error = error;
}

void set_print_defaults(Handle record) {
    if (!usable(record)) return;
    // Zeroes give paper 0 and portrait, which put_page_rect reads below. The resolution has to be
    // stored before that call, or the page would come out empty.
    std::memset(*record, 0, print_record_size);
    set_print_record_i16(record, print_horizontal_resolution_at, kDefaultResolution);
    set_print_record_i16(record, print_vertical_resolution_at, kDefaultResolution);
    set_print_record_i16(record, print_first_page_at, 1);
    set_print_record_i16(record, print_last_page_at, 1);
    put_destination(record, 0);
    put_page_rect(record);
}

// Repairs in order of dependence: paper and orientation, then resolution, then destination, and
// last the page rectangle computed from them. Returns false both for a record that was fine and
// for one that is unusable.
bool validate_print_record(Handle record) {
    if (!usable(record)) return false;
    bool changed = false;
    // One bad value resets both fields: paper 2 with orientation 1 becomes Letter in portrait.
    if (print_record_u8(record, print_paper_at) > 1 || print_record_u8(record, print_orientation_at) > 1) {
        set_print_record_u8(record, print_paper_at, 0);
        set_print_record_u8(record, print_orientation_at, 0);
        changed = true;
    }
    if (!known_resolution(print_record_i16(record, print_horizontal_resolution_at),
                          print_record_i16(record, print_vertical_resolution_at))) {
        set_print_record_i16(record, print_horizontal_resolution_at, kDefaultResolution);
        set_print_record_i16(record, print_vertical_resolution_at, kDefaultResolution);
        changed = true;
    }
    const int16_t index = print_record_i16(record, print_destination_at);
    // The old device word is kept for comparison because an index can still be in range yet now
    // name a destination of another kind.
    const uint16_t device_before = uint16_t(print_record_i16(record, print_device_word_at));
    put_destination(record, index);
    if (index != print_record_i16(record, print_destination_at) ||
        device_before != uint16_t(print_record_i16(record, print_device_word_at)))
        changed = true;
    const Rect before = print_record_page_rect(record);
    put_page_rect(record);
    const Rect after = print_record_page_rect(record);
    // Catches a rectangle that did not match otherwise valid settings; it has already been
    // replaced at this point.
    return changed || std::memcmp(&before, &after, sizeof before) != 0;
}

void set_print_document_name(ConstStringPtr name) {
    // A null or zero-length name falls back to the default, so the job name is not left empty.
    state().job_name = name && name[0] ? pstring_text(name) : std::string("Untitled");
}

void set_print_file_folder(const std::string& folder) {
    state().folder = folder;
}

const std::string& print_file_folder() {
    print_state& s = state();
    // Worked out at first need and then kept. Setting an empty folder makes the next call look up
    // HOME again; without HOME the current directory is used.
    if (s.folder.empty()) {
        const char* home = std::getenv("HOME");
        s.folder = home && *home ? home : ".";
    }
    return s.folder;
}

const std::string& last_print_file() {
    return state().last_file;
}

const std::string& print_job_name() {
    return state().job_name;
}

void select_print_destination(Handle record, int16_t index) {
    put_destination(record, index);
}

void set_print_band_height(int16_t dots) {
    state().band_height = dots > 0 ? dots : 0;
}

print_port* open_print_document(Handle record, void*, void*) {
    print_state& s = state();
    // Only one document can be open, because its port and page live in the shared state. With
    // printing closed no error is stored, as get_print_error then answers print_not_open anyway.
    if (s.open_count == 0 || !usable(record) || s.output) {
        if (s.open_count) s.error = print_output_failed;
        return nullptr;
    }
    const auto& list = print_destinations();
    const int16_t index = print_record_i16(record, print_destination_at);
    if (index < 0 || index >= int16_t(list.size())) {
        s.error = print_output_failed;
        return nullptr;
    }
    print_document_setup setup;
    setup.destination = list[size_t(index)];
    setup.title = s.job_name;
    setup.file = print_dialog_file_path();
    if (setup.destination.to_file && setup.file.empty()) {
        // Printed without the dialog: the job's name in the print file folder, as the dialog offers it.
        std::string name;
        // Control characters and slashes become underscores, so the name stays a single path
        // component: "Plan 3/4" turns into "Plan 3_4". Bytes above 127 are kept.
        for (unsigned char c : s.job_name)
            name += (c < 32 || c == '/' || c == 127) ? '_' : char(c);
        if (name.empty() || name == "." || name == "..") name = "Untitled";
        setup.file = print_file_folder() + "/" + name + setup.destination.extension;
    }
    setup.horizontal_resolution = print_record_i16(record, print_horizontal_resolution_at);
    setup.vertical_resolution = print_record_i16(record, print_vertical_resolution_at);
    setup.page = print_record_page_rect(record);
    setup.paper = print_record_u8(record, print_paper_at);
    s.output = begin_print_output(setup);
    if (!s.output) {
        s.error = print_output_failed;
        return nullptr;
    }
    // Starts from a fresh port so nothing set for the last document remains. The state owns it, so
    // the caller must not free it.
    s.port = print_port{};
    s.port.port_rect = setup.page;
    s.port.record = record;
    return &s.port;
}

void close_print_document(print_port* port) {
    print_state& s = state();
    if (!s.output || port != &s.port) return;
    // An open page has to be handed on before the writer finishes, or it would be missing from the
    // document.
    if (s.page_open) close_print_page_port(port);
    std::string written;
    // Any error recorded by now, a cancel included, makes keep false.
    const bool ok = finish_print_output(s.output, s.error == print_no_error, &written);
    s.output = nullptr;
    // A document that wrote no file leaves the earlier path in place.
    if (!written.empty()) s.last_file = written;
    // An earlier error, such as print_aborted, is not overwritten by the failure to write.
    if (!ok && s.error == print_no_error) s.error = print_output_failed;
}

namespace {

void begin_page(print_state& s, bool banded) {
    const Rect& r = s.port.port_rect;
    s.page.width = int16_t(r.right - r.left);
    s.page.height = int16_t(r.bottom - r.top);
    // The page starts white, so parts that receive no pixels print blank. Letter at 300 dpi takes
    // 2550 * 3300 pixels of four bytes, about 34 million bytes.
    s.page.pixels.assign(size_t(s.page.width) * size_t(s.page.height), 0x00FFFFFFu);
    s.page.touched = false;
    s.page_postscript.clear();
    s.page_has_postscript = false;
    s.page_open = true;
    s.page_banded = banded;
}

} // namespace

void open_print_page_port(print_port* port, void*) {
    print_state& s = state();
    if (!s.output || port != &s.port) return;
    // A page still open is closed first and so handed on, not overwritten.
    if (s.page_open) close_print_page_port(port);
    begin_page(s, false);
    s.band = s.port.port_rect;
}

// Hands over one form only: once PostScript was marked for the page, its pixels are left out.
void close_print_page_port(print_port* port) {
    print_state& s = state();
    if (!s.output || port != &s.port || !s.page_open) return;
    s.page_open = false;
    // A cancelled or failed page is not handed on; the document ends without it.
    if (s.error != print_no_error) return;
    const bool ok = s.page_has_postscript ? add_print_page_postscript(s.output, s.page_postscript)
                                          : add_print_page_raster(s.output, s.page);
    if (!ok) s.error = print_output_failed;
    // Clearing alone would keep the large pixel buffer allocated, hence the request to shrink it.
    s.page.pixels.clear();
    s.page.pixels.shrink_to_fit();
    s.page_postscript.clear();
}

// With a page 3300 dots high and bands of 1024, the calls give rows 0 to 1024, 1024 to 2048, 2048
// to 3072 and 3072 to 3300, then 0 with an empty band. That 0 does not close the page; a close
// call still has to hand it on.
int16_t next_print_band(print_port* port, int32_t, Rect* band) {
    print_state& s = state();
    Rect empty{};
    if (!s.output || port != &s.port) {
        if (band) *band = empty;
        return 0;
    }
    const Rect page = s.port.port_rect;
    // Without a set height the step is the whole page, which gives a single band.
    const int16_t step = s.band_height > 0 ? s.band_height : int16_t(page.bottom - page.top);
    if (!s.page_open) {
        begin_page(s, true);
        s.band = Rect{page.top, page.left, int16_t(std::min<int>(page.top + step, page.bottom)), page.right};
    } else if (s.band.bottom >= page.bottom) {
        s.band = empty;
    } else {
        s.band = Rect{s.band.bottom, page.left, int16_t(std::min<int>(s.band.bottom + step, page.bottom)),
                      page.right};
    }
    if (band) *band = s.band;
    return s.band.bottom > s.band.top ? 1 : 0;
}

void set_print_band_mode(int16_t) {}

// Scales by picking the nearest earlier source pixel for each destination dot, without blending.
// Source and destination rectangles may differ in size either way.
void copy_pixels(const pixel_map* source, print_port* port, const Rect* source_rect, const Rect* dest_rect,
                 int16_t, RgnHandle) {
    print_state& s = state();
    if (!s.page_open || port != &s.port || !source || !source->base_address || !source_rect || !dest_rect)
        return;
    const int sw = source_rect->right - source_rect->left, sh = source_rect->bottom - source_rect->top;
    const int dw = dest_rect->right - dest_rect->left, dh = dest_rect->bottom - dest_rect->top;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    const Rect& b = source->bounds;
    // The source rectangle must lie wholly inside the map's bounds; otherwise nothing is copied,
    // as the loops do not check source positions.
    if (source_rect->left < b.left || source_rect->top < b.top || source_rect->right > b.right ||
        source_rect->bottom > b.bottom)
        return;
    const bool grey = source->pixel_size == 8;
    if (!grey && source->pixel_size != 32) return;
    // The top two bits of row_bytes are not part of the row length and are masked off.
    const int row_bytes = source->row_bytes & 0x3FFF;
    // Only the page's part, and while banded only the band's.
    Rect clip = s.port.port_rect;
    if (s.page_banded) clip = s.band;
    const int top = std::max<int>(dest_rect->top, clip.top),
              bottom = std::min<int>(dest_rect->bottom, clip.bottom);
    const int left = std::max<int>(dest_rect->left, clip.left),
              right = std::min<int>(dest_rect->right, clip.right);
    const Rect& page = s.port.port_rect;
    for (int y = top; y < bottom; ++y) {
        // Measured from the unclipped destination top, so neighbouring bands join without a seam.
        // With 100 source rows over 300 dots, dot 299 reads row 299 * 100 / 300 = 99, the last
        // one.
        const int sy = source_rect->top - b.top + int(int64_t(y - dest_rect->top) * sh / dh);
        const auto* row =
            reinterpret_cast<const uint8_t*>(source->base_address) + size_t(sy) * size_t(row_bytes);
        uint32_t* out = s.page.pixels.data() + size_t(y - page.top) * size_t(s.page.width);
        for (int x = left; x < right; ++x) {
            const int sx = source_rect->left - b.left + int(int64_t(x - dest_rect->left) * sw / dw);
            uint32_t v;
            if (grey) {
                const uint8_t g = row[sx];
                v = uint32_t(g) << 16 | uint32_t(g) << 8 | g;
            } else {
                std::memcpy(&v, row + size_t(sx) * 4, 4);
                v &= 0x00FFFFFFu;
            }
            out[x - page.left] = v;
        }
    }
    if (top < bottom && left < right) s.page.touched = true;
}

void postscript_comment(int16_t kind, int32_t length, Handle text) {
    print_state& s = state();
    if (!s.page_open || !print_output_takes_postscript(s.output)) return;
    // Either mark alone makes the page go out as PostScript, even if no text follows.
    if (kind == 190 || kind == 191) {
        s.page_has_postscript = true;
        return;
    }
    // A length larger than the handle is refused whole, since the append would read past its end.
    if (kind != 192 || !text || length <= 0 || length > get_handle_size(text)) return;
    s.page_has_postscript = true;
    s.page_postscript.append(*text, size_t(length));
}

void send_print_request(print_request_block* block) {
    if (!block) return;
    block->result = 0;
    switch (block->operation) {
    case print_request_resolutions:
        block->count = int16_t(std::size(kResolutions));
        std::copy(std::begin(kResolutions), std::end(kResolutions), block->entries);
        break;
    case print_request_set_resolution:
        // Both values must match one table entry: 300 by 300 passes, 300 by 600 gives -1 and
        // leaves the record as it was.
        if (!usable(block->record) || !known_resolution(block->chosen.horizontal, block->chosen.vertical)) {
            block->result = -1;
            break;
        }
        set_print_record_i16(block->record, print_horizontal_resolution_at, block->chosen.horizontal);
        set_print_record_i16(block->record, print_vertical_resolution_at, block->chosen.vertical);
        // The page is measured in dots, so it must follow the resolution: Letter in portrait at
        // 600 dpi becomes 5100 by 6600.
        put_page_rect(block->record);
        break;
    case print_request_banded:
    case print_request_whole_pages:
        break;
    case print_request_orientation:
        block->rotated = print_record_u8(block->record, print_orientation_at);
        break;
    default:
        block->result = -1;
    }
}
