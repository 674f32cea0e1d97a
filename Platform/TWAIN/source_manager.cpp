// The scanner source manager over SANE: the SANE devices are its sources. It lists them in its selection
// dialog, opens one as the source, maps the capabilities the program sets to the device's options, shows
// the source's own window (Scan, Cancel) while the source is enabled, takes the window's events from the
// program's message filter, and hands the scanned rows out in the program's memory buffers: one plane
// after the other for devices that scan in three passes.
#include "Platform/TWAIN/twain.h"

#include <sane/sane.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_item_list.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"

namespace {

// Handed out as identity Ids: the program gets the first when it opens the manager, and describe
// puts the second into a source's identity. Requests meant for the source are refused unless dest
// carries kSourceId.
constexpr TW_UINT32 kApplicationId = 1;
constexpr TW_UINT32 kSourceId = 2;
// Dialog item numbers count from 1 in the order the items are put into the list, so these must
// change together with the put_item calls. Device i of the selection dialog is item
// kFirstDeviceItem + i.
constexpr int kSelectItem = 1, kCancelItem = 2, kFirstDeviceItem = 3;
constexpr int kScanItem = 1, kCloseItem = 2;
constexpr int kMostDevicesListed = 12;
constexpr TW_UINT32 kRowsPerBuffer = 64;
constexpr char kReturn = 13, kEnter = 3, kEscape = 27;
// The well-known option names and mode values of SANE devices.
constexpr char kModeOption[] = "mode";
constexpr char kResolutionOption[] = "resolution";
constexpr char kColourMode[] = "Color";
constexpr char kGreyMode[] = "Gray";

// Lives from start_scan to end_scan, which resets it as a whole. While started is false,
// image_info, setup_memory and memory_transfer refuse to answer.
struct scan_state {
    bool started = false;
    double resolution = 0;   // read before the scan starts: devices refuse questions while they scan
    SANE_Parameters parameters{};
    int frame = 0;           // passes started so far, the current one included
    int row_in_frame = 0;    // rows handed out of the current pass
    bool done = false;       // every row of the last pass handed out
};

// One instance serves the whole program, so one source can be open at a time. A non-null device
// means a source is open, and a non-null window means it is enabled. default_device is left alone
// when the source or the manager closes, so the choice carries over to the next opening.
struct manager_state {
    bool open = false;
    std::string default_device; // the source last chosen in the selection dialog
    SANE_Handle device = nullptr;
    std::string device_name;
    WindowPtr window = nullptr;
    scan_state scan;
};

manager_state g;

// Text that does not fit is cut to kTwainStringSize - 1 characters and still terminated, and a
// null text becomes an empty one. open_source allows for the cut when it compares names.
void copy_text(char* out, const char* text) {
    std::snprintf(out, kTwainStringSize, "%s", text ? text : "");
}

// ProductName must hold the SANE device name, not a friendlier one, because open_source finds the
// device again by it. Fields not set here keep what the caller had in them.
void describe(const SANE_Device* d, TW_IDENTITY* id) {
    id->Id = kSourceId;
    id->Version.MajorNum = 1;
    id->ProtocolMajor = 1;
    id->ProtocolMinor = 5;
    id->SupportedGroups = DG_CONTROL | DG_IMAGE;
    copy_text(id->Manufacturer, d->vendor);
    copy_text(id->ProductFamily, d->model);
    copy_text(id->ProductName, d->name);
}

// Empty both when SANE fails and when there is no device. SANE owns the descriptions: the pointers
// hold until the next sane_get_devices or sane_exit, so copy any text that has to outlast that.
std::vector<const SANE_Device*> devices() {
    const SANE_Device** list = nullptr;
    std::vector<const SANE_Device*> out;
    // SANE_TRUE asks for local devices, which leaves out those that SANE reaches over the network.
    if (sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || !list) return out;
    for (int i = 0; list[i]; ++i)
        out.push_back(list[i]);
    return out;
}

// The option of that name, -1 when the device has none.
SANE_Int find_option(const char* name, const SANE_Option_Descriptor** out) {
    // Option 0 is SANE's count of options, so the search starts at 1 and runs until a null
    // descriptor marks the end. On -1, out is not written, which is why callers test the index
    // before they look at the descriptor.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* o = sane_get_option_descriptor(g.device, i);
        if (!o) return -1;
        if (o->name && std::strcmp(o->name, name) == 0) {
            *out = o;
            return i;
        }
    }
}

