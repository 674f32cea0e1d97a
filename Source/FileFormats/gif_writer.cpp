/*
 * Writes pictures and frame stacks as GIF files through the shared file_stream, guided by the
 * global gif_options. A save first settles the colour count, opens the output, and makes a palette
 * with its inverse table from the colour set, the shared histogram or a count of the picture's own
 * pixels. Rows are then composited, mapped to palette indexes, coded by one LZW coder that keeps
 * its state from row to row, and cut into sub-blocks of at most 255 bytes. With transparency on,
 * the last palette entry is reserved for it throughout: in the palette, the mapping and the
 * control block. For several pictures with one palette, the histogram is begun, filled and used
 * before it is ended.
 */
#include "FileFormats/gif_writer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Base/current_document.h"
#include "Color/current_color_set.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/progress_display.h"
#include "FileFormats/buffered_stream.h"
#include "FileFormats/color_histogram.h"
#include "FileFormats/color_reduction.h"
#include "FileFormats/document_output_file.h"
#include "FileFormats/document_resources.h"
#include "FileFormats/frame_stack_file.h"
#include "FileFormats/frame_stack_operations.h"
#include "FileFormats/gif_options_dialog.h"
#include "FileFormats/image_maps.h"
#include "FileFormats/jpeg_files.h"
#include "FileFormats/movie_exports.h"
#include "FileFormats/saved_sf_state.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/mask_channel.h"

// Read directly by the counting, palette and mapping code, so an option changed between making a
// palette and writing the rows would make the two disagree about which pixels are transparent.
gif_options_record gif_options;

namespace {

constexpr OSType kGifType = four_cc("GIFf");
constexpr OSType kGifCreator = four_cc("RUVI");
constexpr int16_t kGifMessageList = 1;
constexpr uint32_t kGifMemoryReserve = 200000;

// ---- LZW coder state: one image at a time ----

constexpr int32_t kGifArenaBytes = 512000;
// A table string is one symbol longer than another string of the table, and the table holds fewer
// than 4096 codes, so lengths stay well below this limit and fit the entry's 16 bits.
constexpr int32_t kGifLongestString = 10000;
// The table is cleared when less than this is free. A string of L symbols needs its shorter
// prefixes stored too, about L * L / 2 bytes at 8 bits a symbol, so 512000 bytes allow a length of
// about 1011, and the next string still fits into 2000 bytes.
constexpr int32_t kGifArenaLow = 2000;
// Codes have at most 12 bits, so 4095 is the highest possible. The table is cleared once the next
// free code reaches 4094, which makes 4093 the last code assigned.
constexpr int32_t kGifCodeLimit = 4094;
// Slots of the string table: twice the codes a table holds, so that a probe seldom meets another key.
constexpr int32_t kGifSlotBits = 13;
// Must stay a power of two, since probing wraps with kGifSlots - 1, and larger than the number of
// codes, since a search for a missing string ends only at an empty slot.
constexpr uint32_t kGifSlots = 1u << kGifSlotBits;

struct gif_lzw_entry {
    uint16_t length;
    uint32_t offset; // the packed string in the arena
    uint32_t hash;
    int16_t prefix; // the entry of the string without its last symbol (-1 for a root)
    uint8_t last;   // the last symbol
};

// The key of the string that extends the prefix's string by the symbol, never 0 (an empty slot). Each
// string has one entry at most, so the entry of the current string's code extended by the symbol holds
// the same symbols exactly when it has this key: neither the symbols nor the rolling hash need comparing.
// The rolling hash would be no key anyway: a run of one symbol hashes alike at every length.
uint32_t string_key(int32_t prefix, uint8_t symbol) {
    // The symbol fills the low 8 bits and the prefix the bits above, so different pairs give
    // different keys: prefix 5 with symbol 3 gives 5 * 256 + 3 + 1 = 1284.
    return (uint32_t(prefix) << 8 | symbol) + 1;
}

uint32_t first_slot(uint32_t key) {
    // The product wraps at 32 bits and its top 13 bits are the slot, so the result is below 8192
    // and neighbouring keys are spread apart.
    return (key * 2654435761u) >> (32 - kGifSlotBits);
}

// Everything that must survive from one row to the next: the string table, the unfinished string
// and the bits not yet written. The tables and arena are too large for the stack, so gif_coder
// keeps one on the heap.
struct gif_lzw_coder {
    int16_t m = 8;
    int16_t width = 9;
    int32_t clear = 256, end = 257, next_free = 258;
    gif_lzw_entry entries[4096];
    // Open addressing over the strings of two symbols or more (roots are their own codes): the key of
    // each slot, 0 when empty, and the code it holds.
    uint32_t slot_keys[kGifSlots];
    int16_t slot_codes[kGifSlots];
    std::vector<uint8_t> arena;
    // Together they make up kGifArenaBytes: a string added moves its packed size from free to
    // used.
    int32_t arena_used = 0, arena_free = 0;
    // The string matched so far, as its code and its number of symbols. Length 0 means that no
    // string is open, at the start of a stream or just after a clear code.
    int32_t code = 0, length = 0;
    uint32_t hash = 0;
    // Bits waiting for a full byte, the earliest in the lowest place. Between codes fewer than 8
    // are held.
    uint32_t acc = 0;
    int32_t bits = 0;

    int32_t packed_bytes(int32_t n) const {
        // Rounded up to whole bytes: 5 symbols of 3 bits are 15 bits and take (15 + 7) / 8 = 2
        // bytes.
        return m == 8 ? n : (n * m + 7) / 8;
    }

    // Returns to the state that follows a clear code. acc and bits are left alone, because the
    // clear code itself may still be partly waiting in them. m and clear must be set beforehand.
    void reset_table() {
        std::fill(std::begin(slot_keys), std::end(slot_keys), 0u);
        const int32_t roots = 1 << m;
        for (int32_t s = 0; s < roots; ++s) {
            // A root is stored as pack_codes would pack it, with the symbol in the top bits:
            // symbol 5 at 3 bits becomes 5 << 5 = 160.
            arena[size_t(s)] = m == 8 ? uint8_t(s) : uint8_t(s << (8 - m));
            entries[s] = gif_lzw_entry{1, uint32_t(s), uint32_t(s), -1, uint8_t(s)};
        }
        arena_used = roots;
        arena_free = kGifArenaBytes - roots;
        // The clear and end codes take the two numbers after the roots, so with m = 8 the first
        // new string gets 258 and codes start 9 bits wide.
        next_free = clear + 2;
        width = int16_t(m + 1);
        length = 0;
    }

