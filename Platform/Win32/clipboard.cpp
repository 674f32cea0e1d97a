// Global memory blocks, the clipboard with its viewer chain, and dropped-file blocks (CF_HDROP).
// The clipboard is the presenter's, the one the other programs see: text (CF_TEXT, in the Western code
// page here, UTF-8 there) and pictures (CF_DIB here, PNG there, with their alpha when they have any)
// written here are handed to it when the clipboard is closed, and what another program put there is read
// into the formats here at the first look after its change notice.
#include "Platform/Win32/win32_internal.h"

#include <algorithm>
#include <cstring>

#include "Platform/Display/display.h"
#include "Platform/Display/western_text.h"

namespace win32 {

namespace {
std::map<uint32_t, global_block> g_blocks;        // movable blocks by id
std::map<uintptr_t, global_block> g_fixed_blocks; // fixed blocks by their address
constexpr size_t max_block = size_t(1) << 31;     // a request above 2 GB is refused

std::map<UINT, HANDLE> g_clipboard;
bool g_clipboard_open = false;
bool g_clipboard_changed = false;
HWND g_clipboard_opener = nullptr;
HWND g_viewer_head = nullptr;
// The presenter's clipboard has changed since it was last read (at start it has not been read at all).
bool g_outside_unread = true;
// Text or a picture was written, or the clipboard emptied, while it was open.
bool g_written_here = false;

uint32_t read_le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The paths of a CF_HDROP block, read field by field with every offset checked against its size.
// Narrow paths are taken as they are; wide ones (UTF-16LE) are turned into UTF-8.
std::vector<std::string> drop_paths(const uint8_t* data, size_t size, bool* well_formed = nullptr) {
    std::vector<std::string> out;
    if (well_formed) *well_formed = false;
    if (!data || size < DROPFILES_HEADER_SIZE) return out;
    uint32_t offset = read_le32(data + DROPFILES_OFFSET_PFILES);
    bool wide = read_le32(data + DROPFILES_OFFSET_FWIDE) != 0;
    if (offset < DROPFILES_HEADER_SIZE || offset >= size) return out;
    size_t i = offset;
    while (i < size) {
        std::string path;
        bool terminated = false;
        if (!wide) {
            while (i < size && data[i])
                path.push_back(char(data[i++]));
            terminated = i < size;
            ++i;
        } else {
            while (i + 1 < size) {
                uint32_t u = uint32_t(data[i]) | (uint32_t(data[i + 1]) << 8);
                i += 2;
                if (!u) {
                    terminated = true;
                    break;
                }
                if (u >= 0xD800 && u <= 0xDBFF && i + 1 < size) {
                    uint32_t lo = uint32_t(data[i]) | (uint32_t(data[i + 1]) << 8);
                    if (lo >= 0xDC00 && lo <= 0xDFFF) {
                        u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                        i += 2;
                    }
                }
                if (u < 0x80)
                    path.push_back(char(u));
                else if (u < 0x800)
                    path += {char(0xC0 | (u >> 6)), char(0x80 | (u & 0x3F))};
                else if (u < 0x10000)
                    path += {char(0xE0 | (u >> 12)), char(0x80 | ((u >> 6) & 0x3F)), char(0x80 | (u & 0x3F))};
                else
                    path += {char(0xF0 | (u >> 18)), char(0x80 | ((u >> 12) & 0x3F)),
                             char(0x80 | ((u >> 6) & 0x3F)), char(0x80 | (u & 0x3F))};
            }
        }
        // A path that runs off the end of the block is not a path: the list ends before it.
        if (!terminated) break;
        if (path.empty()) {
            // The empty path that ends the list, inside the block: the block is whole.
            if (well_formed) *well_formed = true;
            break;
        }
        out.push_back(std::move(path));
    }
    return out;
}
} // namespace

global_block* find_global(HGLOBAL h) {
    if (!h) return nullptr;
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    if (v <= 0xFFFFFFFFu) {
        auto it = g_blocks.find(uint32_t(v));
        if (it != g_blocks.end()) return &it->second;
    }
    auto f = g_fixed_blocks.find(v);
    return f == g_fixed_blocks.end() ? nullptr : &f->second;
}

void release_clipboard_data(UINT format, HANDLE data) {
    if (format == CF_BITMAP)
        DeleteObject(data);
    else
        GlobalFree(data);
}

namespace {

HGLOBAL block_of(const void* data, size_t size, size_t extra_zeros) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + extra_zeros);
    if (!block) return nullptr;
    if (size) std::memcpy(GlobalLock(block), data, size);
    if (size) GlobalUnlock(block);
    return block;
}

