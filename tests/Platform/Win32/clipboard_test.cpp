// Global memory, the clipboard and its viewer chain, and CF_HDROP blocks read by DragQueryFileA.
#include "win32_test_support.h"

#include <cstring>

namespace {

// Stores the value low byte first whatever the host's byte order: 0x00FF0000 becomes 00 00 FF 00.
// The vector must already reach to at + 4.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A DROPFILES header (file list at `offset`) followed by `tail`, byte by byte.
HGLOBAL drop_block(const std::vector<uint8_t>& tail, uint32_t offset = 20, bool wide = false) {
    // The 20 bytes are the list offset, the drop point's x and y, the non-client flag and the wide
    // flag, four bytes each. The offset is written as given, even a wrong one, so damaged blocks
    // can be built too.
    std::vector<uint8_t> b(20, 0);
    put32(b, 0, offset);
    put32(b, 4, 1);
    put32(b, 8, 1);
    put32(b, 16, wide ? 1 : 0);
    b.insert(b.end(), tail.begin(), tail.end());
    // The block is exactly as long as header and tail, so a path without its zero runs right up to
    // the block's end. The caller owns the block until DragFinish, GlobalFree or the clipboard
    // takes it.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, b.size());
    std::memcpy(GlobalLock(h), b.data(), b.size());
    GlobalUnlock(h);
    return h;
}

// Takes the length explicitly, because file lists contain zero bytes at which a plain C string
// would stop.
std::vector<uint8_t> bytes(const char* s, size_t n) {
    return std::vector<uint8_t>(s, s + n);
}

class ClipboardTest : public Win32Test {};

TEST_F(ClipboardTest, GlobalBlocksLockCountAndRefuseHugeRequests) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 280);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 280u);
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[279], 0);
    // Two locks need two unlocks. GlobalUnlock returns true while a lock remains and false once
    // the count reaches zero, so the false below is the normal end and not an error.
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_TRUE(GlobalUnlock(h)) << "still locked once";
    EXPECT_FALSE(GlobalUnlock(h));
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalLock(h), nullptr) << "a freed handle finds nothing";
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, size_t(1) << 40), nullptr);
    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 16);
    EXPECT_EQ(GlobalLock(fixed), static_cast<void*>(fixed)) << "a fixed block's handle is its address";
    GlobalFree(fixed);
}

TEST_F(ClipboardTest, DragQueryFileReadsCountLengthsAndPaths) {
    // Each path ends in a zero and an empty path ends the list: 11 + 12 + 15 + 1 = 39 bytes, and
    // the literal's own closing zero makes 40.
    HGLOBAL h = drop_block(bytes("/tmp/a.rif\0/tmp/bb.tif\0\"/tmp/c d.jpg\"\0\0", 40));
    HDROP drop = static_cast<HDROP>(h);
    // Index 0xFFFFFFFF asks for the number of paths. With a real index and no buffer the call
    // returns the path's length without its zero, so a caller's buffer needs one byte more.
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 3u);
    EXPECT_EQ(DragQueryFileA(drop, 1, nullptr, 0), 11u);
    char path[256];
    EXPECT_EQ(DragQueryFileA(drop, 2, path, sizeof path), 14u);
    EXPECT_STREQ(path, "\"/tmp/c d.jpg\"");
    // Five bytes hold four characters and the closing zero; the result counts the characters
    // copied, not the full length.
    EXPECT_EQ(DragQueryFileA(drop, 0, path, 5), 4u) << "cut to the buffer";
    EXPECT_STREQ(path, "/tmp");
    EXPECT_EQ(DragQueryFileA(drop, 3, path, sizeof path), 0u);
    DragFinish(drop);
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 0u);

    // Wide paths come out as UTF-8.
    std::vector<uint8_t> wide;
    for (char16_t c : std::u16string(u"/tmp/\u00e9.rif")) {
        wide.push_back(uint8_t(c & 0xFF));
        wide.push_back(uint8_t(c >> 8));
    }
    // Four zero bytes are two UTF-16 zeros, one ending the path and one ending the list.
    wide.insert(wide.end(), {0, 0, 0, 0});
    HDROP w = static_cast<HDROP>(drop_block(wide, 20, true));
    // The path has ten characters, but the accented letter takes two bytes in UTF-8, so the length
    // is 11.
    EXPECT_EQ(DragQueryFileA(w, 0, path, sizeof path), 11u);
    EXPECT_STREQ(path, "/tmp/\xc3\xa9.rif");
    DragFinish(w);
}

