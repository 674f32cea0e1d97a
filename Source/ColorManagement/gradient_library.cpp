/*
 * Keeps the gradient library, a resource file of named gradient records and their icons, and
 * carries a choice or an edit into the current gradient, the palette's elements and the recorders.
 * A chosen gradient's record is copied out of the file, its options are taken over, and then the
 * elements are redrawn. The setters for type, order, angle and spirality write into the current
 * record and mark the gradient changed. Icons are drawn by making a record current for a moment.
 * Code that reads or writes a library makes its file the current resource file and afterwards
 * restores the former one.
 */
#include "ColorManagement/gradient_library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Base/user_abort.h"
#include "ColorManagement/gradient_fill.h"
#include "ColorManagement/gradient_record.h"
#include "Controls/alpha_blit.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/element_ids.h"
#include "Controls/resource_files.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

gradient_library_state gradient_library;

namespace {

constexpr int16_t kSupportItem = 17, kPreferencesItem = 1;
constexpr int16_t kFolderNames = 3, kOldDefaultName = 32, kOldFileName = 33, kOldVersionFolder = 65;
constexpr int16_t kAngleFormatList = 400, kAngleFormat = 106;
constexpr int32_t kLibraryUnit = 0x10000;
constexpr int32_t kRingTwoPi = 411776, kHalfTurn = 205888; // 16.16
constexpr int16_t kSelectorRows = 7, kSelectorColumns = 6;
constexpr int16_t kPlaybackFirstId = 1024;
constexpr uint16_t kSpiralityModifier = 0x100;
// Has to match the value of `spiral` in gradient_fill.cpp, which draws by the same type number.
constexpr int16_t kSpiralType = 3;

gradient_recorders g_recorders;
// Owned here: made by get_gradient_selector on first use, deleted by free_gradient_selector.
CGradSelector* g_selector = nullptr;
gradient_command_maker g_command_maker = nullptr;

std::string text_of(ConstStringPtr p) {
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string();
}

// Cuts the text at 255 bytes, the most a length byte can tell. `out` needs room for 256 bytes and
// gets no terminating zero.
void to_pstring(const std::string& s, unsigned char* out) {
    out[0] = uint8_t(std::min<size_t>(s.size(), 255));
    std::memcpy(out + 1, s.data(), out[0]);
}

std::string item_name(int16_t item, int form) {
    Str255 name{};
    ContentsManager::Instance()->GetItemName(name, item, form);
    return text_of(name);
}

std::string folder_string(int16_t index) {
    Str255 s{};
    get_indexed_pstring(s, kFolderNames, index);
    return text_of(s);
}

bool equal_ignoring_case(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
           });
}

// -1 stands for no support file, the same value gradient_library.file has while no library is
// open, so a caller comparing the two has to rule out -1 first.
int16_t support_file() {
    ContentsManager* contents = ContentsManager::Instance();
    return contents ? contents->supportFile.GetRefNum() : -1;
}

// Makes a file current for a scope, the one before it current again afterwards.
struct file_scope {
    // The destructor puts this file back on every way out of the scope, early returns included.
    int16_t saved;
    explicit file_scope(int16_t file) : saved(get_current_resource_file()) {
        set_current_resource_file(file);
    }
    ~file_scope() { set_current_resource_file(saved); }
};

// Either recorder may be absent; the options go out before the changed flag.
void record_options() {
    if (g_recorders.options) g_recorders.options();
    if (g_recorders.options_changed) g_recorders.options_changed(current_gradient.changed);
}

// The fill takes the gradient and shows it.
void fill_uses_gradient() {
    current_gradient.fill_with = true;
    set_element_short_value(kElementFillWith, 1, false);
    redraw_element(kElementFillPreview, false);
}

// The record's type, angle and spirality become the fill's; a stored spirality 0 is 1.0.
void take_record_options() {
    current_gradient_state& g = current_gradient;
    // A negative type becomes 0. One above 3 is kept here, and the fill draws it as linear.
    g.type = std::max<int16_t>(0, gradient_field16(g.record, 2));
    g.angle = gradient_field32(g.record, 8);
    g.spirality = gradient_field32(g.record, 12);
    // The 1.0 is written back to the record too, so that the record and the fill's own value
    // agree.
    if (g.spirality == 0) {
        g.spirality = kLibraryUnit;
        put_gradient_field32(g.record, 12, kLibraryUnit);
    }
}

} // namespace

