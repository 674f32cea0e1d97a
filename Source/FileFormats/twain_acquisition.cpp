/*
 * Runs a scan through the TWAIN source manager as one session: load and open the manager, open a
 * source, set its capabilities, enable it, and pull the image through a memory buffer once the
 * source reports it ready. The steps share the single object g, whose flags let the opening and
 * closing functions return early when there is nothing to do. The waiting loop transfers nothing
 * itself: the message filter does that while events are handled, and clearing acquiring ends the
 * loop. Teardown mirrors setup: disable the source, close it, close the manager.
 */
#include "FileFormats/twain_acquisition.h"

#include <cstring>
#include <string>

#include "Base/menu_state.h"
#include "Base/text_bytes.h"
#include "Controls/alerts.h"
#include "FileFormats/acquired_image.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/Display/display.h"
#include "Platform/TWAIN/twain.h"
#include "Platform/Win32/win32.h"

namespace {

constexpr char kManagerFile[] = "TWAIN_32.DLL";
constexpr char kEntryName[] = "DSM_Entry";
constexpr uintptr_t kLowestModuleHandle = 31; // a handle at or below it is a failed load
constexpr int16_t kIdentityTexts = 8;         // string list of the application's identity
// The buffer belongs to the application and is passed as a plain pointer, not a memory handle.
constexpr TW_UINT32 kMemoryFlags = TWMF_APPOWNS | TWMF_POINTER;

struct twain_session {
    HMODULE library = nullptr;
    DSMENTRYPROC entry = nullptr;
    bool manager_open = false;
    HWND parent = nullptr;
    TW_IDENTITY application;
    TW_IDENTITY source;
    bool source_open = false;
    // True while run_acquisition waits; the message filter clears it when the image is done or the
    // source asks to be closed.
    bool acquiring = false;
    // Grows with each successful opening, the start-up probe included, and is not lowered on
    // closing.
    int32_t openings = 0;
};

twain_session g;

// A null dest addresses the manager itself, &g.source the opened source. With no entry point
// loaded the answer is TWRC_FAILURE, so callers need to test only the return code.
TW_UINT16 call(TW_IDENTITY* dest, TW_UINT32 group, TW_UINT16 kind, TW_UINT16 message, TW_MEMREF data) {
    return g.entry ? g.entry(&g.application, dest, group, kind, message, data) : TWRC_FAILURE;
}

// The text arrives with its length in the first byte and leaves zero-terminated. out must hold
// kTwainStringSize bytes: at most one fewer is copied, which leaves room for the zero.
void identity_text(char* out, int16_t index) {
    unsigned char text[64] = {};
    get_indexed_pstring63(text, kIdentityTexts, index);
    const size_t n = text[0] < kTwainStringSize - 1 ? text[0] : kTwainStringSize - 1;
    std::memcpy(out, text + 1, n);
    out[n] = 0;
}

bool open_twain_manager() {
    if (g.manager_open) return true;
    char folder[1024] = {};
    const UINT n = GetWindowsDirectoryA(folder, sizeof folder);
    // A result as large as the buffer is the size that would have been needed, so folder then
    // holds no usable path.
    if (n == 0 || n >= sizeof folder) return false;
    std::string path = folder;
    if (path.back() != '/') path += '/';
    path += kManagerFile;
    OFSTRUCT found{};
    // OF_EXIST only tests that the file is there; no handle stays open.
    if (OpenFile(path.c_str(), &found, OF_EXIST) == HFILE_ERROR) return false;
    // Loaded by the path just checked: a library of that name elsewhere on the search path is never taken.
    if (!g.library) {
        HMODULE library = LoadLibraryA(path.c_str());
        if (reinterpret_cast<uintptr_t>(library) <= kLowestModuleHandle) return false;
        // Kept even when a later step fails, so the next attempt reuses this handle instead of
        // loading the library again.
        g.library = library;
    }
    g.entry = reinterpret_cast<DSMENTRYPROC>(reinterpret_cast<void (*)()>(GetProcAddress(g.library, kEntryName)));
    if (!g.entry) return false;
    if (call(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &g.parent) != TWRC_SUCCESS) return false;
    g.manager_open = true;
    ++g.openings;
    return true;
}

void close_twain_manager() {
    if (!g.manager_open) return;
    // If the manager refuses to close, the library stays loaded and the flag set, so the entry
    // point remains valid and a later call can try again.
    if (call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &g.parent) != TWRC_SUCCESS) return;
    g.manager_open = false;
    // Unloading must come after the close call, which runs inside the library. The entry pointer
    // is cleared with it, because it would point into unmapped code.
    FreeLibrary(g.library);
    g.library = nullptr;
    g.entry = nullptr;
}