std::string string_option(const char* name) {
    const SANE_Option_Descriptor* o = nullptr;
    const SANE_Int at = find_option(name, &o);
    if (at < 0 || o->type != SANE_TYPE_STRING || o->size <= 0) return {};
    // One zeroed byte beyond the option's size keeps the value terminated even if the device fills
    // the whole option.
    std::vector<char> value(size_t(o->size) + 1, 0);
    if (sane_control_option(g.device, at, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
        return {};
    return value.data();
}

void set_string_option(const char* name, const char* text) {
    const SANE_Option_Descriptor* o = nullptr;
    const SANE_Int at = find_option(name, &o);
    if (at < 0 || o->type != SANE_TYPE_STRING || !SANE_OPTION_IS_SETTABLE(o->cap)) return;
    // The device may treat the buffer as o->size bytes long whatever the text's length, so it must
    // be at least that big. With a size of 10, "Gray" goes into 10 bytes, the last 6 of them zero.
    std::vector<char> value(std::max<size_t>(size_t(o->size), std::strlen(text) + 1), 0);
    std::memcpy(value.data(), text, std::strlen(text));
    (void)sane_control_option(g.device, at, SANE_ACTION_SET_VALUE, value.data(), nullptr);
}

// The device's resolution in dots per inch, 0 when it has none.
double resolution() {
    const SANE_Option_Descriptor* o = nullptr;
    const SANE_Int at = find_option(kResolutionOption, &o);
    if (at < 0 || o->size < SANE_Int(sizeof(SANE_Word))) return 0;
    SANE_Word w = 0;
    // An option may be an array of words, and reading it writes all of them, so there is room for
    // the full size although just the first word is used.
    std::vector<SANE_Word> value(size_t(o->size) / sizeof(SANE_Word) + 1, 0);
    if (sane_control_option(g.device, at, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
        return 0;
    w = value[0];
    // SANE_TYPE_FIXED is 16.16 fixed point: the word 19660800 is 19660800 / 65536 = 300 dpi. An
    // integer option holds the number itself.
    return o->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : o->type == SANE_TYPE_INT ? double(w) : 0.0;
}

// Builds the value byte by byte, lowest first, so p needs no alignment; container items start at
// offset 2 or 14. The bytes 2C 01 give 0x012C, which is 300. bytes must not exceed 4.
uint32_t get_le(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t(p[i]) << (8 * i);
    return v;
}

// Unlisted types count as 4 bytes, the widest item a one-value container of 6 bytes can hold after
// its 2-byte type.
int item_bytes(uint32_t type) {
    return type == TWTY_INT8 || type == TWTY_UINT8 ? 1 : type == TWTY_INT16 || type == TWTY_UINT16 || type == TWTY_BOOL ? 2 : 4;
}

// The pixel types a container allows, and its current one.
bool read_pixel_types(const TW_CAPABILITY& cap, std::vector<uint32_t>* allowed, uint32_t* current) {
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(cap.hContainer));
    if (!bytes) return false;
    const size_t size = GlobalSize(cap.hContainer);
    bool ok = false;
    // A one-value container is packed: the item type in 2 bytes, then the item in a 4-byte field,
    // 6 bytes in all.
    if (cap.ConType == TWON_ONEVALUE && size >= 6) {
        *current = get_le(bytes + 2, item_bytes(get_le(bytes, 2)));
        allowed->push_back(*current);
        ok = true;
    } else if (cap.ConType == TWON_ENUMERATION && size >= 14) {
        // An enumeration's packed header is 14 bytes: type at 0, item count at 2, current index at
        // 6 and default index at 10. The items follow from 14 on.
        const uint32_t type = get_le(bytes, 2);
        const uint32_t count = get_le(bytes + 2, 4);
        const uint32_t at = get_le(bytes + 6, 4);
        const int width = item_bytes(type);
        // Dividing the space left, rather than multiplying count by width, keeps a huge count from
        // overflowing the test. In 20 bytes with 2-byte items, (20 - 14) / 2 = 3 items fit, so a
        // count of 4 is refused. The current index must also lie inside the list.
        if (count > 0 && count <= (size - 14) / size_t(width) && at < count) {
            for (uint32_t i = 0; i < count; ++i)
                allowed->push_back(get_le(bytes + 14 + size_t(i) * size_t(width), width));
            *current = (*allowed)[at];
            ok = true;
        }
    }
    GlobalUnlock(cap.hContainer);
    return ok;
}

// The device's mode stays when the program allows it; otherwise the program's current type chooses it.
TW_UINT16 set_pixel_type(const TW_CAPABILITY& cap) {
    std::vector<uint32_t> allowed;
    uint32_t current = 0;
    if (!read_pixel_types(cap, &allowed, &current)) return TWRC_FAILURE;
    const std::string mode = string_option(kModeOption);
    // 0xFFFF stands for a mode that is neither colour nor grey, so that the container's current
    // type decides below.
    const uint32_t now = mode == kColourMode ? TWPT_RGB : mode == kGreyMode ? TWPT_GRAY : 0xFFFF;
    // With a device in "Gray" and a list of RGB and grey whose current type is RGB, the device
    // stays in grey. If the list holds RGB alone, the mode is set to "Color".
    if (std::find(allowed.begin(), allowed.end(), now) != allowed.end()) return TWRC_SUCCESS;
    if (current == TWPT_RGB) set_string_option(kModeOption, kColourMode);
    else if (current == TWPT_GRAY) set_string_option(kModeOption, kGreyMode);
    else return TWRC_FAILURE;
    return TWRC_SUCCESS;
}

// Returns 0 on failure as well, so a caller needs ok to tell a 0 the program sent from a container
// that could not be read.
uint32_t one_value(const TW_CAPABILITY& cap, bool* ok) {
    *ok = false;
    if (cap.ConType != TWON_ONEVALUE) return 0;
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(cap.hContainer));
    if (!bytes) return 0;
    uint32_t v = 0;
    if (GlobalSize(cap.hContainer) >= 6) {
        v = get_le(bytes + 2, item_bytes(get_le(bytes, 2)));
        *ok = true;
    }
    GlobalUnlock(cap.hContainer);
    return v;
}

// The container stays the program's: it is locked for reading and unlocked again, not freed. Apart
// from the pixel type, nothing here changes the device; a request succeeds when it asks for what
// the transfer does anyway.
TW_UINT16 set_capability(const TW_CAPABILITY* cap) {
    if (!cap || !cap->hContainer || !g.device) return TWRC_FAILURE;
    bool ok = false;
    switch (cap->Cap) {
    case ICAP_PIXELTYPE:
        return set_pixel_type(*cap);
    case ICAP_XFERMECH:
        // The call has to stand left of &&, since it is what sets ok before ok is read.
        return one_value(*cap, &ok) == TWSX_MEMORY && ok ? TWRC_SUCCESS : TWRC_FAILURE;
    case ICAP_COMPRESSION:
        return one_value(*cap, &ok) == TWCP_NONE && ok ? TWRC_SUCCESS : TWRC_FAILURE;
    case ICAP_PIXELFLAVOR: // SANE's samples are black at 0
        return one_value(*cap, &ok) == TWPF_CHOCOLATE && ok ? TWRC_SUCCESS : TWRC_FAILURE;
    // Any readable count is accepted and its value ignored; MSG_ENDXFER later reports 0 images
    // pending.
    case CAP_XFERCOUNT: // one image a scan
        (void)one_value(*cap, &ok);
        return ok ? TWRC_SUCCESS : TWRC_FAILURE;
    default:
        return TWRC_FAILURE;
    }
}

// ---- Dialogs ----

std::string pascal(const std::string& s) {
    return s.substr(0, 255);
}

// Runs the selection dialog to its end. On Cancel or failure neither id nor the remembered default
// changes.
TW_UINT16 user_select(TW_IDENTITY* id) {
    const std::vector<const SANE_Device*> list = devices();
    if (list.empty()) return TWRC_FAILURE;
    const int shown = std::min<int>(int(list.size()), kMostDevicesListed);
    std::vector<uint8_t> items;
    // The list begins with the number of items less one. Three devices and two buttons make 5
    // items, and 3 + 3 - 2 = 4 is written.
    dar_item_list::put16(items, kFirstDeviceItem + shown - 2);
    // Each device row takes 22 pixels, and the other 48 hold the margins and the buttons. Three
    // devices give 48 + 66 = 114: the last row ends at 30 + 44 = 74 and the buttons start at 114 -
    // 32 = 82.
    const int16_t height = int16_t(48 + 22 * shown);
    dar_item_list::put_item(items, Rect{int16_t(height - 32), 250, int16_t(height - 12), 330}, push_button_item, "Select");
    dar_item_list::put_item(items, Rect{int16_t(height - 32), 160, int16_t(height - 12), 240}, push_button_item, "Cancel");
    int chosen = 0;
    for (int i = 0; i < shown; ++i) {
        const std::string label = std::string(list[size_t(i)]->vendor) + " " + list[size_t(i)]->model + " (" +
                                  list[size_t(i)]->name + ")";
        dar_item_list::put_item(items, Rect{int16_t(12 + 22 * i), 14, int16_t(30 + 22 * i), 330}, radio_button_item,
                                pascal(label));
        // The device chosen last time starts out marked; if it is no longer listed, the first one
        // does.
        if (g.default_device == list[size_t(i)]->name) chosen = i;
    }
    Handle h = dar_item_list::to_handle(items);
    if (!h) return TWRC_FAILURE;
    const Rect bounds{120, 200, int16_t(120 + height), 540};
    unsigned char title[64];
    set_pstring(title, "Select Source");
    WindowPtr dialog = new_dialog_from_items(&bounds, title, h, window_in_front(), false, 0);
    free_handle(h);
    if (!dialog) return TWRC_FAILURE;
    // Radio buttons are not exclusive by themselves here, so each change sets all of them, the
    // chosen one on and the rest off.
    auto mark = [&](int at) {
        for (int i = 0; i < shown; ++i)
            set_control_value(dialog_item_control(dialog, int16_t(kFirstDeviceItem + i)), i == at ? 1 : 0);
    };
    mark(chosen);
    show_window(dialog);
    int16_t hit = 0;
    for (;;) {
        hit = run_modal_dialog(nullptr);
        // A hit on a device row moves the mark and keeps the dialog open; any other item ends the
        // loop.
        if (hit >= kFirstDeviceItem && hit < kFirstDeviceItem + shown) {
            chosen = hit - kFirstDeviceItem;
            mark(chosen);
            continue;
        }
        break;
    }
    close_dialog(dialog);
    if (hit != kSelectItem) return TWRC_CANCEL;
    describe(list[size_t(chosen)], id);
    g.default_device = list[size_t(chosen)]->name;
    return TWRC_SUCCESS;
}

// Returns as soon as the window is up. The window runs no loop of its own: its clicks and keys
// arrive through process_event from the program's event loop.
bool show_source_window() {
    std::vector<uint8_t> items;
    dar_item_list::put16(items, 2);
    dar_item_list::put_item(items, Rect{60, 200, 80, 280}, push_button_item, "Scan");
    dar_item_list::put_item(items, Rect{60, 110, 80, 190}, push_button_item, "Cancel");
    dar_item_list::put_item(items, Rect{14, 14, 50, 290}, static_text_item, pascal(g.device_name));
    Handle h = dar_item_list::to_handle(items);
    if (!h) return false;
    const Rect bounds{140, 240, 232, 540};
    unsigned char title[64];
    set_pstring(title, "Scan");
    g.window = new_dialog_from_items(&bounds, title, h, window_in_front(), false, 0);
    free_handle(h);
    if (!g.window) return false;
    show_window(g.window);
    draw_dialog(g.window);
    return true;
}

void close_source_window() {
    if (g.window) close_dialog(g.window);
    g.window = nullptr;
}

// ---- Scanning ----

void end_scan() {
    if (g.scan.started && g.device) sane_cancel(g.device);
    g.scan = {};
}

bool start_scan() {
    end_scan();
    const double dpi = resolution();
    if (sane_start(g.device) != SANE_STATUS_GOOD) return false;
    g.scan.resolution = dpi;
    // SANE's parameters are exact only once sane_start has succeeded; before that they are an
    // estimate. started is set after both calls work, so a failed start leaves the transfer calls
    // refusing.
    if (sane_get_parameters(g.device, &g.scan.parameters) != SANE_STATUS_GOOD) {
        sane_cancel(g.device);
        return false;
    }
    g.scan.started = true;
    g.scan.frame = 1;
    return true;
}

// True when the current pass carries a single colour, so that the image arrives as separate red,
// green and blue planes.
bool three_pass() {
    const SANE_Frame f = g.scan.parameters.format;
    return f == SANE_FRAME_RED || f == SANE_FRAME_GREEN || f == SANE_FRAME_BLUE;
}

// TWRC_NOTDSEVENT hands the event back to the program, and TWRC_DSEVENT says it was used up here.
// What the program must do next travels separately in TWMessage.
TW_UINT16 process_event(TW_EVENT* e) {
    if (!e || !e->pEvent) return TWRC_NOTDSEVENT;
    // Cleared ahead of the other returns, so the program cannot act on a message left over from an
    // earlier event.
    e->TWMessage = MSG_NULL;
    if (!g.window) return TWRC_NOTDSEVENT;
    auto* event = static_cast<event_record*>(e->pEvent);
    int16_t item = 0;
    if (event->kind == mouse_down_event) {
        WindowPtr w = nullptr;
        if (find_window(event->where, &w) != in_content && w != g.window) return TWRC_NOTDSEVENT;
        if (w != g.window) return TWRC_NOTDSEVENT;
        WindowPtr d = nullptr;
        // Item 0 stands for no button: the click is still used up, but no message goes out.
        if (!handle_dialog_event(event, &d, &item) || d != g.window) item = 0;
    } else if ((event->kind == key_down_event || event->kind == auto_key_event) && get_front_window() == g.window) {
        // The low byte of a key event's message is the character.
        const char c = char(event->message & 0xFF);
        item = c == kReturn || c == kEnter ? kScanItem : c == kEscape ? kCloseItem : 0;
    } else if (event->kind == mouse_up_event && get_front_window() == g.window) {
        return TWRC_DSEVENT;
    } else {
        return TWRC_NOTDSEVENT;
    }
    // The scan is already running when MSG_XFERREADY goes out, so the program can ask for the
    // image's layout at once. If it cannot start, the program is asked to close the source
    // instead.
    if (item == kScanItem) e->TWMessage = start_scan() ? MSG_XFERREADY : MSG_CLOSEDSREQ;
    if (item == kCloseItem) e->TWMessage = MSG_CLOSEDSREQ;
    draw_dialog(g.window);
    return TWRC_DSEVENT;
}

TW_UINT16 image_info(TW_IMAGEINFO* info) {
    if (!info || !g.scan.started) return TWRC_FAILURE;
    const SANE_Parameters& p = g.scan.parameters;
    *info = TW_IMAGEINFO{};
    const double dpi = g.scan.resolution;
    info->XResolution.Whole = TW_INT16(dpi);
    // The fraction is in 65536ths: 300.5 dpi gives Whole 300 and Frac 0.5 * 65536 = 32768.
    info->XResolution.Frac = TW_UINT16((dpi - double(info->XResolution.Whole)) * 65536.0);
    info->YResolution = info->XResolution;
    info->ImageWidth = p.pixels_per_line;
    info->ImageLength = p.lines; // -1 when the device cannot tell
    const bool grey = p.format == SANE_FRAME_GRAY;
    // A pass of a three-pass scan counts as 3 samples too, since the description is of the whole
    // image: depth 8 gives 24 bits a pixel, with Planar telling the program that the colours come
    // one after the other.
    info->SamplesPerPixel = grey ? 1 : 3;
    for (int i = 0; i < info->SamplesPerPixel; ++i)
        info->BitsPerSample[i] = TW_INT16(p.depth);
    info->BitsPerPixel = TW_INT16(p.depth * info->SamplesPerPixel);
    info->Planar = three_pass() ? 1 : 0;
    info->PixelType = TW_INT16(grey ? TWPT_GRAY : TWPT_RGB);
    info->Compression = TWCP_NONE;
    return TWRC_SUCCESS;
}

TW_UINT16 setup_memory(TW_SETUPMEMXFER* setup) {
    if (!setup || !g.scan.started || g.scan.parameters.bytes_per_line <= 0) return TWRC_FAILURE;
    const auto row = TW_UINT32(g.scan.parameters.bytes_per_line);
    // One row is the least that works, because memory_transfer hands out whole rows and refuses a
    // shorter buffer. Rows of 2550 bytes give a preferred size of 2550 * 64 = 163200.
    setup->MinBufSize = row;
    setup->Preferred = row * kRowsPerBuffer;
    setup->MaxBufSize = setup->Preferred;
    return TWRC_SUCCESS;
}

// Reads exactly n bytes of the current pass; the status of the read that ended it otherwise.
SANE_Status read_bytes(uint8_t* out, SANE_Int n) {
    SANE_Int got = 0;
    while (got < n) {
        SANE_Int len = 0;
        const SANE_Status s = sane_read(g.device, out + got, n - got, &len);
        if (s != SANE_STATUS_GOOD) return s;
        got += len;
    }
    return SANE_STATUS_GOOD;
}

// Whole rows into the program's buffer, continuing into the next pass when one ends inside it.
TW_UINT16 memory_transfer(TW_IMAGEMEMXFER* x) {
    if (!x || !g.scan.started || g.scan.done || !x->Memory.TheMem) return TWRC_FAILURE;
    // A reference, not a copy: when the next pass starts below, lines and last_frame already speak
    // of that pass.
    const SANE_Parameters& p = g.scan.parameters;
    const auto row = TW_UINT32(p.bytes_per_line);
    // Rounded down to whole rows: 10000 bytes with rows of 2550 take 3. An unknown height is
    // refused next, since the row count is what marks the end of a pass.
    const TW_UINT32 fit = row ? x->Memory.Length / row : 0;
    if (fit == 0 || p.lines <= 0) return TWRC_FAILURE;
    auto* out = static_cast<uint8_t*>(x->Memory.TheMem);
    x->Compression = TWCP_NONE;
    x->BytesPerRow = row;
    x->Columns = TW_UINT32(p.pixels_per_line);
    x->XOffset = 0;
    // The first row's place within its pass. With 100 rows a pass and room for 64, the calls start
    // at 0, then 64 (36 rows of this pass and 28 of the next), then 28.
    x->YOffset = TW_UINT32(g.scan.row_in_frame);
    TW_UINT32 rows = 0;
    while (rows < fit) {
        if (g.scan.row_in_frame >= p.lines) {
            // The pass is over: its end is read, then the next pass starts.
            uint8_t spare[16];
            SANE_Int len = 0;
            const SANE_Status s = sane_read(g.device, spare, sizeof spare, &len);
            // SANE wants a pass read to its end before the next sane_start, hence this extra read,
            // where end of file is the expected answer.
            if (s != SANE_STATUS_EOF && s != SANE_STATUS_GOOD) return s == SANE_STATUS_CANCELLED ? TWRC_CANCEL : TWRC_FAILURE;
            if (p.last_frame) {
                g.scan.done = true;
                break;
            }
            // The row length must not change between passes, because fit, BytesPerRow and the
            // position in the buffer were all worked out from it.
            if (sane_start(g.device) != SANE_STATUS_GOOD ||
                sane_get_parameters(g.device, &g.scan.parameters) != SANE_STATUS_GOOD ||
                TW_UINT32(g.scan.parameters.bytes_per_line) != row)
                return TWRC_FAILURE;
            ++g.scan.frame;
            g.scan.row_in_frame = 0;
            // With nothing in the buffer yet, its first row is now row 0 of the new pass. If rows
            // of the old pass are already there, the offset stays that of the first of them.
            if (rows == 0) x->YOffset = 0;
            continue;
        }
        const SANE_Status s = read_bytes(out + size_t(rows) * row, SANE_Int(row));
        if (s == SANE_STATUS_CANCELLED) return TWRC_CANCEL;
        if (s != SANE_STATUS_GOOD) return TWRC_FAILURE;
        ++rows;
        ++g.scan.row_in_frame;
    }
    // The last row of the last pass ends the transfer.
    if (!g.scan.done && g.scan.row_in_frame >= p.lines && p.last_frame) {
        uint8_t spare[16];
        SANE_Int len = 0;
        (void)sane_read(g.device, spare, sizeof spare, &len);
        g.scan.done = true;
    }
    x->Rows = rows;
    x->BytesWritten = rows * row;
    return g.scan.done ? TWRC_XFERDONE : TWRC_SUCCESS;
}

// ---- Manager and source ----

TW_UINT16 open_manager(TW_IDENTITY* origin) {
    // Opening twice is allowed and starts SANE once; a single close then ends it.
    if (g.open) return TWRC_SUCCESS;
    SANE_Int version = 0;
    if (sane_init(&version, nullptr) != SANE_STATUS_GOOD) return TWRC_FAILURE;
    g.open = true;
    if (origin) origin->Id = kApplicationId;
    return TWRC_SUCCESS;
}

// Also works with no source open, which close_manager relies on. The scan is ended first and the
// device closed last, because end_scan still uses the handle.
void close_source() {
    end_scan();
    close_source_window();
    if (g.device) sane_close(g.device);
    g.device = nullptr;
    g.device_name.clear();
}

TW_UINT16 close_manager() {
    if (!g.open) return TWRC_FAILURE;
    close_source();
    sane_exit();
    g.open = false;
    return TWRC_SUCCESS;
}

// Before any choice has been made this is the first device listed. A remembered device that is no
// longer there is a failure, not a reason to take another.
TW_UINT16 get_default(TW_IDENTITY* id) {
    if (!id) return TWRC_FAILURE;
    for (const SANE_Device* d : devices())
        if (g.default_device.empty() || g.default_device == d->name) {
            describe(d, id);
            return TWRC_SUCCESS;
        }
    return TWRC_FAILURE;
}

TW_UINT16 open_source(TW_IDENTITY* id) {
    if (!id || g.device) return TWRC_FAILURE;
    // Worked on as a copy, so that the caller's identity stays as it was unless the source opens.
    TW_IDENTITY chosen = *id;
    // No name: the default source.
    if (chosen.ProductName[0] == 0 && get_default(&chosen) != TWRC_SUCCESS) return TWRC_FAILURE;
    // Fetched after get_default, which lists the devices itself and so ends the life of any
    // earlier list.
    const std::vector<const SANE_Device*> list = devices();
    const SANE_Device* found = nullptr;
    for (const SANE_Device* d : list)
        if (std::strncmp(d->name, chosen.ProductName, kTwainStringSize - 1) == 0) found = d;
    if (!found || sane_open(found->name, &g.device) != SANE_STATUS_GOOD) {
        // Keeps the rule that a non-null device means an open source, whatever the failed call
        // left there.
        g.device = nullptr;
        return TWRC_FAILURE;
    }
    g.device_name = std::string(found->vendor) + " " + found->model;
    describe(found, id);
    return TWRC_SUCCESS;
}

// Works in two stages: manager requests are answered first, without looking at dest, and whatever
// remains needs an open source and its Id in dest.
TW_UINT16 control(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT16 kind, TW_UINT16 message, TW_MEMREF data) {
    switch (kind) {
    case DAT_PARENT:
        if (message == MSG_OPENDSM) return open_manager(origin);
        if (message == MSG_CLOSEDSM) return close_manager();
        return TWRC_FAILURE;
    case DAT_IDENTITY:
        if (!g.open) return TWRC_FAILURE;
        if (message == MSG_GETDEFAULT) return get_default(static_cast<TW_IDENTITY*>(data));
        if (message == MSG_USERSELECT) return user_select(static_cast<TW_IDENTITY*>(data));
        if (message == MSG_OPENDS) return open_source(static_cast<TW_IDENTITY*>(data));
        if (message == MSG_CLOSEDS) {
            if (!g.device) return TWRC_FAILURE;
            close_source();
            return TWRC_SUCCESS;
        }
        return TWRC_FAILURE;
    default:
        break;
    }
    // The rest is the source's.
    if (!g.device || !dest || dest->Id != kSourceId) return TWRC_FAILURE;
    switch (kind) {
    case DAT_CAPABILITY:
        return message == MSG_SET ? set_capability(static_cast<TW_CAPABILITY*>(data)) : TWRC_FAILURE;
    case DAT_USERINTERFACE:
        // Enabling an already enabled source succeeds and keeps its window.
        if (message == MSG_ENABLEDS) return g.window || show_source_window() ? TWRC_SUCCESS : TWRC_FAILURE;
        // Disabling drops the scan and the window but keeps the device open, so the source can be
        // enabled again without MSG_OPENDS.
        if (message == MSG_DISABLEDS) {
            end_scan();
            close_source_window();
            return TWRC_SUCCESS;
        }
        return TWRC_FAILURE;
    case DAT_EVENT:
        return message == MSG_PROCESSEVENT ? process_event(static_cast<TW_EVENT*>(data)) : TWRC_FAILURE;
    case DAT_SETUPMEMXFER:
        return message == MSG_GET ? setup_memory(static_cast<TW_SETUPMEMXFER*>(data)) : TWRC_FAILURE;
    case DAT_PENDINGXFERS:
        if (message != MSG_ENDXFER) return TWRC_FAILURE;
        end_scan();
        // A scan yields one image, so nothing is left to fetch. The window stays, and Scan can be
        // pressed again.
        if (data) static_cast<TW_PENDINGXFERS*>(data)->Count = 0;
        return TWRC_SUCCESS;
    default:
        return TWRC_FAILURE;
    }
}

} // namespace

// The single way in for the program; C linkage and default visibility keep the name plain so that
// it can be looked up in the library. Image requests bypass control and so repeat its test for an
// open source.
extern "C" __attribute__((visibility("default"))) TW_UINT16 DSM_Entry(TW_IDENTITY* origin, TW_IDENTITY* dest,
                                                                      TW_UINT32 group, TW_UINT16 kind,
                                                                      TW_UINT16 message, TW_MEMREF data) {
    if (group == DG_CONTROL) return control(origin, dest, kind, message, data);
    if (group != DG_IMAGE || !g.device || !dest || dest->Id != kSourceId) return TWRC_FAILURE;
    if (kind == DAT_IMAGEINFO && message == MSG_GET) return image_info(static_cast<TW_IMAGEINFO*>(data));
    if (kind == DAT_IMAGEMEMXFER && message == MSG_GET) return memory_transfer(static_cast<TW_IMAGEMEMXFER*>(data));
    return TWRC_FAILURE;
}