void set_gradient_recorders(const gradient_recorders& recorders) {
    g_recorders = recorders;
}

const gradient_recorders& gradient_recording() {
    return g_recorders;
}

// Opens the new file before letting go of the old one, so a failure reports an error and leaves
// the library in use as it was. `name` has to be a Pascal string and not null, as its length byte
// is read.
bool open_gradient_library(ConstStringPtr name, int16_t volume, int32_t folder) {
    const int16_t previous = gradient_library.file;
    const int16_t current = get_current_resource_file();
    int16_t ref = open_resource_file(volume, folder, name, fsRdWrPerm);
    // A file that can't be opened for writing can still serve as a library to choose from.
    if (ref < 0) ref = open_resource_file(volume, folder, name, fsRdPerm);
    // Opening a resource file makes it the current one, so the former is restored whether or not
    // the open succeeded.
    set_current_resource_file(current);
    if (ref < 0) {
        report_error(kGradientLibraryNotOpened);
        return false;
    }
    gradient_library.file = ref;
    std::memcpy(gradient_library.name, name, size_t(name[0]) + 1);
    gradient_library.volume = volume;
    gradient_library.folder = folder;
    // The support file stays open because the contents manager holds its reference, and an open
    // that returned the same reference must not close the file just taken.
    if (previous != -1 && previous != ref && previous != support_file()) close_resource_file(previous);
    return true;
}

bool gradient_library_is_support_file() {
    // Without the first test, no library and no support file, both -1, would count as a match.
    return gradient_library.file != -1 && gradient_library.file == support_file();
}

void reopen_default_gradient_library() {
    if (gradient_library.file == -1 || gradient_library_is_support_file()) return;
    ContentsManager* contents = ContentsManager::Instance();
    if (!contents->IsInitialised()) return;
    // Only a library of an older version's folder gives way to the program's own gradients.
    std::string path;
    if (!get_resource_file_path(gradient_library.file, path)) return;
    bool older = false;
    for (const std::string& folder :
         {std::string("Ver 6"), std::string("Ver 5"), std::string("Ver 4"), folder_string(kOldVersionFolder)})
        older |= !folder.empty() && path.find("/" + folder + "/") != std::string::npos;
    if (!older) return;
    Str255 name{};
    contents->GetItemName(name, kSupportItem, 0);
    // The selector is reloaded only after a successful open; otherwise its items still belong to
    // the library in use.
    if (open_gradient_library(name, contents->supportFile.GetVRefNum(), contents->supportFile.GetDirID()))
        reload_gradient_selector();
}

bool gradient_library_name_acceptable(const std::string& name) {
    // 255 bytes is the most that to_pstring carries over uncut.
    if (name.size() > 255 || !is_single_component_name(name)) return false;
    // Nor a drive, a Windows separator or a control character.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
    return true;
}

// Turns a library's file name into the name recordings use. The names of the support and
// preferences items both become the support item's, the old file name becomes the old default
// name, and other names pass unchanged.
std::string gradient_name_to_recorded_name(const std::string& name) {
    if (name == item_name(kSupportItem, 2) || name == item_name(kPreferencesItem, 2))
        return item_name(kSupportItem, 1);
    const std::string old_file = folder_string(kOldFileName);
    if (!old_file.empty() && name == old_file) return folder_string(kOldDefaultName);
    return name;
}

std::string gradient_library_name_alias(const std::string& name) {
    return name == item_name(kPreferencesItem, 1) ? item_name(kSupportItem, 1) : name;
}

// The way back from a recorded name to a file name. The support item's name is returned as it is,
// without the suffix step; for others ".GRD" is added unless the name ends in it in either case,
// so "Metal" becomes "Metal.GRD" and "metal.grd" stays.
std::string gradient_name_to_file_name(const std::string& name) {
    if (name == item_name(kSupportItem, 1)) return item_name(kSupportItem, 2);
    std::string file = name;
    const std::string old_default = folder_string(kOldDefaultName);
    if (!old_default.empty() && file == old_default) file = folder_string(kOldFileName);
    if (file.size() < 4 || !equal_ignoring_case(file.substr(file.size() - 4), ".GRD")) file += ".GRD";
    return file;
}