void user_select_source() {
    // g.source identifies the open source in every call to it, including the one that closes it,
    // so it must not be replaced meanwhile.
    if (g.source_open) return;
    TW_IDENTITY chosen;
    (void)call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &chosen);
    // A cancelled dialog leaves g.source as it was.
    if (call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen) == TWRC_SUCCESS) g.source = chosen;
}

bool open_data_source() {
    if (g.source_open) return true;
    // On success the manager completes g.source, and later calls use that identity to reach the
    // source.
    if (call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &g.source) != TWRC_SUCCESS) return false;
    g.source_open = true;
    return true;
}

void close_data_source() {
    if (!g.source_open) return;
    (void)call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &g.source);
    g.source_open = false;
}

// Asks the source to show its own dialog. The image is announced later by MSG_XFERREADY, which
// twain_message_filter picks up, so the filter has to be installed before this is called.
bool enable_data_source() {
    if (!g.source_open) return false;
    update_last_effect_items();
    TW_USERINTERFACE ui;
    ui.ShowUI = 1;
    ui.hParent = g.parent;
    return call(&g.source, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui) == TWRC_SUCCESS;
}

void disable_data_source() {
    if (!g.source_open) return;
    TW_USERINTERFACE ui;
    ui.hParent = g.parent;
    (void)call(&g.source, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
}

// The order is required by the protocol: a source is disabled before it is closed, and closed
// before its manager.
void end_twain_session() {
    disable_data_source();
    close_data_source();
    close_twain_manager();
}

// Item sizes of the item types 0 to 6.
int twain_item_size(TW_UINT16 type) {
    switch (type) {
    case TWTY_INT8:
    case TWTY_UINT8:
        return 1;
    case TWTY_INT16:
    case TWTY_UINT16:
    case TWTY_BOOL:
        return 2;
    default:
        return 4;
    }
}

// Writes the lowest byte first, one at a time, so fields at unaligned offsets are no problem:
// 0x0102 in two bytes becomes 02 01.
void put_le(uint8_t* p, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// A movable global block of the container; freed by the caller after the call.
HGLOBAL build_one_value(TW_UINT16 type, uint32_t value) {
    // Two bytes of type and up to four of value. GHND zeroes the block, so bytes after a shorter
    // value are 0.
    HGLOBAL h = GlobalAlloc(GHND, 6);
    auto* p = static_cast<uint8_t*>(h ? GlobalLock(h) : nullptr);
    if (!p) return h;
    put_le(p, type, 2);
    put_le(p + 2, value, twain_item_size(type));
    GlobalUnlock(h);
    return h;
}

// current and fallback are indexes into items, not values. The header takes 2 + 4 + 4 + 4 = 14
// bytes, so two 16-bit items make 18 bytes, with the items at 14 and 16.
HGLOBAL build_enumeration(TW_UINT16 type, uint32_t count, uint32_t current, uint32_t fallback, const uint32_t* items) {
    const int width = twain_item_size(type);
    HGLOBAL h = GlobalAlloc(GHND, 14 + size_t(count) * size_t(width));
    auto* p = static_cast<uint8_t*>(h ? GlobalLock(h) : nullptr);
    if (!p) return h;
    put_le(p, type, 2);
    put_le(p + 2, count, 4);
    put_le(p + 6, current, 4);
    put_le(p + 10, fallback, 4);
    for (uint32_t i = 0; i < count; ++i)
        put_le(p + 14 + size_t(i) * size_t(width), items[i], width);
    GlobalUnlock(h);
    return h;
}

// Takes over the block and frees it whatever the source answers. A refusal is not reported here;
// transfer_image checks the pixel layout and compression that the image really has.
void set_capability(TW_UINT16 cap, TW_UINT16 container, HGLOBAL block) {
    if (!block) return;
    TW_CAPABILITY c;
    c.Cap = cap;
    c.ConType = container;
    c.hContainer = block;
    (void)call(&g.source, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &c);
    GlobalFree(block);
}

void set_capabilities() {
    // One image per session, matching transfer_image, which ends the session after the first.
    set_capability(CAP_XFERCOUNT, TWON_ONEVALUE, build_one_value(TWTY_INT16, 1));
    set_capability(ICAP_XFERMECH, TWON_ONEVALUE, build_one_value(TWTY_UINT16, TWSX_MEMORY));
    const uint32_t types[2] = {TWPT_RGB, TWPT_GRAY};
    set_capability(ICAP_PIXELTYPE, TWON_ENUMERATION, build_enumeration(TWTY_UINT16, 2, 0, 0, types));
    // With this flavour 0 is black.
    set_capability(ICAP_PIXELFLAVOR, TWON_ONEVALUE, build_one_value(TWTY_UINT16, TWPF_CHOCOLATE));
    set_capability(ICAP_COMPRESSION, TWON_ONEVALUE, build_one_value(TWTY_UINT16, TWCP_NONE));
}

// One buffer's rows stored by the image's layout; false when the buffer does not hold the rows it names.
bool store_buffer(const TW_IMAGEINFO& info, const TW_IMAGEMEMXFER& x, const uint8_t* buffer, uint32_t size,
                  int16_t* plane, int64_t* left) {
    // Also keeps the unsigned Rows - 1 below from wrapping round.
    if (x.Rows == 0 || x.Columns == 0) return true;
    const int64_t sample_bytes = info.SamplesPerPixel == 3 && !info.Planar ? 3 : 1;
    // The last row needs only its pixels, not its padding: 10 RGB rows of 100 columns at 304 bytes
    // per row need 9 * 304 + 300 = 3036 bytes.
    if (int64_t(x.Rows - 1) * x.BytesPerRow + int64_t(x.Columns) * sample_bytes > int64_t(size)) return false;
    const auto columns = int32_t(x.Columns), rows = int32_t(x.Rows), bpr = int32_t(x.BytesPerRow);
    const auto x_offset = int32_t(x.XOffset), y_offset = int32_t(x.YOffset);
    if (info.SamplesPerPixel == 1) {
        put_acquired_plane_rows(columns, x_offset, rows, y_offset, bpr, buffer, kAcquiredGrey);
        return true;
    }
    if (!info.Planar) {
        put_acquired_rgb_rows(columns, x_offset, rows, y_offset, bpr, buffer);
        return true;
    }
    // Planes of width x height samples, red, then green, then blue: a buffer that runs past the plane's
    // end gives its later rows to the next plane, continuing from the plane's first row.
    const int64_t plane_bytes = int64_t(info.ImageWidth) * info.ImageLength;
    // Counted in samples without row padding, the same unit as left.
    const int64_t bytes = int64_t(rows) * columns;
    if (bytes <= *left) {
        put_acquired_plane_rows(columns, x_offset, rows, y_offset, bpr, buffer, *plane);
        *left -= bytes;
    } else {
        // Rows that still belong to the current plane. In a 100 x 50 image with 1000 samples left,
        // a buffer of 30 full rows gives 10 to this plane and 20 to the next, which then has 5000
        // - 2000 = 3000 left.
        const auto first = int32_t(*left / columns);
        put_acquired_plane_rows(columns, x_offset, first, y_offset, bpr, buffer, *plane);
        ++*plane;
        // Turns an offset that runs on past the plane into a row of the next one: 40 + 10 - 50 =
        // 0.
        const int32_t next_row = y_offset + first - info.ImageLength;
        if (*plane <= kAcquiredBlue)
            put_acquired_plane_rows(columns, x_offset, rows - first, next_row < 0 ? 0 : next_row, bpr,
                                    buffer + int64_t(first) * bpr, *plane);
        *left = plane_bytes - int64_t(rows - first) * columns;
    }
    // A plane filled exactly hands over here, so the next buffer starts on the following plane.
    if (*left <= 0) {
        ++*plane;
        *left = plane_bytes;
    }
    return true;
}

void transfer_memory_image(const TW_IMAGEINFO& info) {
    // Packs the resolution as 16.16 fixed point: 300.5 becomes 0x012C8000. The cast to uint16_t
    // keeps a sign from spreading into the upper bits.
    const int32_t resolution = int32_t(uint32_t(uint16_t(info.XResolution.Whole)) << 16 | info.XResolution.Frac);
    if (!begin_acquired_picture(info.ImageWidth, info.ImageLength, resolution)) {
        end_acquired_picture(false);
        return;
    }
    TW_SETUPMEMXFER setup;
    (void)call(&g.source, DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup);
    uint32_t size = 0;
    uint8_t* buffer = alloc_transfer_buffer(setup.MinBufSize, setup.Preferred, &size);
    if (!buffer) {
        end_acquired_picture(false);
        return;
    }
    // Both values live across buffers, because a planar image continues from one buffer into the
    // next.
    int16_t plane = kAcquiredRed;
    int64_t left = int64_t(info.ImageWidth) * info.ImageLength;
    for (;;) {
        TW_IMAGEMEMXFER x;
        // The source fills in x, so the buffer is described afresh for each request.
        x.Memory.Flags = kMemoryFlags;
        x.Memory.Length = size;
        x.Memory.TheMem = buffer;
        const TW_UINT16 rc = call(&g.source, DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &x);
        if (rc == TWRC_SUCCESS || rc == TWRC_XFERDONE) {
            // A buffer that names more rows than it holds is a failed transfer.
            if (!store_buffer(info, x, buffer, size, &plane, &left)) {
                free_transfer_buffer(buffer);
                end_acquired_picture(false);
                return;
            }
            // TWRC_XFERDONE arrives together with the last rows, so they are stored before the
            // loop ends.
            if (rc == TWRC_XFERDONE) break;
        } else if (rc == TWRC_FAILURE || rc == TWRC_CANCEL) {
            free_transfer_buffer(buffer);
            end_acquired_picture(false);
            return;
        }
    }
    colour_correct_acquired_image();
    free_transfer_buffer(buffer);
    end_acquired_picture(true);
}

void transfer_image() {
    TW_IMAGEINFO info;
    if (call(&g.source, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info) != TWRC_SUCCESS) return;
    // The source may have refused the requested settings, so the image it actually offers decides.
    const bool sized = info.ImageWidth > 0 && info.ImageLength > 0;
    const bool layout = (info.SamplesPerPixel == 3 && info.BitsPerPixel == 24) ||
                        (info.SamplesPerPixel == 1 && info.BitsPerPixel == 8);
    if (sized && info.Compression == TWCP_NONE && layout)
        transfer_memory_image(info);
    else
        report_error(kMessageScanLayoutRefused);
    // Sent for a refused image too: the source must leave its transfer state before it can be
    // disabled.
    TW_PENDINGXFERS pending;
    (void)call(&g.source, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
    g.acquiring = false;
    end_twain_session();
}

// Every event passes the source first while it is enabled; true when it was the source's.
bool twain_message_filter(event_record* event) {
    if (!g.source_open) return false;
    TW_EVENT e;
    e.pEvent = event;
    const TW_UINT16 rc = call(&g.source, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &e);
    // The source sets TWMessage while processing the event. Either branch may end the session,
    // which is why its return code was saved first.
    if (e.TWMessage == MSG_XFERREADY) {
        transfer_image();
    } else if (e.TWMessage == MSG_CLOSEDSREQ) {
        g.acquiring = false;
        end_twain_session();
    }
    return rc == TWRC_DSEVENT;
}

void run_acquisition() {
    // Without a scanner the command says so: nothing at all would look like a command that was not heard.
    if (!open_twain_manager()) {
        report_error(kMessageNoScanner);
        return;
    }
    // With no id and no product name the manager opens its default source, which is the one last
    // picked in its selection dialog.
    g.source.Id = 0;
    g.source.ProductName[0] = 0;
    if (!open_data_source()) {
        report_error(kMessageNoScanner);
        return;
    }
    // Capabilities are negotiated while the source is open but not yet enabled.
    set_capabilities();
    // Set before enabling, so that a flag cleared by the filter during that call is not raised
    // again afterwards.
    g.acquiring = true;
    if (!enable_data_source()) {
        g.acquiring = false;
        close_data_source();
        close_twain_manager();
        return;
    }
    while (g.acquiring) {
        (void)is_mouse_still_down();
        // The session may have ended while events were handled; waiting now would block until some
        // unrelated message came.
        if (!g.acquiring) break;
        // Without a display, once the injected input has run out nothing more can come: the source's
        // window is closed as if the user had.
        if (display::is_headless() && !display::current().has_pending()) {
            g.acquiring = false;
            end_twain_session();
            break;
        }
        // Sleeps until a new message arrives, so the loop does not spin.
        WaitMessage();
    }
}

// Both commands run with the source's filter installed and give the keyboard focus back afterwards.
struct filter_scope {
    // Initialised before the constructor body, and so before the source can open a window that
    // takes the focus.
    HWND focus = GetFocus();
    filter_scope() { set_message_filter(twain_message_filter); }
    ~filter_scope() {
        set_message_filter(nullptr);
        SetFocus(focus);
    }
    // A copy would remove the filter and move the focus a second time.
    filter_scope(const filter_scope&) = delete;
    filter_scope& operator=(const filter_scope&) = delete;
};

} // namespace

// Must run before either command, since each call passes this identity and the manager is opened
// with this parent window.
void start_twain() {
    g.application = TW_IDENTITY{};
    g.application.Version.MajorNum = 1;
    g.application.Version.MinorNum = 0;
    g.application.Version.Language = TWLG_USA;
    g.application.Version.Country = TWCY_USA;
    identity_text(g.application.Version.Info, 2);
    g.application.ProtocolMajor = 1;
    g.application.ProtocolMinor = 5;
    g.application.SupportedGroups = DG_CONTROL | DG_IMAGE;
    identity_text(g.application.Manufacturer, 3);
    identity_text(g.application.ProductFamily, 4);
    identity_text(g.application.ProductName, 5);
    g.parent = layer_frame_window();
    // Only a probe: the manager is closed again at once, but a success counts as one opening.
    if (open_twain_manager()) close_twain_manager();
}

void acquire_image() {
    filter_scope scope;
    run_acquisition();
}

void select_twain_source() {
    filter_scope scope;
    if (!open_twain_manager()) {
        report_error(kMessageNoScanner);
        return;
    }
    // A manager that knows no source has nothing to offer: the user is told instead of shown an empty choice.
    TW_IDENTITY first;
    // With a source already open the query is skipped, and user_select_source then returns without
    // showing a dialog.
    if (!g.source_open && call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &first) != TWRC_SUCCESS)
        report_error(kMessageNoScanner);
    else
        user_select_source();
    close_twain_manager();
}

bool twain_manager_is_open() {
    return g.manager_open;
}

bool twain_source_is_open() {
    return g.source_open;
}

int32_t twain_manager_openings() {
    return g.openings;
}
