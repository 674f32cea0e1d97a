/*
 * Finds the image files of a folder and prepares them for a grid: which types count, what each
 * entry holds, how names sort and how large the window is. Counting and collecting go through the
 * same walk, so they apply the same filter. Collecting packs the entries into one byte block and
 * then sorts their offsets, leaving the block as it is. The size reader has to be set beforehand
 * for sizes to be known; without it entries are still made, with a size of 0.
 */
#include "Libraries/image_browser_entries.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Platform/DAR32_14/dar_files.h"

namespace {

browser_size_reader g_size_reader = nullptr;

// label is the number of the type's text among the browser's messages. 0 is kept for types not in
// the table, so the label lookup also serves as the membership test.
struct listed_type {
    OSType type;
    int16_t label;
};
constexpr listed_type kListedTypes[] = {
    {four_cc("8BPS"), 208}, {four_cc("BMP "), 109}, {four_cc("GIFf"), 407}, {four_cc("JPEG"), 414},
    {four_cc("PICT"), 107}, {four_cc("RIFF"), 105}, {four_cc("TIFF"), 106},
};
constexpr OSType kNativeType = four_cc("RIFF");

// Limits the value to what a signed 16-bit field holds: 40000 is stored as 32767 and a negative
// value as 0. The bytes are in the machine's own order, as the drawing code copies them back.
void put16(uint8_t* at, int32_t v) {
    const auto s = int16_t(std::clamp<int32_t>(v, 0, 0x7FFF));
    std::memcpy(at, &s, 2);
}

} // namespace

void set_browser_size_reader(browser_size_reader reader) {
    g_size_reader = reader;
}

bool is_browser_type(OSType type, bool native_only) {
    if (native_only) return type == kNativeType;
    return browser_type_label(type) != 0;
}

int16_t browser_type_label(OSType type) {
    for (const listed_type& t : kListedTypes)
        if (t.type == type) return t.label;
    return 0;
}

// A listed type of the file's own wins over its extension. The extension's type may itself be
// unlisted, so the caller still has to test the result.
OSType browser_file_type(OSType own, ConstStringPtr name) {
    if (browser_type_label(own) != 0 || !name) return own;
    return file_type_from_extension(std::string(reinterpret_cast<const char*>(name + 1), name[0]));
}

namespace {

// Calls each listed file of the folder, by index from 1 until the folder ends; stops when told.
template <typename Each> void walk_listed(int16_t volume, int32_t folder, bool native_only, Each each) {
    // The index is passed as a signed 16-bit number, hence the upper limit. Any error ends the
    // walk, not just the end of the folder.
    for (int32_t index = 1; index <= 0x7FFF; ++index) {
        FolderEntry e{};
        if (get_folder_entry_info_pb(volume, folder, int16_t(index), &e) != noErr) return;
        if (e.info.attributes & kFolderAttribute) continue;
        const OSType type = browser_file_type(e.info.type, e.name);
        if (!is_browser_type(type, native_only)) continue;
        if (!each(e, type)) return;
    }
}

} // namespace

int32_t count_browser_files(int16_t volume, int32_t folder, bool native_only) {
    int32_t n = 0;
    walk_listed(volume, folder, native_only, [&](const FolderEntry&, OSType) {
        ++n;
        return true;
    });
    return n;
}