// Returns a copy of the named record, or an empty vector when no library is open, the name is
// empty or not found, or the record is not valid. Callers test for empty.
std::vector<uint8_t> library_gradient_record(const std::string& name) {
    if (gradient_library.file < 0 || name.empty()) return {};
    Str255 key{};
    to_pstring(name, key);
    Handle h = nullptr;
    {
        file_scope scope(gradient_library.file);
        h = get_current_file_named_resource(kGradientRecordType, key);
        if (!h) return {};
        // Detached, the handle no longer belongs to the resource file, so it is freed below with
        // free_handle and not released.
        detach_resource(h);
    }
    std::vector<uint8_t> record;
    const int32_t size = get_handle_size(h);
    if (*h && size > 0)
        record.assign(reinterpret_cast<const uint8_t*>(*h), reinterpret_cast<const uint8_t*>(*h) + size);
    free_handle(h);
    if (!gradient_record_valid(record)) return {};
    return record;
}

// Replaces the record and the name but not the type, angle and spirality the fill draws with;
// select_gradient takes those over afterwards. A gradient that isn't found leaves the current one
// untouched.
bool select_gradient_by_name(const std::string& name) {
    std::vector<uint8_t> record = library_gradient_record(name);
    if (record.empty()) return false;
    current_gradient.record = record;
    current_gradient.library_record = record;
    current_gradient.name = name;
    current_gradient.changed = true;
    return true;
}

// The full choice of a gradient, with display and recording. It returns false before touching any
// element if the library has no such gradient.
bool select_gradient(const std::string& name) {
    if (!select_gradient_by_name(name)) return false;
    // Before the steps below, as this sets the type and angle that the elements are given to show.
    take_record_options();
    prepare_edited_gradient();
    unsigned char shown[256] = {};
    to_pstring(name, shown);
    set_element_text(kElementGradName, shown, false);
    set_element_short_value(kElementGradOrder, gradient_field16(current_gradient.record, 6), false);
    set_element_short_value(kElementGradType, current_gradient.type, false);
    redraw_element(kElementGradPreview, false);
    redraw_element(kElementLinearGrad, false);
    fill_uses_gradient();
    show_gradient_angle(false);
    if (g_recorders.dab_changed) g_recorders.dab_changed();
    if (g_recorders.choice) g_recorders.choice(text_of(gradient_library.name), name);
    return true;
}

void select_gradient_by_index(int16_t index) {
    CGradSelector* selector = get_gradient_selector();
    if (!selector || index < 0 || index >= selector->Count()) return;
    const unsigned char* name = selector->GetItemName(index);
    // text_of makes a copy, so the choice does not depend on the selector's own item text.
    if (name) (void)select_gradient(text_of(name));
}

void select_gradient_in_selector(const std::string& name) {
    if (name.empty()) return;
    CGradSelector* selector = get_gradient_selector();
    unsigned char key[256] = {};
    to_pstring(name, key);
    // A name the selector doesn't hold leaves the choice as it was.
    if (selector && selector->SelectItemByName(key)) selector->CommitChoice();
}

void reload_gradient_selector() {
    CGradSelector* selector = get_gradient_selector();
    if (!selector) return;
    const unsigned char* current =
        selector->Count() > 0 ? selector->GetItemName(selector->Current()) : nullptr;
    // Copied before LoadItems, which deletes the items the name was read from.
    const std::string name = current ? text_of(current) : std::string();
    selector->LoadItems();
    unsigned char key[256] = {};
    to_pstring(name, key);
    // If the former item is gone from the library, the first one becomes current.
    if (name.empty() || !selector->SelectItemByName(key)) (void)selector->SetCurrentItem(0);
    // Commits even when the same name was found again, since another library may hold a different
    // gradient under that name. An empty library commits nothing.
    if (selector->Count() > 0) selector->CommitChoice();
}