TEST_F(ClipboardTest, DamagedDropBlocksGiveNoPaths) {
    // Each block breaks one rule. Offset 8 points into the 20-byte header, 4000 lies beyond the
    // 24-byte block, and "/abc" fills the block to its end without a zero. In "/a", zero, "/b" the
    // first path is complete and counts, while the cut one does not.
    const struct {
        const char* name;
        std::vector<uint8_t> tail;
        uint32_t offset;
        UINT count;
    } cases[] = {
        {"list offset inside the header", bytes("/a\0\0", 4), 8, 0},
        {"list offset past the end", bytes("/a\0\0", 4), 4000, 0},
        {"path without its zero", bytes("/abc", 4), 20, 0},
        {"second path cut off", bytes("/a\0/b", 5), 20, 1},
        {"empty list", bytes("\0\0", 2), 20, 0},
    };
    for (const auto& c : cases) {
        HGLOBAL h = drop_block(c.tail, c.offset);
        EXPECT_EQ(DragQueryFileA(static_cast<HDROP>(h), 0xFFFFFFFF, nullptr, 0), c.count) << c.name;
        GlobalFree(h);
    }
    // Eight bytes cannot even hold the header, so the size has to be checked before any field is
    // read.
    HGLOBAL tiny = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8);
    EXPECT_EQ(DragQueryFileA(static_cast<HDROP>(tiny), 0xFFFFFFFF, nullptr, 0), 0u);
    GlobalFree(tiny);
}

TEST_F(ClipboardTest, HandOffThroughTheClipboardReachesTheWindowsDropHandler) {
    // Static, because a window procedure must be a lambda without captures and can reach only such
    // variables. It keeps its value between runs, hence the clear.
    static std::string received;
    received.clear();
    register_class("Drop", [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_DROPFILES) {
            char path[256];
            if (DragQueryFileA(reinterpret_cast<HDROP>(w), 0, path, sizeof path)) received = path;
            // The receiver frees the block it was handed, although the clipboard still lists it at
            // that moment.
            DragFinish(reinterpret_cast<HDROP>(w));
            return 0;
        }
        return DefWindowProcA(h, m, w, l);
    });
    HWND target =
        CreateWindowExA(0, "Drop", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(OpenClipboard(target));
    EXPECT_FALSE(OpenClipboard(nullptr)) << "open for someone else";
    HGLOBAL block = drop_block(bytes("/tmp/x.rif\0\0", 12));
    // From here on the block belongs to the clipboard, so this test never frees it directly.
    EXPECT_EQ(SetClipboardData(CF_HDROP, block), block);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_HDROP));
    EXPECT_EQ(GetClipboardData(CF_HDROP), block);
    // SendMessageA returns only after the window procedure has run, so the received path can be
    // checked without a message loop.
    SendMessageA(target, WM_DROPFILES, WPARAM(block), 0);
    CloseClipboard();
    EXPECT_EQ(received, "/tmp/x.rif");
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP)) << "the clipboard forgets a block the receiver freed";
    EXPECT_EQ(SetClipboardData(CF_TEXT, GlobalAlloc(GMEM_MOVEABLE, 4)), nullptr) << "closed";
}