void put_format(UINT format, HGLOBAL block) {
    if (!block) return;
    auto it = g_clipboard.find(format);
    if (it != g_clipboard.end() && it->second) release_clipboard_data(format, it->second);
    g_clipboard[format] = block;
}

// What another program put on the presenter's clipboard, in place of what was here.
void read_outside() {
    g_outside_unread = false;
    display::clipboard_contents outside;
    if (!display::current().read_clipboard(outside)) return;
    std::map<UINT, HANDLE> old = std::move(g_clipboard);
    g_clipboard.clear();
    for (auto& [format, data] : old)
        if (data) release_clipboard_data(format, data);
    if (outside.has_text) {
        const std::string text = display::utf8_to_western(outside.text);
        put_format(CF_TEXT, block_of(text.data(), text.size(), 1));
    }
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    bool has_alpha = false;
    const bool decoded =
        outside.image_type == "image/png"
            ? display::decode_png_with_alpha(outside.image.data(), outside.image.size(), pixels, width,
                                             height, &has_alpha)
        : outside.image_type == "image/bmp"
            ? bmp_to_argb(outside.image.data(), outside.image.size(), pixels, width, height, has_alpha)
            : false;
    if (decoded) {
        // A picture with transparency keeps it in a bitmap whose bit fields name its alpha; an opaque one
        // is the plain 32-bit bitmap every reader takes.
        const std::vector<uint8_t> dib = has_alpha ? argb_to_dib(pixels.data(), width, height)
                                                   : pixels_to_dib(pixels.data(), width, height);
        put_format(CF_DIB, block_of(dib.data(), dib.size(), 0));
    }
}

void read_outside_when_changed() {
    if (g_outside_unread && !g_clipboard_open) read_outside();
}

const uint8_t* block_bytes(HANDLE h, size_t* size) {
    global_block* b = find_global(h);
    if (!b) return nullptr;
    *size = b->size;
    return b->data.get();
}

// What was written here, handed to the presenter: a picture before text; an emptied clipboard empties
// it. A clipboard holding only formats of this process's own (dropped files) is not handed over.
void write_outside() {
    display::clipboard_contents ours;
    size_t size = 0;
    auto dib = g_clipboard.find(CF_DIB);
    auto text = g_clipboard.find(CF_TEXT);
    if (dib != g_clipboard.end() && dib->second) {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        bool has_alpha = false;
        const uint8_t* bytes = block_bytes(dib->second, &size);
        // A bitmap with alpha leaves as a PNG with alpha, so that its transparency reaches the others.
        if (bytes && dib_to_argb(bytes, size, pixels, width, height, has_alpha) &&
            (has_alpha ? display::encode_png_with_alpha(pixels.data(), width, height, width, ours.image)
                       : display::encode_png(pixels.data(), width, height, width, ours.image)))
            ours.image_type = "image/png";
    } else if (text != g_clipboard.end() && text->second) {
        const uint8_t* bytes = block_bytes(text->second, &size);
        if (bytes) {
            ours.text = display::western_to_utf8(std::string(
                reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), size)));
            ours.has_text = true;
        }
    } else if (!g_clipboard.empty()) {
        return;
    }
    display::current().write_clipboard(ours);
}

} // namespace

void clipboard_changed_outside() {
    g_outside_unread = true;
    if (g_viewer_head && IsWindow(g_viewer_head)) SendMessageA(g_viewer_head, WM_DRAWCLIPBOARD, 0, 0);
}

bool validate_drop_block(const uint8_t* data, size_t size) {
    bool whole = false;
    drop_paths(data, size, &whole);
    return whole;
}

void reset_clipboard() {
    g_clipboard.clear();
    g_clipboard_open = false;
    g_clipboard_changed = false;
    g_clipboard_opener = nullptr;
    g_viewer_head = nullptr;
    // What the presenter holds now was there before the reset: it is not taken in again.
    g_outside_unread = false;
    g_written_here = false;
    g_blocks.clear();
    g_fixed_blocks.clear();
}

} // namespace win32

using namespace win32;

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
    if (bytes > max_block) return nullptr;
    global_block b;
    b.data.reset(new (std::nothrow) uint8_t[bytes ? bytes : 1]);
    if (!b.data) return nullptr;
    b.size = bytes;
    b.flags = flags;
    if (flags & GMEM_ZEROINIT) std::memset(b.data.get(), 0, bytes ? bytes : 1);
    if (!(flags & GMEM_MOVEABLE)) {
        // A fixed block's handle is its address, as callers of fixed blocks expect.
        uintptr_t address = reinterpret_cast<uintptr_t>(b.data.get());
        g_fixed_blocks[address] = std::move(b);
        return reinterpret_cast<HGLOBAL>(address);
    }
    uint32_t id = new_handle_id();
    g_blocks[id] = std::move(b);
    return to_handle<HGLOBAL>(id);
}