// Shared end of the setters. An edit also makes the fill use the gradient, so the Fill With
// element is set along with the previews.
void gradient_options_changed() {
    current_gradient.changed = true;
    current_gradient.fill_with = true;
    redraw_element(kElementGradPreview, true);
    redraw_element(kElementLinearGrad, false);
    redraw_element(kElementFillPreview, false);
    set_element_short_value(kElementFillWith, 1, false);
}

void set_gradient_type(int16_t type) {
    load_default_gradient();
    if (current_gradient.record.empty()) return;
    type = std::clamp<int16_t>(type, 0, 3);
    // Field 2 of the record and current_gradient.type hold the same type: the fill reads the
    // latter, a saved or copied record carries the former. Both have to change together.
    put_gradient_field16(current_gradient.record, 2, type);
    current_gradient.type = type;
    gradient_options_changed();
    set_element_short_value(kElementGradType, type, false);
    record_options();
}

void set_gradient_order(int16_t order) {
    load_default_gradient();
    if (current_gradient.record.empty()) return;
    // The order lives in the record alone, at offset 6, and is limited to 0..5.
    order = std::clamp<int16_t>(order, 0, 5);
    put_gradient_field16(current_gradient.record, 6, order);
    gradient_options_changed();
    set_element_short_value(kElementGradOrder, order, false);
    record_options();
}

// Takes 16.16 radians. Nothing is recorded here: a drag on the ring calls this for each move, and
// gradient_angle_ring_click records once when the drag ends.
void set_gradient_angle(int32_t angle) {
    current_gradient.angle = angle;
    put_gradient_field32(current_gradient.record, 8, angle);
    gradient_options_changed();
    show_gradient_angle(false);
}

// Takes 16.16, with 1.0 as one turn of the spiral. As with the angle, recording is left to the end
// of the drag.
void set_gradient_spirality(int32_t spirality) {
    current_gradient.spirality = spirality;
    put_gradient_field32(current_gradient.record, 12, spirality);
    gradient_options_changed();
    show_gradient_angle(false);
}

// Shows one of two values in the same element: the spirality while a spirality drag runs,
// otherwise the angle in whole degrees.
void show_gradient_angle(bool redraw) {
    char text[64];
    int32_t value;
    if (gradient_library.spirality_drag) {
        value = current_gradient.spirality;
        std::snprintf(text, sizeof text, "%4.1f", double(value) / kLibraryUnit);
    } else {
        // An angle of 102944 is 1.5708 radians and shows as 90. The upper limit is for angles just
        // short of a full turn, such as 359.6 degrees, which would round to 360.
        const int32_t degrees = std::clamp(
            int32_t(std::lround(double(current_gradient.angle) / kLibraryUnit * 180.0 / M_PI)), 0, 359);
        value = degrees * kLibraryUnit;
        Str255 format{};
        get_indexed_pstring(format, kAngleFormatList, kAngleFormat);
        std::string f = text_of(format);
        // The format holds one whole number; anything else shows the number alone.
        if (f.find("%d") == std::string::npos || f.find('%', f.find("%d") + 1) != std::string::npos) f = "%d";
        std::snprintf(text, sizeof text, f.c_str(), degrees);
    }
    unsigned char shown[256] = {};
    to_pstring(text, shown);
    set_element_value(kElementGradAngle, value, false);
    set_element_text(kElementGradAngle, shown, redraw);
}

void refresh_gradient_controls() {
    show_gradient_angle(false);
    set_element_short_value(kElementGradType, current_gradient.type, false);
    // Without a gradient there is no order field to read, so the element shows 1.
    set_element_short_value(
        kElementGradOrder,
        current_gradient.record.empty() ? int16_t(1) : gradient_field16(current_gradient.record, 6), false);
}