TEST_F(ClipboardTest, ViewerChainHearsChangesAndRemovals) {
    register_class("Viewer");
    HWND first =
        CreateWindowExA(0, "Viewer", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND second =
        CreateWindowExA(0, "Viewer", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // SetClipboardViewer puts the window at the head of the chain and returns the former head:
    // null for the first window, then first for the second. The chain is now second, then first.
    EXPECT_EQ(SetClipboardViewer(first), nullptr);
    EXPECT_EQ(SetClipboardViewer(second), first);
    EXPECT_EQ(count_of(second, WM_DRAWCLIPBOARD), 1) << "a new viewer is told at once";
    message_log().clear();
    OpenClipboard(first);
    EmptyClipboard();
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 6);
    std::memcpy(GlobalLock(text), "hello", 6);
    GlobalUnlock(text);
    SetClipboardData(CF_TEXT, text);
    CloseClipboard();
    // The emptying and the new text fall between one open and one close, and the viewer is told
    // once for both.
    EXPECT_EQ(count_of(second, WM_DRAWCLIPBOARD), 1) << "the head of the chain hears of the change";
    EXPECT_EQ(count_of(first, WM_DRAWCLIPBOARD), 0) << "passing it on is the head's own work";

    // The removed window is not the head, so the head gets WM_CHANGECBCHAIN with that window in
    // wParam, and a real viewer would mend its own link from it. Removing the head itself, as
    // below, makes the named successor the new head.
    ChangeClipboardChain(first, nullptr);
    const logged_message* m = last_of(second, WM_CHANGECBCHAIN);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(m->wParam), first);
    ChangeClipboardChain(second, first);
    message_log().clear();
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(count_of(first, WM_DRAWCLIPBOARD), 1) << "the removed head's successor leads the chain";
}