    // The code of the prefix's string extended by the symbol, or -1 when the table has none.
    int32_t find(int32_t prefix, uint8_t symbol) const {
        const uint32_t key = string_key(prefix, symbol);
        // Linear probing that wraps at the table's end. Slots are emptied only all together by
        // reset_table, so an empty slot proves that the string is absent.
        for (uint32_t i = first_slot(key);; i = (i + 1) & (kGifSlots - 1)) {
            if (slot_keys[i] == key) return slot_codes[i];
            if (slot_keys[i] == 0) return -1;
        }
    }

    // The string must not be in the table yet, as no check is made for an equal key.
    // lzw_encode_row calls this only after find returned -1.
    void insert(int32_t prefix, uint8_t symbol, int32_t assigned) {
        const uint32_t key = string_key(prefix, symbol);
        uint32_t i = first_slot(key);
        while (slot_keys[i] != 0)
            i = (i + 1) & (kGifSlots - 1);
        slot_keys[i] = key;
        slot_codes[i] = int16_t(assigned);
    }
};

gif_lzw_coder* g_gif_coder = nullptr;

// Creates the coder at first use and keeps it for later images. There is just one, so two images
// cannot be coded in turns.
gif_lzw_coder& gif_coder() {
    if (!g_gif_coder) {
        g_gif_coder = new gif_lzw_coder;
        g_gif_coder->arena.assign(kGifArenaBytes, 0);
    }
    return *g_gif_coder;
}

// The bits pushed out at the top come back at the bottom, so early symbols of a string keep their
// influence on the hash.
uint32_t rotate_left_7(uint32_t v) {
    return v << 7 | v >> 25;
}

// ---- Palettes that hold every colour exactly ----

// The distinct colours of the pixels that are written opaque, as long as there are no more than a
// palette holds: the 5-bit histogram cannot tell colours of one cell apart.
struct gif_exact_colors {
    static constexpr size_t kMost = 256;
    std::vector<uint32_t> colors; // 0x00RRGGBB, sorted
    bool more = false;            // more colours than any palette holds
    // No 24-bit colour has this value, so the first pixel is looked up and not taken for a repeat.
    uint32_t last = 0xFFFFFFFFu;

    // The transparency test compares the top byte, which is 255 minus the opacity. With a
    // threshold of 0x40000000 a pixel is left out from top byte 64 up, that is at opacity 191 or
    // less.
    void add(const uint32_t* pixels, int32_t count, bool transparent, uint32_t threshold) {
        for (int32_t i = 0; i < count && !more; ++i) {
            if (transparent && (pixels[i] & 0xFF000000u) >= threshold) continue;
            const uint32_t rgb = pixels[i] & 0x00FFFFFFu;
            // Runs of one colour skip the binary search, which pays off in flat artwork.
            if (rgb == last) continue;
            last = rgb;
            const auto at = std::lower_bound(colors.begin(), colors.end(), rgb);
            if (at != colors.end() && *at == rgb) continue;
            // The 257th distinct colour ends the collecting for good: the list is dropped, later
            // calls do nothing, and fit answers false.
            if (colors.size() == kMost) {
                more = true;
                colors.clear();
                break;
            }
            // Inserting at the lower bound keeps the list sorted and free of duplicates, on which
            // the binary searches here and in gif_map_row depend.
            colors.insert(at, rgb);
        }
    }
    // Uses the transparency options as they stand at the moment of counting. A pixel left out now
    // but written opaque later would get only the nearest palette entry.
    void add_row(const uint32_t* pixels, int32_t count) {
        add(pixels, count, gif_options.transparent != 0, gif_options.threshold);
    }
    bool fit(int32_t entries) const { return !more && int32_t(colors.size()) <= entries; }
};

// The palette last made from exact colours, known by its table's seed: its entries are the colours in
// order.
struct gif_exact_palette {
    int32_t seed = 0;
    bool valid = false;
    std::vector<uint32_t> colors;
};
// One palette is remembered at a time. When another exact palette is made, a table from before no
// longer matches the seed and is mapped through its inverse table or by dithering.
gif_exact_palette g_exact_palette;

// ---- The shared histogram ----

bool g_shared_collecting = false;
gif_exact_colors g_shared_exact;

// GIF numbers are stored low byte first: 300 is written as 0x2C, 0x01.
void gif_put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// The colour of the transparent entry as 8-bit components times 257.
void set_transparent_entry(color_table* t, int32_t index) {
    const uint32_t rgb = gif_options.transparent_grey ? 0xC0C0C0u : secondary_color();
    // Multiplying by 257 repeats the byte in both halves, 0xC0 becoming 0xC0C0, so the header gets
    // the exact 8-bit value back by shifting right by 8.
    t->table[index].red = uint16_t((rgb >> 16 & 0xFF) * 257);
    t->table[index].green = uint16_t((rgb >> 8 & 0xFF) * 257);
    t->table[index].blue = uint16_t((rgb & 0xFF) * 257);
}

// The inverse table over the colours pixels may take: the transparent entry is left out of it, so that
// a selected pixel of its colour never becomes transparent.
bool finish_palette(Handle table, Handle* inverse, bool transparent) {
    // The table's size field is the index of its last entry, not a count. Lowering it by one hides
    // the transparent entry while the inverse table is built; it must be restored even when that
    // fails, since write_gif_header reads the table up to it.
    color_table* t = table_of(table);
    const int16_t size = t->size;
    if (transparent && size > 0) t->size = int16_t(size - 1);
    const bool built = build_inverse_table(table, inverse, 5);
    t->size = size;
    return built;
}

// Clears the caller's handles as well as freeing them, because gif_palette_hold frees whatever
// they hold at the end of the save.
int16_t fail_palette(Handle* table, Handle* inverse) {
    free_handle(*table);
    free_handle(*inverse);
    *table = *inverse = nullptr;
    return -1;
}

// The palette from the histogram as it stands: n colours, n - 1 and the transparent entry with
// transparency on. When the picture's own colours fit, they are the palette, unchanged.
int16_t palette_from_histogram(int16_t n, Handle* table, Handle* inverse, bool free_after,
                               const gif_exact_colors& exact) {
    *table = new_palette_table(n);
    *inverse = nullptr;
    const bool transparent = gif_options.transparent != 0;
    // With n = 16 and transparency on, 15 colours are available and entry 15 is the transparent
    // one. The test for n > 1 keeps at least one colour.
    const int16_t colors = int16_t(transparent && n > 1 ? n - 1 : n);
    bool reduced = false;
    // Entry i gets the i-th colour of the sorted list. gif_map_row uses a colour's position in
    // that list as its index, so the order must not be changed here alone.
    if (*table && exact.fit(colors)) {
        color_table* t = table_of(*table);
        for (size_t i = 0; i < exact.colors.size(); ++i) {
            const uint32_t rgb = exact.colors[i];
            t->table[i].red = uint16_t((rgb >> 16 & 0xFF) * 257);
            t->table[i].green = uint16_t((rgb >> 8 & 0xFF) * 257);
            t->table[i].blue = uint16_t((rgb & 0xFF) * 257);
        }
        g_exact_palette.seed = t->seed;
        g_exact_palette.valid = true;
        g_exact_palette.colors = exact.colors;
        reduced = true;
    } else {
        reduced = *table && build_reduced_palette(*table, 0, colors, 5);
    }
    // A histogram made for a single save is given back here, on success and failure alike. The
    // shared one stays for the next picture.
    if (free_after) free_color_histogram();
    if (!reduced) return fail_palette(table, inverse);
    if (transparent) set_transparent_entry(table_of(*table), n - 1);
    if (!finish_palette(*table, inverse, transparent)) return fail_palette(table, inverse);
    return 0;
}

// ---- Writing ----

struct gif_target {
    // What the row writer needs to know about one image. The canvas and the handles are borrowed:
    // gif_palette_hold owns the handles and must outlive the writing.
    canvas* c;
    int32_t width, height;
    int16_t bits;
    Handle table, inverse;
    bool transparent, interlace, dither;
};

// The buffers of one save, given back on every exit.
struct gif_buffers {
    // The space before the row takes the string left unfinished by the previous row, so that the
    // coder sees its symbols directly in front of the new ones.
    std::vector<uint8_t> index_row; // headroom, then the row
    std::vector<uint8_t> pending;
    std::vector<uint8_t> coded;
    std::vector<uint32_t> pixels;
    std::vector<std::vector<uint8_t>> dithered; // a pass's rows, when dithering an interlaced image
    int32_t pending_count = 0;