// Stores a record under a name, replacing a gradient of the same name. Names are limited to 31
// bytes and the id is at least first_id. The selector is not reloaded here.
bool add_gradient_to_library(const std::string& name, const std::vector<uint8_t>& record, int16_t first_id) {
    if (gradient_library.file < 0 || name.empty() || name.size() > 31 || !gradient_record_valid(record))
        return false;
    Str255 key{};
    to_pstring(name, key);
    file_scope scope(gradient_library.file);
    // Comes before the id is chosen, so that the old resource does not count as taken.
    if (Handle old = get_current_file_named_resource(kGradientRecordType, key)) delete_resource(old);
    int16_t id = get_unique_resource_id(kGradientRecordType);
    if (id < first_id) {
        id = first_id;
        // Looks for the first free id from first_id upward: with first_id 200 and ids 200 and 201
        // in use, the result is 202. Each resource found is released again, as only its presence
        // matters.
        while (Handle taken = get_current_file_resource(kGradientRecordType, id)) {
            release_resource(taken);
            ++id;
        }
    }
    return write_resource_data(gradient_library.file, int32_t(record.size()), record.data(),
                               kGradientRecordType, id, key, false);
}

// Tells whether the named gradient is in the given library. With check_only it neither creates a
// file nor writes; otherwise a missing library is created and, if a valid record is passed, a
// missing gradient added. A gradient already there is kept as it is, even if `record` differs.
bool ensure_gradient_in_library(bool check_only, const std::string& library, int16_t volume, int32_t folder,
                                const std::string& gradient, const std::vector<uint8_t>* record) {
    const std::string aliased = gradient_library_name_alias(library);
    const std::string file = gradient_name_to_file_name(aliased);
    if (file != item_name(kSupportItem, 0) && !gradient_library_name_acceptable(file)) return false;
    Str255 key{};
    to_pstring(gradient, key);
    int16_t ref = -1;
    bool opened_here = false;
    // The same name in another folder or on another volume is a different library, so all three
    // have to agree.
    const bool current = equal_ignoring_case(file, text_of(gradient_library.name)) &&
                         volume == gradient_library.volume && folder == gradient_library.folder;
    if (file == item_name(kSupportItem, 0)) {
        ref = support_file();
    } else if (current) {
        ref = gradient_library.file;
    } else {
        Str255 name{};
        to_pstring(file, name);
        const int16_t saved = get_current_resource_file();
        ref = open_resource_file(volume, folder, name, check_only ? fsRdPerm : fsRdWrPerm);
        if (ref < 0 && !check_only &&
            create_resource_file(name, volume, folder, kGradientLibraryType, 0x52555649u /* 'RUVI' */) ==
                noErr)
            ref = open_resource_file(volume, folder, name, fsRdWrPerm);
        set_current_resource_file(saved);
        // Marks a file that this call has to close. An open may return the reference of the
        // library in use or of the support file, and those have to stay open.
        opened_here = ref >= 0 && ref != gradient_library.file && ref != support_file();
    }
    if (ref < 0) return false;
    bool there = false;
    {
        file_scope scope(ref);
        if (Handle h = get_current_file_named_resource(kGradientRecordType, key)) {
            release_resource(h);
            there = true;
        }
    }
    if (!there && !check_only && record && gradient_record_valid(*record) && gradient.size() <= 31) {
        file_scope scope(ref);
        const int16_t id = std::max(get_unique_resource_id(kGradientRecordType), kPlaybackFirstId);
        there = write_resource_data(ref, int32_t(record->size()), record->data(), kGradientRecordType, id,
                                    key, false);
        // Only the library in use is listed in the selector, so a gradient added to another file
        // needs no reload.
        if (there && ref == gradient_library.file) reload_gradient_selector();
    }
    if (opened_here) close_resource_file(ref);
    return there;
}