// Bytes compare as signed, so those from 0x80 up sort before ASCII: 0x8E is -114 and comes before
// "A" at 65. Case counts, which puts "Zoo" before "apple". When one name begins the other, the
// shorter comes first, as "cat" before "cats".
int compare_browser_names(ConstStringPtr a, ConstStringPtr b) {
    const int n = std::min(a[0], b[0]);
    for (int i = 1; i <= n; ++i) {
        const auto x = static_cast<signed char>(a[i]), y = static_cast<signed char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return int(a[0]) - int(b[0]);
}

bool collect_browser_entries(int16_t volume, int32_t folder, bool native_only, int32_t most,
                             browser_entries* out) {
    // Earlier contents are dropped, so the same object can be filled again. An empty folder gives
    // true with no entries; false means that memory ran out.
    out->block.clear();
    out->offsets.clear();
    bool ok = true;
    try {
        out->block.reserve(kBrowserBlockStep);
        out->offsets.reserve(size_t(std::max(most, 0)) + 1);
        walk_listed(volume, folder, native_only, [&](const FolderEntry& e, OSType type) {
            if (out->count() >= most) return false;
            int32_t height = 0, width = 0;
            // A missing reader, a failed read or a side that is not positive sets both sides to 0,
            // so a half-known size is never stored.
            if (!g_size_reader || !g_size_reader(volume, folder, e.name, type, &height, &width) ||
                height <= 0 || width <= 0)
                height = width = 0;
            // An entry is the fixed head, the name's length byte and its characters, without
            // padding.
            const size_t at = out->block.size(), size = size_t(kBrowserEntryHead) + 1 + e.name[0];
            // The block grows by a step at a time, as the entries come.
            if (at + size > out->block.capacity())
                out->block.reserve(out->block.capacity() + kBrowserBlockStep);
            out->block.resize(at + size);
            uint8_t* p = out->block.data() + at;
            std::memcpy(p, &type, 4);
            put16(p + 4, width);
            put16(p + 6, height);
            std::memcpy(p + kBrowserEntryHead, e.name, size_t(e.name[0]) + 1);
            // An offset is kept instead of a pointer, because the block can move when it grows.
            out->offsets.push_back(int32_t(at));
            return true;
        });
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) {
        // Entries gathered before memory ran out are dropped too, so the caller never sees part of
        // a folder.
        out->block.clear();
        out->offsets.clear();
        return false;
    }
    const std::vector<uint8_t>& block = out->block;
    // Runs once the block has its final size, so the addresses used in comparing stay valid. Equal
    // names keep the folder's order.
    std::stable_sort(out->offsets.begin(), out->offsets.end(), [&](int32_t a, int32_t b) {
        return compare_browser_names(block.data() + a + kBrowserEntryHead,
                                     block.data() + b + kBrowserEntryHead) < 0;
    });
    return true;
}

void browser_cell_name(const uint8_t* data, int32_t read, unsigned char* out) {
    out[0] = 0;
    if (!data || read <= kBrowserEntryHead) return;
    // The length byte may promise more than was read, so the name is cut to the bytes present.
    // With an 8-byte head and 255 bytes read, 246 characters remain, and a name of 250 loses its
    // last 4.
    const int32_t there = read - kBrowserEntryHead - 1;
    const int32_t n = std::min<int32_t>(data[kBrowserEntryHead], there);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, data + kBrowserEntryHead + 1, size_t(n));
}

int16_t browser_cell_height(bool japanese) {
    return japanese ? 159 : 161;
}

// For a monitor of 1024 by 768, a menu bar of 20 and cells 161 high, top is 68 and h is 692. That
// gives (692 - 30) / 161 = 4 rows, a content height of 676 and a vertical position of 68 + 1 = 69.
browser_grid layout_browser_grid(const Rect& monitor, int16_t menu_bar, int16_t cell_height) {
    const int32_t top = monitor.top + menu_bar + 40 + 8, left = monitor.left + 8;
    const int32_t w = monitor.right - 8 - left, h = monitor.bottom - 8 - top;
    browser_grid g{};
    // A rectangle too small for one column or row still gets one.
    g.columns = int16_t(std::max<int32_t>(1, (w - 16) / kBrowserCellWidth));
    g.rows = int16_t(std::max<int32_t>(1, (h - 30) / std::max<int16_t>(cell_height, 1)));
    // The scroll bar takes 16 and the border 2; in the height, the button strip takes 30 and the
    // border 2. The browser's view rectangle subtracts the same amounts, so they must change
    // together.
    g.content_width = int16_t(g.columns * kBrowserCellWidth + 18);
    g.content_height = int16_t(g.rows * cell_height + 32);
    // A grid wider or higher than the room starts at the room's corner, never above or left of it.
    g.position.h = int16_t(left + std::max<int32_t>(0, (w - (g.columns * kBrowserCellWidth + 16) - 16) / 2));
    g.position.v = int16_t(top + std::max<int32_t>(0, (h - (g.rows * cell_height + 30) - 16) / 2));
    return g;
}