    bool allocate(int32_t width) {
        try {
            index_row.assign(size_t(width) + kGifRowHeadroom, 0);
            // A symbol normally costs at most one 12-bit code, 1.5 bytes, so two bytes a pixel
            // cover a row. The extra 300 hold the up to 254 bytes left from earlier rows and the
            // codes that end the stream.
            pending.assign(size_t(2 * width) + 300, 0);
            coded.assign(size_t(2 * width) + 300, 0);
            pixels.assign(size_t(width), 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
};

// Appends coded bytes and writes every full 255-byte sub-block.
void queue_coded(gif_buffers& b, int32_t n) {
    // The appended bytes come on top of fewer than 255 waiting ones. With 254 waiting and 300 new,
    // two blocks of 255 are written and 44 bytes stay.
    std::memcpy(b.pending.data() + b.pending_count, b.coded.data(), size_t(n));
    b.pending_count += n;
    int32_t at = 0;
    const uint8_t full = 255;
    while (b.pending_count - at >= 255) {
        stream_write(&file_stream, &full, 1);
        stream_write(&file_stream, b.pending.data() + at, 255);
        at += 255;
    }
    // The rest moves to the front for the next call; the two ranges may overlap, hence memmove.
    std::memmove(b.pending.data(), b.pending.data() + at, size_t(b.pending_count - at));
    b.pending_count -= at;
}

void flush_pending(gif_buffers& b) {
    // A sub-block of length 0 marks the end of the image data, so an empty rest must not be
    // written as a block. The count is below 255 after queue_coded and fits the length byte.
    if (b.pending_count > 0) {
        const uint8_t n = uint8_t(b.pending_count);
        stream_write(&file_stream, &n, 1);
        stream_write(&file_stream, b.pending.data(), b.pending_count);
    }
    b.pending_count = 0;
    const uint8_t terminator = 0;
    stream_write(&file_stream, &terminator, 1);
}

void map_pixels(const gif_target& t, const uint32_t* pixels, uint8_t* indexes, bool dithered) {
    gif_map_row(t.table, t.inverse, pixels, indexes, t.width, dithered);
    if (!t.transparent) return;
    // The highest index is the transparent entry, 15 for a 4-bit palette. It is set after the
    // mapping, which by itself does not choose this entry through the inverse table.
    const uint8_t last = uint8_t((1 << t.bits) - 1);
    for (int32_t x = 0; x < t.width; ++x)
        if ((pixels[x] & 0xFF000000u) >= gif_options.threshold) indexes[x] = last;
}

// The canvas's rows coded as one image's data, its sub-blocks and terminator. rows_before and rows_all
// place the progress. 0, or the message.
int16_t write_image_rows(const gif_target& t, gif_buffers& b, output_file& out, int32_t rows_before,
                         int32_t rows_all) {
    // GIF allows no code size below 2, so a two-colour image has 1-bit palette indexes but is
    // coded with 2 bits a symbol.
    const int16_t m = int16_t(std::max<int16_t>(t.bits, 2));
    const uint8_t code_size = uint8_t(m);
    stream_write(&file_stream, &code_size, 1);
    // The four interlace passes. An image 10 rows high is written as rows 0, 8, then 4, then 2, 6,
    // then 1, 3, 5, 7, 9.
    static const int32_t kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    const int passes = t.interlace ? 4 : 1;
    uint8_t* row = b.index_row.data() + kGifRowHeadroom;
    int32_t encoded = 0;
    bool first = true;
    for (int pass = 0; pass < passes; ++pass) {
        const int32_t start = t.interlace ? kStart[pass] : 0, step = t.interlace ? kStep[pass] : 1;
        // Error diffusion carries from each row to the one below, so a dithered pass runs through
        // every row from the top and codes only its own. The dithering therefore starts afresh for
        // each pass.
        if (t.dither && !dither_begin(t.width, t.table, t.inverse)) return message_out_of_memory;
        for (int32_t y = t.dither ? 0 : start; y < t.height; y += t.dither ? 1 : step) {
            const bool coded_here = y >= start && (y - start) % step == 0;
            gif_source_row(t.c, int16_t(y), b.pixels.data());
            map_pixels(t, b.pixels.data(), row, t.dither);
            if (!coded_here) continue;
            ++encoded;
            // Counted by rows coded, not by y, because an interlaced image need not end with its
            // bottom row: at height 9 the last row coded is row 7.
            const bool last = encoded == t.height;
            int32_t n = 0;
            bool arena_full = false;
            if (!lzw_encode_row(row, t.width, b.coded.data(), &n, m, first, last, &arena_full)) {
                dither_end();
                return arena_full ? message_gif_arena_full : message_gif_compression;
            }
            first = false;
            queue_coded(b, n);
            // Coding is the last three quarters of the work. For a single picture of 100 rows the
            // progress runs from 100 to 400 of 400.
            out.row_done(rows_before + 3 * encoded, rows_all);
            // A stream error leaves the pass without changing the result; the callers learn of the
            // failed write from the output file or the stream's error field.
            if (file_stream.error != 0) break;
        }
        dither_end();
    }
    flush_pending(b);
    return 0;
}

// Frees the palette and its inverse on every way out of a save. The copies in gif_target must not
// be freed as well.
struct gif_palette_hold {
    Handle table = nullptr, inverse = nullptr;
    ~gif_palette_hold() {
        free_handle(table);
        free_handle(inverse);
    }
};

// Has to agree with the test in gif_color_count, which takes the number of colours from the set
// under the same condition.
bool color_set_applies() {
    return gif_options.use_color_set && current_color_set(0).block && current_color_set(0).count > 1;
}

int16_t open_gif_output(canvas* c, output_file& out) {
    // The size estimate is one byte a pixel plus 1024 for the rest, multiplied in 64 bits and
    // capped so that a huge canvas cannot overflow the 32-bit argument.
    const int32_t bytes = int32_t(std::min<int64_t>(int64_t(c->width) * c->height + 1024, 0x7FFFFFFF));
    const int16_t message = out.open(c, bytes, kGifType, kGifCreator, -(c->width * 4 + 512));
    // The result -1 means stop without a message, 0 an open file, and a positive number the
    // message to report.
    if (message == -1) return -1;
    if (message == 0) out.show_progress(message_gif_writing);
    return message;
}

void gif_report_and_end(int16_t message) {
    set_cursor_by_id(cursor_arrow, false);
    if (message > 0) report_error(message);
}

// Transparency on for the scope when asked, the option as it was afterwards.
class gif_transparency_kept {
  public:
    // The option is saved before the body changes it. The object must exist before gif_options is
    // read for the palette and stay until the rows are written.
    explicit gif_transparency_kept(bool on) : kept_(gif_options.transparent) {
        if (on) gif_options.transparent = 1;
    }
    ~gif_transparency_kept() { gif_options.transparent = kept_; }
    gif_transparency_kept(const gif_transparency_kept&) = delete;
    gif_transparency_kept& operator=(const gif_transparency_kept&) = delete;

  private:
    uint8_t kept_;
};

} // namespace

// ---- Transparency and mapping ----

mask_channel* gif_transparency_mask(canvas* c) {
    // The masks form a ring through the canvas's own list head, so a head that points to itself is
    // an empty list. Only the first mask counts as transparency.
    if (!c || !c->masks.next || c->masks.next == &c->masks) return nullptr;
    return reinterpret_cast<mask_channel*>(c->masks.next);
}

// The one source of pixels for counting and for writing, so both see the same colours and the same
// transparency in the top byte.
void gif_source_row(canvas* c, int16_t y, uint32_t* pixels) {
    composite_canvas_row(c, y, 0, c->width, pixels, false);
    mask_channel* mask = gif_transparency_mask(c);
    IPictureDatabase* values = mask ? slot_database(mask->plane) : nullptr;
    // The top byte becomes 255 minus the opacity, as the TIFF writer reads the same mask.
    if (values) values->pb_get_mask(y, 0, c->width, pixels, 3, mask->inverted_in_file == 0);
}

bool gif_palette_exact(Handle table) {
    const color_table* t = table_of(table);
    return t && g_exact_palette.valid && g_exact_palette.seed == t->seed;
}

// An exact palette is looked up colour by colour and the dither flag is ignored, as there is no
// error to spread. Otherwise dithering relies on an earlier dither_begin with the same table.
void gif_map_row(Handle table, Handle inverse, const uint32_t* pixels, uint8_t* indexes, int32_t count,
                 bool dither) {
    if (!gif_palette_exact(table)) {
        if (dither)
            dither_row(pixels, indexes, count);
        else
            map_row_direct(pixels, indexes, count, inverse);
        return;
    }
    const std::vector<uint32_t>& colors = g_exact_palette.colors;
    // These cells have 5 bits a component, so the inverse table must have been built with 5, as
    // finish_palette does.
    const uint8_t* cells = inverse_cells(inverse);
    uint32_t last = 0xFFFFFFFFu;
    uint8_t index = 0;
    for (int32_t x = 0; x < count; ++x) {
        const uint32_t rgb = pixels[x] & 0x00FFFFFFu;
        if (rgb != last) {
            last = rgb;
            const auto at = std::lower_bound(colors.begin(), colors.end(), rgb);
            // A colour left out of the palette (a pixel that becomes transparent) takes its nearest entry.
            index = at != colors.end() && *at == rgb ? uint8_t(at - colors.begin())
                                                     : cells[histogram_cell(rgb, 5)];
        }
        indexes[x] = index;
    }
}

// ---- LZW ----

int32_t pack_codes(uint8_t* output, const uint8_t* symbols, int16_t bits, int32_t count) {
    if (bits == 8) {
        std::memcpy(output, symbols, size_t(count));
        return count;
    }
    uint32_t acc = 0;
    int32_t held = 0, n = 0;
    for (int32_t i = 0; i < count; ++i) {
        acc = acc << bits | (symbols[i] & ((1u << bits) - 1));
        held += bits;
        if (held >= 8) {
            held -= 8;
            output[n++] = uint8_t(acc >> held);
        }
    }
    if (held > 0) output[n++] = uint8_t(acc << (8 - held));
    return n;
}

// The inverse of pack_codes. The count has to be given, because the zero bits that fill the last
// byte look like symbols.
void unpack_codes(uint8_t* output, const uint8_t* packed, int16_t bits, int32_t count) {
    if (bits == 8) {
        std::memcpy(output, packed, size_t(count));
        return;
    }
    uint32_t acc = 0;
    int32_t held = 0;
    const uint32_t mask = (1u << bits) - 1;
    for (int32_t i = 0; i < count; ++i) {
        // Symbols have fewer than 8 bits here, so one more byte is enough, and no byte is read
        // beyond those that hold the count.
        if (held < bits) {
            acc = acc << 8 | *packed++;
            held += 8;
        }
        held -= bits;
        output[i] = uint8_t(acc >> held & mask);
    }
}

// Drops unwritten bits and the open string of an earlier image, even one that failed halfway. The
// code size and clear code are set first because reset_table works from them. No clear code is
// written here; lzw_encode_row does that on the first row.
void reset_lzw_encoder(int16_t code_size) {
    gif_lzw_coder& z = gif_coder();
    z.m = code_size;
    z.clear = 1 << code_size;
    z.end = z.clear + 1;
    z.acc = 0;
    z.bits = 0;
    z.hash = 0;
    z.code = 0;
    z.reset_table();
}

// Rows of one image must come in order through the same buffer, with kGifRowHeadroom writable
// bytes before indexes. A row that ends inside a string of 3 symbols leaves them at indexes[-3] to
// indexes[-1], and the next call continues from there, so strings run across row ends. A
// single-row image passes first and last together.
bool lzw_encode_row(uint8_t* indexes, int32_t count, uint8_t* output, int32_t* output_length, int16_t code_size,
                    bool first, bool last, bool* arena_full) {
    if (arena_full) *arena_full = false;
    *output_length = 0;
    if (code_size < 2 || code_size > 8) return false;
    gif_lzw_coder& z = gif_coder();
    if (first) reset_lzw_encoder(code_size);
    // The state the loop changes on every symbol is kept in locals: the bytes written through the output
    // pointer could otherwise be taken to change it.
    int32_t code = z.code, length = z.length, width = z.width;
    uint32_t hash = z.hash, acc = z.acc;
    int32_t bits = z.bits;
    uint8_t* out = output;
    // Fills bytes from the lowest bit. The clear code 256 at 9 bits writes 0x00 and keeps one bit
    // set; code 5 after it adds 5 << 1 and writes 0x0B. At most 7 held bits plus 12 new ones fit
    // the accumulator.
    auto put = [&](int32_t value, int32_t w) {
        acc |= uint32_t(value) << bits;
        bits += w;
        while (bits >= 8) {
            *out++ = uint8_t(acc);
            acc >>= 8;
            bits -= 8;
        }
    };
    if (first) put(z.clear, width);
    bool ok = true;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t s = indexes[i];
        // After a clear code or at the start, the symbol opens a string and nothing is written
        // yet.
        if (length == 0) {
            code = s;
            length = 1;
            hash = s;
            continue;
        }
        const int32_t n = length + 1;
        const uint32_t h = rotate_left_7(hash) + s;
        const int32_t found = n <= kGifLongestString ? z.find(code, s) : -1;
        // The longer string is known already, so matching goes on without output; this is where
        // the compression comes from.
        if (found >= 0) {
            code = found;
            length = n;
            hash = h;
            continue;
        }
        // The longest known string is written, the string with s added becomes a new entry, and s
        // opens the next string.
        put(code, width);
        // The new string's n symbols end at position i and may begin in the headroom, when it was
        // started in an earlier row. That is why it may not be longer than the headroom.
        const int32_t bytes = z.packed_bytes(n);
        if (n > kGifLongestString || n > kGifRowHeadroom || bytes >= z.arena_free) {
            if (arena_full) *arena_full = n <= kGifLongestString && bytes >= z.arena_free;
            ok = false;
            break;
        }
        (void)pack_codes(z.arena.data() + z.arena_used, indexes + i - length, z.m, n);
        const int32_t assigned = z.next_free++;
        z.entries[assigned] = gif_lzw_entry{uint16_t(n), uint32_t(z.arena_used), h, int16_t(code), s};
        z.insert(code, s, assigned);
        z.arena_used += bytes;
        z.arena_free -= bytes;
        // A decoder adds its entries one code later than the coder, so the width grows only when
        // the first code that needs it has been assigned: after 512, not 511, codes become 10 bits
        // wide. They stop at 12.
        if (assigned == (1 << width) && width < 12) ++width;
        code = s;
        length = 1;
        hash = s;
        // Starts a new table before codes or arena run out. The symbol s is already the open
        // string, so its code must go out before the clear code or the pixel would be lost. After
        // the image's last pixel no new table is needed.
        if ((z.next_free >= kGifCodeLimit || z.arena_free < kGifArenaLow) && (i + 1 < count || !last)) {
            put(code, width);
            put(z.clear, width);
            z.reset_table();
            width = z.width;
            length = 0;
        }
    }
    if (ok && last) {
        if (length > 0) put(code, width);
        // Reading the last string's code makes the decoder add one more entry. If that fills the
        // current width, it expects the end code one bit wider: with 512 as the next free code, 10
        // bits and not 9.
        const int32_t w = z.next_free == (1 << width) && width < 12 ? width + 1 : width;
        put(z.end, w);
        // Only full bytes leave the accumulator, so up to 7 bits of the end code could remain
        // there. Five zero codes push them out: even at the narrowest width of 3 they add 15 bits.
        for (int i = 0; i < 5; ++i)
            put(0, w);
        acc = 0;
        bits = 0;
        length = 0;
    } else if (ok && length > 0) {
        // The unfinished string goes before the next row.
        std::memmove(indexes - length, indexes + count - length, size_t(length));
    }
    // The locals go back into the coder after a failure too. Such a stream cannot be continued;
    // the next image starts clean by passing first.
    z.code = code;
    z.length = length;
    z.width = int16_t(width);
    z.hash = hash;
    z.acc = acc;
    z.bits = bits;
    *output_length = int32_t(out - output);
    return ok;
}

// ---- Blocks ----

int16_t write_gif_header(bool version_89a, int32_t width, int32_t height, int16_t bits, const Handle table) {
    uint8_t b[13];
    std::memcpy(b, version_89a ? "GIF89a" : "GIF87a", 6);
    gif_put16(b + 6, uint32_t(width));
    gif_put16(b + 8, uint32_t(height));
    // The top bit announces a global colour table and the low three bits give its size as bits -
    // 1: 8 bits give 0xFF, a table of 256 colours.
    b[10] = uint8_t(0xF8 + (bits - 1));
    b[11] = 0;
    // The pixel aspect ratio, which GIF reads as (value + 15) / 64: 49 gives exactly 1, square
    // pixels.
    b[12] = 49;
    stream_write(&file_stream, b, 13);
    const color_table* t = table_of(table);
    const int32_t n = 1 << bits;
    // The file must hold exactly 2 to the power of bits colours, 48 bytes for 4 bits, so entries
    // that the table lacks are written as black.
    std::vector<uint8_t> rgb(size_t(3 * n), 0);
    for (int32_t i = 0; i < n && t && i <= t->size; ++i) {
        rgb[size_t(3 * i)] = uint8_t(t->table[i].red >> 8);
        rgb[size_t(3 * i + 1)] = uint8_t(t->table[i].green >> 8);
        rgb[size_t(3 * i + 2)] = uint8_t(t->table[i].blue >> 8);
    }
    stream_write(&file_stream, rgb.data(), int32_t(rgb.size()));
    return 0;
}

int16_t write_loop_extension(uint16_t loop_count) {
    uint8_t b[19] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01, 0, 0, 0};
    // A count of 0 is commonly read as endless repetition. The block belongs after the header and
    // before the first frame.
    gif_put16(b + 16, loop_count);
    stream_write(&file_stream, b, 19);
    return 0;
}

int16_t write_graphic_control(uint8_t disposal, uint16_t delay, bool transparent, int16_t bits) {
    uint8_t b[8] = {0x21, 0xF9, 0x04, 0, 0, 0, 0, 0};
    // The disposal method sits above the transparency bit: disposal 2 with transparency gives
    // 0x09.
    b[3] = uint8_t((disposal & 7) << 2 | (transparent ? 1 : 0));
    gif_put16(b + 4, delay);
    // The same last entry that map_pixels writes and set_transparent_entry colours; the three have
    // to change together.
    b[6] = transparent ? uint8_t((1 << bits) - 1) : 0;
    stream_write(&file_stream, b, 8);
    return 0;
}

int16_t write_image_descriptor(int32_t width, int32_t height, bool interlaced) {
    uint8_t b[10] = {0x2C, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The image starts at the top left corner, and the flags below announce no colour table of its
    // own, so it uses the one after the header.
    gif_put16(b + 5, uint32_t(width));
    gif_put16(b + 7, uint32_t(height));
    b[9] = interlaced ? 0x40 : 0;
    stream_write(&file_stream, b, 10);
    return 0;
}

// ---- Palettes ----

int16_t gif_color_count(gif_options_record* options) {
    const color_set_block set = current_color_set(0);
    if (options->use_color_set && set.block && set.count > 1) {
        int16_t bits = 1;
        while (bits < 8 && (1 << bits) < set.count) ++bits;
        options->bits = bits;
        return int16_t(1 << bits);
    }
    options->bits = std::clamp<int16_t>(options->bits, 1, 8);
    return int16_t(1 << options->bits);
}

int16_t palette_from_color_set(int16_t n, Handle* table, Handle* inverse) {
    *table = new_palette_table(n);
    *inverse = nullptr;
    if (!*table) return -1;
    const color_set_block set = current_color_set(0);
    color_table* t = table_of(*table);
    for (int32_t i = 0; i < n && set.block && i < set.count; ++i) {
        uint32_t rgb = 0;
        std::memcpy(&rgb, reinterpret_cast<const uint8_t*>(*set.block) + i * kColorSetEntrySize + kColorSetEntryColor, 4);
        t->table[i].red = uint16_t((rgb >> 16 & 0xFF) * 257);
        t->table[i].green = uint16_t((rgb >> 8 & 0xFF) * 257);
        t->table[i].blue = uint16_t((rgb & 0xFF) * 257);
    }
    const bool transparent = gif_options.transparent != 0;
    // The transparent colour takes the last entry even when the set fills the palette, so the 16th
    // colour of a 16-colour set gives way to it.
    if (transparent) set_transparent_entry(t, n - 1);
    if (!finish_palette(*table, inverse, transparent)) return fail_palette(table, inverse);
    return 0;
}

// Counts with a histogram of its own and releases it before returning. For the current frame stack
// all readable frames are counted, so that one palette suits the whole animation; the frames are
// read into the canvas itself, whose content changes meanwhile.
int16_t palette_by_reduction(canvas* c, int16_t n, Handle* table, Handle* inverse) {
    *table = *inverse = nullptr;
    // The counts collected over several pictures stay for the exports that share them.
    const color_histogram_aside shared;
    if (!c || !alloc_color_histogram(5)) return -1;
    std::vector<uint32_t> row;
    try {
        row.assign(size_t(std::max<int16_t>(c->width, 1)), 0);
    } catch (const std::bad_alloc&) {
        // palette_from_histogram, which otherwise frees the counts, is not reached on this path.
        free_color_histogram();
        return -1;
    }
    gif_exact_colors exact;
    auto count_canvas = [&] {
        for (int16_t y = 0; y < c->height; ++y) {
            gif_source_row(c, y, row.data());
            histogram_add_pixels(row.data(), c->width, 5);
            exact.add_row(row.data(), c->width);
        }
    };
    auto* stack = static_cast<frame_stack*>(c->frame_stack);
    if (stack && is_frame_stack_current() && c == current_canvas) {
        for (int32_t f = 0; f < stack->header.frame_count; ++f)
            if (read_frame(stack, f, c)) count_canvas();
        // The canvas shows its own frame again.
        if (stack->current_frame < stack->header.frame_count) (void)read_frame(stack, stack->current_frame, c);
    } else {
        count_canvas();
    }
    return palette_from_histogram(n, table, inverse, true, exact);
}

// Leaves the counts in place, so each picture of an export can make its palette from them until
// end_shared_histogram.
int16_t palette_from_shared_histogram(int16_t n, Handle* table, Handle* inverse) {
    *table = *inverse = nullptr;
    if (!color_histogram) return -1;
    return palette_from_histogram(n, table, inverse, false, g_shared_exact);
}

// ---- Shared histogram ----

void begin_shared_histogram() {
    // When there is no memory for the counts, collecting stays off and save_gif makes a palette
    // for each picture instead.
    g_shared_collecting = alloc_color_histogram(5);
    g_shared_exact = gif_exact_colors{};
}

// Set the options before adding pictures, since transparency decides which pixels join the exact
// colours. Returns -1 when no collection is running.
int16_t add_picture_to_shared_histogram(canvas* c) {
    if (!c || !shared_histogram_collecting()) return -1;
    std::vector<uint32_t> row;
    try {
        row.assign(size_t(std::max<int16_t>(c->width, 1)), 0);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // Counting is the first quarter of an export's work.
    scoped_progress progress(message_gif_writing);
    for (int16_t y = 0; y < c->height; ++y) {
        gif_source_row(c, y, row.data());
        histogram_add_pixels(row.data(), c->width, color_histogram_bits);
        g_shared_exact.add_row(row.data(), c->width);
        (void)set_progress_fraction(0.25 * double(y + 1) / double(c->height), false);
    }
    return 0;
}

void end_shared_histogram() {
    free_color_histogram();
    g_shared_collecting = false;
    g_shared_exact = gif_exact_colors{};
}

bool shared_histogram_collecting() {
    // The flag alone is not enough, because the histogram pointer can be null while a collection
    // is still marked as begun.
    return g_shared_collecting && color_histogram;
}

void set_gif_options(int16_t bits, uint8_t interlace, uint8_t dither, uint8_t transparent, uint8_t grey,
                     uint8_t shared) {
    // A bits value of 9 stands for the colour set. The old depth is kept then, and gif_color_count
    // replaces it with the one the set needs when the set can be used.
    gif_options.bits = bits == 9 ? gif_options.bits : bits;
    gif_options.use_color_set = bits == 9 ? 1 : 0;
    gif_options.interlace = interlace;
    gif_options.dither = dither;
    gif_options.transparent = transparent;
    gif_options.transparent_grey = grey;
    gif_options.shared_palette = shared;
    gif_options.threshold = 0x40000000;
    gif_options.loop = 0;
    jpeg_export_settings.ncsa_map = jpeg_export_settings.cern_map = jpeg_export_settings.client_side_map = 0;
}

// ---- Saving ----

int16_t save_gif(canvas* c, bool interactive) {
    if (!RIP_instance().GetTileManager().memory_prep(kGifMemoryReserve)) {
        report_error(message_out_of_memory);
        return 1;
    }
    if (interactive && !gif_options_dialog(c, &gif_options)) return 3;
    // Saved without the dialog, a picture that holds transparency keeps it; the options stay as they were.
    const gif_transparency_kept kept(!interactive && gif_transparency_mask(c));
    set_cursor_by_id(cursor_watch, false);
    if (!c || c->width <= 0 || c->height <= 0) {
        gif_report_and_end(message_gif_empty);
        return 1;
    }
    const int16_t n = gif_color_count(&gif_options);
    output_file out;
    int16_t message = open_gif_output(c, out);
    if (message == -1) {
        gif_report_and_end(0);
        return 1;
    }
    gif_palette_hold palette;
    gif_buffers buffers;
    gif_target t{c, c->width, c->height, gif_options.bits, nullptr, nullptr, gif_options.transparent != 0,
                 gif_options.interlace != 0, gif_options.dither != 0};
    if (message == 0) {
        int16_t made;
        if (color_set_applies())
            made = palette_from_color_set(n, &palette.table, &palette.inverse);
        else if (shared_histogram_collecting() && gif_options.shared_palette)
            made = palette_from_shared_histogram(n, &palette.table, &palette.inverse);
        else
            made = palette_by_reduction(c, n, &palette.table, &palette.inverse);
        // Making the palette counts as the first quarter of the progress; write_image_rows
        // continues from there.
        out.row_done(c->height, 4 * c->height);
        t.table = palette.table;
        t.inverse = palette.inverse;
        // Colours kept exactly need no diffusion.
        t.dither = t.dither && !gif_palette_exact(t.table);
        if (made != 0 || !buffers.allocate(c->width)) message = message_out_of_memory;
    }
    if (message == 0) {
        // The graphic control block for transparency exists only in version 89a. An opaque picture
        // without interlacing is marked 87a.
        write_gif_header(t.transparent || t.interlace, t.width, t.height, t.bits, t.table);
        if (t.transparent) write_graphic_control(0, 0, true, t.bits);
        write_image_descriptor(t.width, t.height, t.interlace);
        message = write_image_rows(t, buffers, out, t.height, 4 * t.height);
    }
    if (message == 0) {
        const uint8_t trailer = 0x3B;
        stream_write(&file_stream, &trailer, 1);
        // The file takes the old one's place only when every byte reached it.
        message = out.finish();
    }
    gif_report_and_end(message);
    if (message != 0) return 1;
    // Runs only once the file is finished, and only for a save made through the dialog.
    if (interactive) write_document_resources(c, nullptr);
    write_chosen_image_maps(c);
    return 0;
}

// Writes the frames at the place named by the canvas, with one palette for the whole animation.
// Each frame is read into the canvas in turn, so the canvas content changes during the save.
int16_t write_frame_stack_gif(canvas* c) {
    auto* stack = c ? static_cast<frame_stack*>(c->frame_stack) : nullptr;
    if (!stack) return 1;
    if (!RIP_instance().GetTileManager().memory_prep(kGifMemoryReserve)) {
        report_error(message_out_of_memory);
        return 1;
    }
    set_cursor_by_id(cursor_watch, false);
    if (c->width <= 0 || c->height <= 0 || stack->header.frame_count <= 0) {
        gif_report_and_end(message_gif_empty);
        return 1;
    }
    const int32_t frames = stack->header.frame_count;
    const int16_t n = gif_color_count(&gif_options);
    output_file out;
    int16_t message = open_gif_output(c, out);
    if (message == -1) {
        gif_report_and_end(0);
        return 1;
    }
    gif_palette_hold palette;
    gif_buffers buffers;
    gif_target t{c, c->width, c->height, gif_options.bits, nullptr, nullptr, gif_options.transparent != 0,
                 gif_options.interlace != 0, gif_options.dither != 0};
    // Counting takes one share and coding three. With 10 frames of 100 rows the total is 4000, and
    // the third frame's coding starts at 1000 + 600 = 1600.
    const int32_t rows_all = 4 * frames * c->height;
    if (message == 0) {
        int16_t made;
        if (color_set_applies()) {
            made = palette_from_color_set(n, &palette.table, &palette.inverse);
        } else {
            // Stays -1 when the histogram cannot be allocated and is then reported as lack of
            // memory.
            made = -1;
            const color_histogram_aside shared;
            if (alloc_color_histogram(5)) {
                std::vector<uint32_t> row(size_t(c->width));
                gif_exact_colors exact;
                for (int32_t f = 0; f < frames; ++f) {
                    // An unreadable frame is merely left out of the count here, but in the writing
                    // loop below it ends the save with a message.
                    if (!read_frame(stack, f, c)) continue;
                    for (int16_t y = 0; y < c->height; ++y) {
                        gif_source_row(c, y, row.data());
                        histogram_add_pixels(row.data(), c->width, 5);
                        exact.add_row(row.data(), c->width);
                    }
                    out.row_done((f + 1) * c->height, rows_all);
                }
                made = palette_from_histogram(n, &palette.table, &palette.inverse, true, exact);
            }
        }
        t.table = palette.table;
        t.inverse = palette.inverse;
        t.dither = t.dither && !gif_palette_exact(t.table);
        if (made != 0 || !buffers.allocate(c->width)) message = message_out_of_memory;
    }
    if (message == 0) {
        // Version 89a in every case, because each frame is preceded by a graphic control block
        // with its delay and disposal.
        write_gif_header(true, t.width, t.height, t.bits, t.table);
        if (gif_options.loop) write_loop_extension(gif_options.loop_count);
        for (int32_t f = 0; f < frames && message == 0 && file_stream.error == 0; ++f) {
            if (!read_frame(stack, f, c)) {
                message = message_write_incomplete;
                break;
            }
            write_graphic_control(gif_options.disposal, gif_options.frame_delay, t.transparent, t.bits);
            write_image_descriptor(t.width, t.height, t.interlace);
            message = write_image_rows(t, buffers, out, frames * c->height + 3 * f * c->height, rows_all);
        }
    }
    if (message == 0) {
        const uint8_t trailer = 0x3B;
        stream_write(&file_stream, &trailer, 1);
        message = out.finish();
    }
    // The canvas shows the frame that was current before the save again.
    if (stack->current_frame < stack->header.frame_count) (void)read_frame(stack, stack->current_frame, c);
    gif_report_and_end(message);
    return message == 0 ? 0 : 1;
}

// Returns 3 when either dialog is cancelled and otherwise the result of the writing. The place is
// asked for before the options, and nothing is written until both are confirmed.
int16_t save_frame_stack_gif() {
    canvas* c = current_canvas;
    auto* stack = c ? static_cast<frame_stack*>(c->frame_stack) : nullptr;
    // A current frame that could not be stored would be missing from the animation.
    if (!stack || !store_current_frame(stack)) return 1;
    Str255 prompt{}, name{};
    get_indexed_pstring(prompt, kGifMessageList, message_gif_prompt);
    get_indexed_pstring(name, kGifMessageList, message_gif_default_name);
    static const unsigned char kSuffix[] = "\x04.gif";
    append_pstring(name, kSuffix, 63);
    FSSpec spec{};
    folder_location* folder = SavedSFState::Instance().Slot(sf_slot_save);
    if (!ask_save_file(&spec, nullptr, prompt, name, nullptr, nullptr, kGifType, folder)) return 3;
    if (!gif_animation_options_dialog(c, &gif_options)) return 3;
    // The stack's document keeps its own file: the animation is written at the chosen place only.
    const int16_t volume = c->file_volume;
    const int32_t directory = c->file_directory;
    unsigned char kept[sizeof c->file_name];
    std::memcpy(kept, c->file_name, sizeof kept);
    // The writer takes its destination from the canvas, so the chosen place is put there for the
    // call. No return may come between this and the restoring lines, or the document would keep
    // the animation's name.
    c->file_volume = spec.vRefNum;
    c->file_directory = spec.parID;
    copy_pstring(c->file_name, spec.name, sizeof c->file_name);
    const int16_t result = write_frame_stack_gif(c);
    c->file_volume = volume;
    c->file_directory = directory;
    std::memcpy(c->file_name, kept, sizeof kept);
    return result;
}