namespace {

constexpr int16_t kIconSize = 30;

// The record's square at 30 x 30 as an icon's pixel block; empty for a record the library would not take.
// The current gradient stays as it was.
std::vector<uint8_t> gradient_icon_block(const std::vector<uint8_t>& record) {
    if (!gradient_record_valid(record)) return {};
    constexpr int32_t kSquare = 64;
    // A copy of the whole state, because the steps below overwrite the record, type, angle and
    // spirality. render_gradient_square also replaces the shared prepared fill, which is not
    // restored: a fill under way has to be prepared again before its next row.
    const current_gradient_state kept = current_gradient;
    current_gradient.record = record;
    take_record_options();
    prepare_edited_gradient();
    std::vector<uint32_t> square(size_t(kSquare * kSquare));
    // The library keeps the gradient's own colours, whatever the output preview shows.
    render_gradient_square(square.data(), kSquare, kSquare);
    current_gradient = kept;
    // Run again after the restore, so that what it prepares belongs to the kept gradient and not
    // to the icon's.
    prepare_edited_gradient();
    const Rect bounds{0, 0, kIconSize, kIconSize};
    std::vector<uint8_t> block(size_t(pixel_block_bytes(bounds)), 0);
    // The block starts with its bounds, followed by the pixels row by row, 4 bytes each.
    std::memcpy(block.data(), &bounds, sizeof bounds);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            // Picks the nearest lower pixel of the square: icon column 15 reads column 32, and
            // column 29 reads 61. The mask clears the top byte.
            const uint32_t c =
                square[size_t(y * kSquare / kIconSize) * kSquare + size_t(x * kSquare / kIconSize)] &
                0xffffffu;
            std::memcpy(block.data() + sizeof bounds + 4 * size_t(y * kIconSize + x), &c, 4);
        }
    return block;
}

std::vector<uint8_t> resource_bytes(Handle h) {
    if (!h || !*h) return {};
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(*h),
                                reinterpret_cast<const uint8_t*>(*h) + get_handle_size(h));
}

} // namespace

// Brings icons and records into step in two passes over at most five resources each: the first
// draws missing icons, the second deletes icons without a record. An icon belongs to the record
// with the same id. An existing icon is kept and not drawn anew.
void refresh_gradient_icons() {
    if (gradient_library.file < 0) return;
    constexpr int16_t kMostIcons = 5;
    file_scope scope(gradient_library.file);
    const int16_t n = std::min<int16_t>(count_current_file_resources(kGradientRecordType), kMostIcons);
    for (int16_t i = 1; i <= n; ++i) {
        Handle h = get_current_file_indexed_resource(kGradientRecordType, i);
        if (!h) continue;
        int16_t id = 0;
        ResType type = 0;
        Str255 name{};
        get_resource_info(h, &id, &type, name);
        // Copied before the release, since the handle's data is not to be used afterwards.
        const std::vector<uint8_t> record = resource_bytes(h);
        release_resource(h);
        if (Handle icon = get_current_file_resource(kGradientIconType, id)) {
            release_resource(icon);
            continue;
        }
        const std::vector<uint8_t> block = gradient_icon_block(record);
        if (!block.empty())
            (void)write_resource_data(gradient_library.file, int32_t(block.size()), block.data(),
                                      kGradientIconType, id, name, false);
    }
    const int16_t icons = std::min<int16_t>(count_current_file_resources(kGradientIconType), kMostIcons);
    // Runs from the last index down, because deleting a resource moves the later ones to lower
    // indexes, and an upward pass would skip one.
    for (int16_t i = icons; i >= 1; --i) {
        Handle icon = get_current_file_indexed_resource(kGradientIconType, i);
        if (!icon) continue;
        int16_t id = 0;
        ResType type = 0;
        Str255 name{};
        get_resource_info(icon, &id, &type, name);
        Handle record = get_current_file_resource(kGradientRecordType, id);
        if (record) {
            release_resource(record);
            release_resource(icon);
        } else {
            delete_resource(icon);
            update_resource_file(gradient_library.file);
        }
    }
}

// The angle of a point around the ring's centre, in 16.16 radians from 0 up to less than a full
// turn, counterclockwise from the right. In a ring of 0..40, the point h = 20, v = 10 gives dx =
// 0, dy = 10 and so 102944, a quarter turn. `first` moves the point one pixel right and down, as
// used for the press.
int32_t gradient_ring_angle(const Rect& ring, Point p, bool first) {
    const int32_t cx = (ring.left + ring.right) / 2, cy = (ring.top + ring.bottom) / 2;
    const int32_t dx = p.h - cx + (first ? 1 : 0), dy = cy - p.v - (first ? 1 : 0);
    int32_t a = int32_t(std::lround(std::atan2(double(dy), double(dx)) * kLibraryUnit));
    // atan2 gives negative angles for the lower half, which become the upper half of 0..2 pi.
    if (a < 0) a += kRingTwoPi;
    return a;
}