TEST_F(ClipboardTest, ABitmapOnTheClipboardReadsBackAsBottomUp24BitRows) {
    // 3 x 2 pixels, top row first: blue in the low byte.
    const uint32_t pixels[6] = {0x00112233, 0x00445566, 0x00778899, 0x00AABBCC, 0x00DDEEFF, 0x00010203};
    HBITMAP bitmap = CreateBitmap(3, 2, 1, 32, pixels);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    EXPECT_EQ(SetClipboardData(CF_BITMAP, bitmap), bitmap);
    HBITMAP got = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    BITMAP info{};
    ASSERT_EQ(GetObjectA(got, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    BITMAPINFO bi{};
    // A positive height asks for bottom-up rows, so the second pixel row comes out first:
    // 0x00AABBCC as CC BB AA, blue before green before red.
    bi.bmiHeader = BITMAPINFOHEADER{40, 3, 2, 1, 24, BI_RGB, 0, 2800, 2800, 0, 0};
    // The filler is not zero, so the expected zeros in the three padding bytes prove that they
    // were written too.
    std::vector<uint8_t> rows(2 * 12, 0xEE); // 9 bytes a row, padded to 12
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetDIBits(dc, got, 0, 2, rows.data(), &bi, DIB_RGB_COLORS), 2);
    ReleaseDC(nullptr, dc);
    const uint8_t expected[24] = {0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0x03, 0x02, 0x01, 0, 0, 0,
                                  0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(rows.begin(), rows.end()), std::vector<uint8_t>(expected, expected + 24));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(GetObjectA(bitmap, sizeof info, &info), 0)
        << "emptying the clipboard deletes the bitmap it held";
}

// The clipboard's contents in this process, read as a program reads them.
std::string clipboard_text_here() {
    std::string out;
    if (!OpenClipboard(nullptr)) return out;
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        const char* t = static_cast<const char*>(GlobalLock(h));
        // The block need not contain a zero, so the length is limited by its size. The text is
        // copied before the clipboard closes, because the block stays the clipboard's own and is
        // only unlocked here.
        out.assign(t, strnlen(t, GlobalSize(h)));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return out;
}

std::vector<uint8_t> clipboard_dib_here() {
    std::vector<uint8_t> out;
    if (!OpenClipboard(nullptr)) return out;
    if (HANDLE h = GetClipboardData(CF_DIB)) {
        const auto* d = static_cast<const uint8_t*>(GlobalLock(h));
        // Copies the whole block, header and pixels, so the size checks in the tests measure the
        // block itself. An empty result means that the clipboard could not be opened or holds no
        // such bitmap.
        out.assign(d, d + GlobalSize(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return out;
}

void put_here(UINT format, const std::vector<uint8_t>& data) {
    // The extra zeroed byte ends CF_TEXT data, so callers pass their text without a closing zero.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, data.size() + 1);
    std::memcpy(GlobalLock(block), data.data(), data.size());
    GlobalUnlock(block);
    // A failed assertion leaves only this helper; the calling test goes on and fails at its own
    // checks.
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Removes the formats of earlier writes, so that the new one stands alone.
    EmptyClipboard();
    SetClipboardData(format, block);
    CloseClipboard();
}

// Another program's write, and the loop's look at the presenter that takes its notice.
void write_from_outside(const display::clipboard_contents& c) {
    display::write_clipboard_from_outside(c);
    MSG m;
    // Takes messages until none is left and drops them undispatched: looking at the queue is
    // enough for the notice to be taken. Without this loop a test would still see the old
    // contents.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// Text and pictures written here reach the presenter's clipboard (UTF-8 text, PNG pictures), and an
// emptied clipboard empties it; dropped files handed over in this process do not.
TEST_F(ClipboardTest, WritesReachThePresentersClipboard) {
    // The bytes are read in the Western Windows code page, where 0xE9 is an accented e and 0x80
    // the euro sign; they become two and three bytes of UTF-8.
    put_here(CF_TEXT, bytes("Caf\xE9 \x80", 6));
    display::clipboard_contents out = display::clipboard_now();
    EXPECT_TRUE(out.has_text);
    EXPECT_EQ(out.text, "Caf\xC3\xA9 \xE2\x82\xAC");

    // A 2 x 1 bitmap, 32-bit bottom-up: red then blue.
    std::vector<uint8_t> dib(48, 0);
    put32(dib, 0, 40);
    put32(dib, 4, 2);
    put32(dib, 8, 1);
    dib[12] = 1;
    dib[14] = 32;
    put32(dib, 40, 0x00FF0000);
    put32(dib, 44, 0x000000FF);
    put_here(CF_DIB, dib);
    out = display::clipboard_now();
    EXPECT_FALSE(out.has_text);
    ASSERT_EQ(out.image_type, "image/png");
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(display::decode_png(out.image.data(), out.image.size(), pixels, w, h));
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFF0000, 0x0000FF}));

    // The number of writes is compared because put_here also empties the clipboard, and here not
    // even that may reach the presenter.
    const int writes = display::clipboard_writes();
    put_here(CF_HDROP, bytes("\x14\0\0\0", 4));
    EXPECT_EQ(display::clipboard_writes(), writes) << "dropped files stay in this process";

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    out = display::clipboard_now();
    EXPECT_FALSE(out.has_text);
    EXPECT_TRUE(out.image.empty());
}

// What another program puts there is read here after its notice, and the viewer chain hears of it.
TEST_F(ClipboardTest, AnotherProgramsContentsAreReadAfterTheirNotice) {
    register_class("Viewer");
    HWND viewer =
        CreateWindowExA(0, "Viewer", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetClipboardViewer(viewer);
    // Joining the chain already sent one WM_DRAWCLIPBOARD, which must not count below.
    message_log().clear();

    display::clipboard_contents text;
    text.has_text = true;
    // A trade mark sign, a u with two dots and a Chinese character. The first two have a byte in
    // the code page, 0x99 and 0xFC; the third has none and is read as a question mark.
    text.text = "\xE2\x84\xA2 \xC3\xBC \xE4\xB8\xAD";
    write_from_outside(text);
    EXPECT_EQ(count_of(viewer, WM_DRAWCLIPBOARD), 1);
    EXPECT_EQ(clipboard_text_here(), "\x99 \xFC ?");
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));

    const uint32_t pixels[3] = {0x112233, 0x445566, 0x778899};
    display::clipboard_contents picture;
    picture.image_type = "image/png";
    ASSERT_TRUE(display::encode_png(pixels, 3, 1, 3, picture.image));
    write_from_outside(picture);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    const std::vector<uint8_t> dib = clipboard_dib_here();
    // The header and three pixels of four bytes. 0x112233 lies as 33 22 11 from offset 40, and the
    // third pixel starts at 40 + 8 = 48.
    ASSERT_EQ(dib.size(), 40u + 12u);
    EXPECT_EQ(dib[14], 32) << "32-bit rows";
    EXPECT_EQ(dib[40], 0x33);
    EXPECT_EQ(dib[41], 0x22);
    EXPECT_EQ(dib[42], 0x11);
    EXPECT_EQ(dib[48], 0x99);

    // Damaged pictures from outside give no bitmap, and nothing is left of the last one.
    for (const char* type : {"image/png", "image/bmp", "image/gif"}) {
        SCOPED_TRACE(type);
        display::clipboard_contents broken;
        broken.image_type = type;
        // The first 40 bytes end before the PNG's pixel data is complete, and for the other two
        // types they do not even match the format named.
        broken.image = std::vector<uint8_t>(picture.image.begin(), picture.image.begin() + 40);
        write_from_outside(broken);
        EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    }
}

// A picture with transparency crosses with its alpha both ways: another program's RGBA PNG becomes a
// bitmap whose bit fields name the alpha, and such a bitmap written here leaves as an RGBA PNG. A bitmap
// whose alpha is zero everywhere left it unused: it is opaque.
TEST_F(ClipboardTest, PicturesWithTransparencyKeepTheirAlpha) {
    // Opaque red, half-covered green, clear blue (straight colours).
    const uint32_t argb[3] = {0xFFFF0000, 0x8000FF00, 0x000000FF};
    display::clipboard_contents picture;
    picture.image_type = "image/png";
    ASSERT_TRUE(display::encode_png_with_alpha(argb, 3, 1, 3, picture.image));
    write_from_outside(picture);
    const std::vector<uint8_t> dib = clipboard_dib_here();
    ASSERT_EQ(dib.size(), 124u + 12u);
    EXPECT_EQ(dib[0], 124) << "a header with bit fields and an alpha mask";
    EXPECT_EQ(dib[16], 3) << "bit fields";
    const uint8_t alpha_mask[4] = {0, 0, 0, 0xFF};
    // Offset 52 follows the red, green and blue masks at 40, 44 and 48. The mask 0xFF000000 is
    // stored low byte first.
    EXPECT_EQ(std::memcmp(dib.data() + 52, alpha_mask, 4), 0);
    // 0x8000FF00 lies as 00 FF 00 80. The last pixel keeps its blue although its alpha is zero,
    // because the colours are not multiplied by the alpha.
    const uint8_t rows[12] = {0, 0, 0xFF, 0xFF, 0, 0xFF, 0, 0x80, 0xFF, 0, 0, 0};
    EXPECT_EQ(std::memcmp(dib.data() + 124, rows, 12), 0) << "blue, green, red, alpha";

    std::vector<uint32_t> back;
    int w = 0, h = 0;
    bool has_alpha = false;
    // The bitmap just received goes out again unchanged, so the comparison below covers the whole
    // way in and out.
    put_here(CF_DIB, dib);
    display::clipboard_contents out = display::clipboard_now();
    ASSERT_EQ(out.image_type, "image/png");
    ASSERT_TRUE(display::decode_png_with_alpha(out.image.data(), out.image.size(), back, w, h, &has_alpha));
    EXPECT_TRUE(has_alpha);
    EXPECT_EQ(back, std::vector<uint32_t>(argb, argb + 3)) << "the PNG going out keeps the alpha";

    // The same bitmap with every alpha zero: opaque colours, and an opaque PNG going out.
    std::vector<uint8_t> unused = dib;
    // The first pixel's alpha is at 124 + 3 = 127, and each further one lies four bytes on. The
    // header still names the alpha mask, so only the pixel values can show that it is unused.
    for (size_t i = 124 + 3; i < unused.size(); i += 4)
        unused[i] = 0;
    put_here(CF_DIB, unused);
    out = display::clipboard_now();
    ASSERT_TRUE(display::decode_png_with_alpha(out.image.data(), out.image.size(), back, w, h, &has_alpha));
    EXPECT_FALSE(has_alpha);
    // Taken literally, zero alpha everywhere would make the whole picture invisible; each pixel
    // comes back with alpha 0xFF instead.
    EXPECT_EQ(back, (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}));

    // An opaque PNG still comes in as the plain 40-byte bitmap.
    const uint32_t opaque[2] = {0x123456, 0x654321};
    ASSERT_TRUE(display::encode_png(opaque, 2, 1, 2, picture.image));
    write_from_outside(picture);
    // Two pixels of four bytes follow the short header, so the long one is kept for pictures that
    // need an alpha mask.
    EXPECT_EQ(clipboard_dib_here().size(), 40u + 8u);
}

} // namespace