LPVOID GlobalLock(HGLOBAL h) {
    global_block* b = find_global(h);
    if (!b) return nullptr;
    ++b->locks;
    return b->data.get();
}

BOOL GlobalUnlock(HGLOBAL h) {
    global_block* b = find_global(h);
    if (!b || b->locks == 0) return FALSE;
    --b->locks;
    return b->locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL h) {
    if (!find_global(h)) return h;
    // A block the clipboard owns stays until the clipboard lets it go.
    for (auto& [format, data] : g_clipboard)
        if (data == h) data = nullptr;
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    if (v <= 0xFFFFFFFFu && g_blocks.erase(uint32_t(v))) return nullptr;
    g_fixed_blocks.erase(v);
    return nullptr;
}

size_t GlobalSize(HGLOBAL h) {
    global_block* b = find_global(h);
    return b ? b->size : 0;
}

BOOL OpenClipboard(HWND owner) {
    if (g_clipboard_open && g_clipboard_opener != owner) return FALSE;
    read_outside_when_changed();
    g_clipboard_open = true;
    g_clipboard_opener = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    if (!g_clipboard_open) return FALSE;
    g_clipboard_open = false;
    g_clipboard_opener = nullptr;
    if (g_written_here) {
        g_written_here = false;
        write_outside();
    }
    if (g_clipboard_changed) {
        g_clipboard_changed = false;
        if (g_viewer_head && IsWindow(g_viewer_head)) SendMessageA(g_viewer_head, WM_DRAWCLIPBOARD, 0, 0);
    }
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!g_clipboard_open) return FALSE;
    std::map<UINT, HANDLE> old = std::move(g_clipboard);
    g_clipboard.clear();
    for (auto& [format, data] : old)
        if (data) release_clipboard_data(format, data);
    g_clipboard_changed = true;
    g_written_here = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    if (!g_clipboard_open || !format) return nullptr;
    // A bitmap is a GDI object; every other format is a global block.
    if (data && format != CF_BITMAP && !find_global(data)) return nullptr;
    if (data && format == CF_BITMAP && !GetObjectA(data, 0, nullptr)) return nullptr;
    auto it = g_clipboard.find(format);
    if (it != g_clipboard.end() && it->second && it->second != data)
        release_clipboard_data(format, it->second);
    g_clipboard[format] = data;
    g_clipboard_changed = true;
    if (format == CF_TEXT || format == CF_DIB) g_written_here = true;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    if (!g_clipboard_open) return nullptr;
    auto it = g_clipboard.find(format);
    return it == g_clipboard.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    read_outside_when_changed();
    auto it = g_clipboard.find(format);
    return it != g_clipboard.end() && it->second;
}

HWND SetClipboardViewer(HWND viewer) {
    if (!find_live_window(viewer)) return nullptr;
    HWND next = g_viewer_head;
    g_viewer_head = viewer;
    SendMessageA(viewer, WM_DRAWCLIPBOARD, 0, 0);
    return next;
}

BOOL ChangeClipboardChain(HWND remove, HWND next) {
    HWND head = g_viewer_head;
    if (head == remove) g_viewer_head = next;
    // The chain is kept by its members: the head hears of the change and passes it on.
    if (head && IsWindow(head)) SendMessageA(head, WM_CHANGECBCHAIN, WPARAM(remove), LPARAM(next));
    return TRUE;
}

void DragAcceptFiles(HWND h, BOOL accept) {
    window* w = find_live_window(h);
    if (!w) return;
    if (accept)
        w->ex_style |= WS_EX_ACCEPTFILES;
    else
        w->ex_style &= ~WS_EX_ACCEPTFILES;
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT buffer_size) {
    global_block* b = find_global(reinterpret_cast<HGLOBAL>(drop));
    if (!b) return 0;
    std::vector<std::string> paths = drop_paths(b->data.get(), b->size);
    if (index == 0xFFFFFFFFu) return UINT(paths.size());
    if (index >= paths.size()) return 0;
    const std::string& p = paths[index];
    if (!buffer) return UINT(p.size());
    if (buffer_size == 0) return 0;
    size_t n = std::min(p.size(), size_t(buffer_size - 1));
    std::memcpy(buffer, p.data(), n);
    buffer[n] = 0;
    return UINT(n);
}

void DragFinish(HDROP drop) {
    GlobalFree(reinterpret_cast<HGLOBAL>(drop));
}