// Follows a whole drag and returns once it ends. False means the press was not on the ring or
// there is no gradient to change; true means the drag was handled and recorded, even if the
// pointer did not move.
bool gradient_angle_ring_click(const Rect& ring, Point press, uint16_t modifiers, const uint8_t* mask,
                               int16_t mask_width, const gradient_pointer_source& pointer) {
    if (press.h < ring.left || press.h >= ring.right || press.v < ring.top || press.v >= ring.bottom)
        return false;
    // The ring's picture marks its pixels; a press on a transparent one is no press on the ring.
    if (mask && mask_width > 0 &&
        mask[size_t(press.v - ring.top) * size_t(mask_width) + size_t(press.h - ring.left)] == 0)
        return false;
    load_default_gradient();
    if (current_gradient.record.empty()) return false;
    int32_t from = gradient_ring_angle(ring, press, true);
    // With another type the modifier has no effect and the drag sets the angle.
    const bool spirality = (modifiers & kSpiralityModifier) != 0 && current_gradient.type == kSpiralType;
    gradient_library.spirality_drag = spirality;
    // During a spirality drag the angle itself stays put, so the knob's place is taken from
    // drag_angle.
    gradient_library.drag_angle = from;
    if (!spirality) set_gradient_angle(from);
    for (;;) {
        Point p = press;
        // A pointer source takes the place of the mouse and ends the drag by returning false.
        // Otherwise result 2 ends it, 5 goes on to use the point, and any other result waits
        // again.
        if (pointer) {
            if (!pointer(&p)) break;
        } else {
            int16_t result = 0;
            wait_mouse_change(nullptr, &p, &result);
            if (result == 2) break;
            if (result != 5) continue;
        }
        const int32_t to = gradient_ring_angle(ring, p, false);
        if (to == from) continue;
        if (spirality) {
            int64_t step;
            // Takes the shorter way round across angle 0. From 350 to 10 degrees the step is 10 -
            // 350 + 360 = +20; from 10 to 350 it is -(10 - 350 + 360) = -20. Without this, passing
            // 0 would jump the spirality by almost a turn.
            if (from - to > kHalfTurn)
                step = int64_t(to - from + kRingTwoPi);
            else if (to - from <= kHalfTurn)
                step = int64_t(to - from);
            else
                step = -int64_t(from - to + kRingTwoPi);
            gradient_library.drag_angle = to;
            // One full turn of the drag changes the spirality by 1.0: a quarter turn, 102944, adds
            // 16384, which is 0.25.
            set_gradient_spirality(current_gradient.spirality + int32_t(step * kLibraryUnit / kRingTwoPi));
        } else {
            set_gradient_angle(to);
        }
        from = to;
    }
    // Cleared before show_gradient_angle, so that the element goes back from the spirality to the
    // angle in degrees.
    gradient_library.spirality_drag = false;
    show_gradient_angle(false);
    current_gradient.changed = true;
    set_element_short_value(kElementFillWith, 1, false);
    redraw_element(kElementFillPreview, false);
    record_options();
    return true;
}

// Turns the gradient while the button is down and returns the number of steps drawn. The turning
// angle goes into current_gradient alone, not into its record, and the angle from before is put
// back at the end.
int32_t animate_gradient_square(const std::function<bool()>& still_down) {
    load_default_gradient();
    const int32_t angle = current_gradient.angle;
    int32_t steps = 0;
    while (still_down ? still_down() : is_mouse_still_down()) {
        // At spirality 1.0 a step is 3072, about 2.7 degrees; 2.0 doubles it and a negative
        // spirality turns the other way. The sum may pass a full turn, which begin() reduces for
        // the angular and spiral types.
        current_gradient.angle += int32_t((int64_t(3072) * current_gradient.spirality) >> 16);
        redraw_element(kElementGradPreview, true);
        ++steps;
    }
    current_gradient.angle = angle;
    redraw_element(kElementGradPreview, true);
    return steps;
}

