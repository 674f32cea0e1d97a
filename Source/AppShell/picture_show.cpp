/*
 * Shows a folder of JPEG pictures one after another in a modal dialog. run_picture_show loads them
 * into a shared list, takes the start index from the preferences and waits for a button. During
 * that wait picture_show_tick moves the index on by time and invalidates the picture area, so that
 * draw_picture_show_item paints the new picture. The list must be loaded before the index is read,
 * and freed only after the closing index has been worked out.
 */
#include "AppShell/picture_show.h"

#include <cstring>
#include <vector>

#include "AppShell/preferences.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "DocumentWindows/pixel_handles.h"
#include "FileFormats/jpeg_files.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"

int32_t picture_show_index = 0;
// A negative value means no interval is running; the next picture_show_tick call starts one.
int32_t picture_show_start_tick = -1;
int32_t picture_show_button_delay = 1;

namespace {

constexpr int16_t kPictureShowDialog = 2280;
constexpr int16_t kHelpItem = 1, kCloseItem = 2, kPictureItem = 3;
// In the order top, left, bottom, right: 397 rows by 600 columns.
constexpr Rect kPictureRect{20, 20, 417, 620};
constexpr int16_t kShellTexts = 400, kFolderName = 219;
constexpr uint64_t kRoomForADecode = 0x200000;
constexpr int32_t kPictureBytes = int32_t(kPictureShowRows) * kPictureShowColumns * 4;

std::vector<pixel_handle>& pictures() {
    // The list owns its handles, which stay allocated until free_picture_show.
    static std::vector<pixel_handle> list;
    return list;
}

uint32_t* picture_pixels(pixel_handle h) {
    // A pixel handle starts with a Rect, and the pixels follow directly after it.
    return reinterpret_cast<uint32_t*>(*h + sizeof(Rect));
}

int16_t prefs_ref() {
    ContentsManager* contents = ContentsManager::Instance();
    return contents ? contents->prefsFile.GetRefNum() : -1;
}

} // namespace

std::string picture_show_folder() {
    TQXString1023 app;
    TQXFile::GetAppPath(app, false);
    std::string folder = app.StrGet();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    Str255 name{};
    get_indexed_pstring(name, kShellTexts, kFolderName);
    return folder + std::string(reinterpret_cast<const char*>(name + 1), name[0]) + "/";
}

int32_t load_picture_show(const std::string& folder) {
    TQXString1023 path;
    path.FromCPtr(folder.c_str());
    TQXFileIterator* it = TQXFileIterator::Create(path, 0, false);
    // Without an iterator nothing is added. Loading appends to the list, so the count returned
    // includes pictures from an earlier load that were not freed.
    if (!it) return picture_show_count();
    while (it->Next()) {
        if (it->IsFolder()) continue;
        TQXString1023 name;
        it->GetName(name);
        const std::string file = name.StrGet();
        const size_t dot = file.rfind('.');
        // The comparison is exact: "a.jpg" is taken, while "a.JPG" and a name without a dot are
        // passed over.
        if (dot == std::string::npos || file.substr(dot + 1) != "jpg") continue;
        // Asks for 2 MB before each decode. A failure is reported and skips just this picture.
        if (!RIP_instance().GetTileManager().memory_prep(kRoomForADecode)) {
            report_error(11);
            continue;
        }
        TQXString1023 full;
        it->GetFullPath(full);
        Handle pixels = nullptr;
        int32_t width = 0, height = 0;
        if (read_jpeg_pixels(full.StrGet(), &pixels, &width, &height, true) != 0 || !pixels) continue;
        prepare_desired_memory();
        // Pictures of another size are dropped, because the copy below moves a fixed number of
        // bytes and the drawing assumes fixed rows and columns.
        if (width == kPictureShowColumns && height == kPictureShowRows &&
            get_handle_size(pixels) >= kPictureBytes) {
            if (pixel_handle h = new_pixel_handle(kPictureShowRows, kPictureShowColumns)) {
                std::memcpy(picture_pixels(h), *pixels, size_t(kPictureBytes));
                pictures().push_back(h);
            }
        }
        free_handle(pixels);
    }
    it->Release();
    return picture_show_count();
}

int32_t picture_show_count() {
    return int32_t(pictures().size());
}

void free_picture_show() {
    for (pixel_handle h : pictures())
        free_handle(h);
    pictures().clear();
}

int32_t next_picture_show_index(int32_t index, int32_t count) {
    // With three pictures the order is 0, 1, 2, 0; a count of 0 or 1 gives 0.
    return index < count - 1 ? index + 1 : 0;
}

bool picture_show_tick(WindowPtr dialog, int32_t now) {
    if (picture_show_start_tick < 0) {
        picture_show_start_tick = now;
        return false;
    }
    const int32_t elapsed = now - picture_show_start_tick;
    // The close button starts out dimmed and is enabled once more than the delay has passed, so
    // with a delay of 1 at the second tick.
    if (dialog && elapsed > picture_show_button_delay)
        if (ControlHandle c = dialog_item_control(dialog, kCloseItem)) set_control_highlight(c, 0);
    if (elapsed <= kPictureShowTicks) return false;
    picture_show_index = next_picture_show_index(picture_show_index, picture_show_count());
    if (dialog) invalidate_window_rect(dialog, &kPictureRect);
    // The next interval starts at the next call, not at this moment.
    picture_show_start_tick = -1;
    return true;
}


void draw_picture_show_item(WindowPtr dialog, int16_t) {
    // Covers an empty list as well, where no index is valid.
    if (picture_show_index < 0 || picture_show_index >= picture_show_count()) return;
    saved_port keep;
    set_port(dialog);
    pen_normal();
    pixel_handle h = pictures()[size_t(picture_show_index)];
    copy_pixels_to_port(picture_pixels(h), kPictureShowRows, kPictureShowColumns, kPictureRect.left,
                        kPictureRect.top);
}

bool run_picture_show() {
    picture_show_button_delay = 1;
    WindowPtr dialog = open_centered_dialog(kPictureShowDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) return false;
    load_picture_show(picture_show_folder());
    // The count is an argument here, so the pictures have to be loaded first.
    picture_show_index = read_picture_show_index(prefs_ref(), picture_show_count());
    picture_show_start_tick = -1;
    set_port(dialog);
    set_dialog_item(dialog, kPictureItem, user_item | item_disabled, draw_picture_show_item, nullptr);
    if (ControlHandle c = dialog_item_control(dialog, kCloseItem)) set_control_highlight(c, 255);
    show_modal_dialog(dialog);
    // The timer takes the event on which the next picture comes; the show runs on until a button ends it.
    const dialog_event_look next_picture = [dialog](event_record*, int16_t*) {
        return picture_show_tick(dialog, int32_t(get_ticks()));
    };
    int16_t item = 0;
    // Item 0 ends the show too and, like Close, gives false; only Help returns true.
    do {
        item = wait_dialog_item(dialog, next_picture);
    } while (item != kHelpItem && item != kCloseItem && item != 0);
    // Moves on once more so the next run opens with another picture. This has to come before the
    // list is freed, as a count of 0 would turn the index into 0.
    picture_show_index = next_picture_show_index(picture_show_index, picture_show_count());
    store_picture_show_index(prefs_ref(), picture_show_index);
    // From here on the draw procedure finds an empty list and paints nothing, even if the dialog
    // is drawn again while closing.
    free_picture_show();
    close_dialog(dialog);
    return item == kHelpItem;
}