// The knob's centre lies 6 pixels inside the ring's edge. In a ring of 0..40 a quarter turn gives
// v = 20 - 14 = 6, h = 20; the sine is subtracted because v grows downward, and Point takes v
// first.
Point place_gradient_angle_knob(const Rect& ring) {
    const double a =
        double(gradient_library.spirality_drag ? gradient_library.drag_angle : current_gradient.angle) /
        kLibraryUnit;
    const double half_w = (ring.right - ring.left) / 2.0 - 6, half_h = (ring.bottom - ring.top) / 2.0 - 6;
    const int16_t cx = int16_t((ring.left + ring.right) / 2), cy = int16_t((ring.top + ring.bottom) / 2);
    return Point{int16_t(cy - std::lround(std::sin(a) * half_h)),
                 int16_t(cx + std::lround(std::cos(a) * half_w))};
}

CGradSelector::CGradSelector() : CDropDownListControl(kSelectorRows) {
    list_rows = kSelectorRows;
    list_columns = kSelectorColumns;
}

void CGradSelector::ItemChosen() {
    // With an empty list, or an index outside it, nothing is selected, but the elements below are
    // still redrawn.
    const unsigned char* name = current >= 0 && current < count ? GetItemName(current) : nullptr;
    if (name) (void)select_gradient(text_of(name));
    redraw_element(kElementCurrentGrad, false);
    if (current_gradient.fill_with) redraw_element(kElementFillSelector, false);
}

// Builds the list anew from the library in use. Without an open library the list ends up empty.
void CGradSelector::LoadItems() {
    DeleteItems();
    count = 0;
    if (gradient_library.file < 0) return;
    file_scope scope(gradient_library.file);
    // One item per gradient: its icon when the library has one, its name.
    const int16_t n = count_current_file_resources(kGradientRecordType);
    for (int16_t i = 1; i <= n; ++i) {
        // Only the id and name are needed at this point, so the record's data is not loaded.
        // Loading has to be on again before the icon is read.
        set_resource_load(false);
        Handle h = get_current_file_indexed_resource(kGradientRecordType, i);
        set_resource_load(true);
        if (!h) continue;
        int16_t id = 0;
        ResType type = 0;
        Str255 name{};
        get_resource_info(h, &id, &type, name);
        release_resource(h);
        pixel_handle icon = nullptr;
        if (Handle ih = get_current_file_resource(kGradientIconType, id)) {
            // The item keeps this handle, so it must not go away with the resource file.
            detach_resource(ih);
            icon = ih;
        } else {
            // A gradient without an icon shows its square all the same; the library is left as it is.
            set_resource_load(true);
            // Fetched again with loading on, as the first handle was obtained without the data. A
            // null handle gives empty bytes, then an empty block, and the item shows its name
            // without an icon.
            Handle record = get_current_file_resource(kGradientRecordType, id);
            const std::vector<uint8_t> block = gradient_icon_block(resource_bytes(record));
            if (record) release_resource(record);
            if (!block.empty() && (icon = NewHandle(int32_t(block.size()))) != nullptr)
                std::memcpy(*icon, block.data(), block.size());
        }
        auto* item = new (std::nothrow) CellInfo(icon, name);
        if (!item) {
            // Without an item nobody else owns the icon, so it is freed here.
            if (icon) free_handle(icon);
            continue;
        }
        // Counts the items really appended, which may be fewer than the library's resources.
        if (AppendItem(item)) ++count;
    }
    // A shorter list may leave the old index past its end.
    if (current < 0 || current >= count) current = 0;
}

CCustomPalCommand* CGradSelector::NewCommand(int16_t n) {
    // The sign bit test turns away negative indexes. Until a command maker is set, there is no
    // command for any item.
    if ((n & 0x8000) != 0 || n >= count || !g_command_maker) return nullptr;
    const unsigned char* name = GetItemName(n);
    if (!name) return nullptr;
    return g_command_maker(gradient_library.name, name, name);
}

void set_gradient_command_maker(gradient_command_maker maker) {
    g_command_maker = maker;
}

CGradSelector* get_gradient_selector() {
    if (!g_selector) {
        // If the allocation fails the result is null, and the next call tries again, so callers
        // have to test for null.
        g_selector = new (std::nothrow) CGradSelector;
        if (g_selector) g_selector->LoadItems();
    }
    return g_selector;
}

void free_gradient_selector() {
    delete g_selector;
    // Cleared so that a later get_gradient_selector builds a new selector instead of returning the
    // deleted one.
    g_selector = nullptr;
}
