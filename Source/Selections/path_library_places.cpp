/*
 * Keeps paths as named resources in a library file, each with an icon resource under the same id
 * and name. A path_library_scope makes the open library's file current for the resource calls, and
 * its open member tells whether there is one; library_has_or_store_path can instead open or create
 * another file for the length of the call. Stored paths pass through add_path_resource, which also
 * draws the icon, and refresh_path_icons brings icons back in line when a library is opened. Icons
 * and bounds are both worked out from the flat edge list of read_path_edges.
 */
#include "Selections/path_library_places.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Controls/alpha_blit.h"
#include "Controls/contents_manager.h"
#include "Controls/resource_files.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_volumes.h"
#include "Selections/frisket.h"
#include "Selections/frisket_block.h"
#include "Selections/path_feather.h"

namespace {

int32_t g_chosen_path = 0;
constexpr int16_t kLibraryNotOpened = 119;
constexpr int kDefaultLibraryItem = 3;
// Only the first icons by index are checked for a missing path.
constexpr int16_t kOrphanIconsChecked = 10;

ResourceFile& library_item() {
    return ContentsManager::Instance()->pathLibrary;
}

bool same_folder(int16_t volume, int32_t directory) {
    return volume == path_library.volume && directory == path_library.directory;
}

// The current resource file as it was, made current again at the end.
struct resource_file_keeper {
    int16_t saved = get_current_resource_file();
    ~resource_file_keeper() {
        if (saved != -1) set_current_resource_file(saved);
    }
};

// An 'FSKT' resource of the current file by name, without its data; null when there is none.
Handle find_path_resource(ConstStringPtr name) {
    // With loading off, the lookup returns a handle without reading the data. The setting holds
    // for all resource calls, so it is switched back at once. The caller releases the handle.
    set_resource_load(false);
    Handle h = get_current_file_named_resource(kPathType, name);
    set_resource_load(true);
    return h;
}

// A path id no resource of the file holds yet, 1024 or above (or negative when the file has no room).
int16_t script_path_id() {
    int16_t id = get_unique_resource_id(kPathType);
    while (id >= 0 && id < kFirstScriptPathId)
        id = get_unique_resource_id(kPathType);
    return id;
}

// Adds a copy of data as the path (type, id, name) of the current file with its icon, and writes the file.
bool add_path_resource(Handle data, int16_t id, ConstStringPtr name) {
    const int32_t size = get_handle_size(data);
    // The resource file takes over the handle it is given, so a copy goes in and the caller keeps
    // data. Until AddResource succeeds the copy is an ordinary handle and is freed as one;
    // afterwards it is released as a resource. The icon comes after the add because make_path_icon
    // reads the id and name from the resource.
    Handle copy = NewHandle(size);
    if (!copy) return false;
    std::memcpy(*copy, *data, size_t(size));
    AddResource(copy, kPathType, id, name);
    if (get_resource_error() != noErr) {
        free_handle(copy);
        return false;
    }
    write_resource(copy);
    make_path_icon(copy);
    release_resource(copy);
    update_resource_file(get_current_resource_file());
    return get_resource_error() == noErr;
}

// Every edge of the outline (and its children) as 16.16 segments.
struct edge {
    Fixed x0, y0, x1, y1;
};
void collect_edges(const frisket* path, std::vector<edge>& edges) {
    const int32_t n = frisket_point_entries(path);
    if (n >= 2 && path->points && *path->points) {
        const auto* p = reinterpret_cast<const frisket_point*>(*path->points);
        for (int32_t i = 0; i + 1 < n; ++i)
            edges.push_back({p[i].x, p[i].y, p[i + 1].x, p[i + 1].y});
    }
    // Children go into the same list, and the icon's even-odd filling then leaves holes open.
    for_each_frisket_child(path, [&](frisket* child) { collect_edges(child, edges); });
}

// The outlines of a path resource: the friskets of a block, or the one polygon of the older form (pairs of
// 16.16 values, the last repeating the first; at least 32 bytes and a multiple of 8, else nothing).
bool read_path_edges(Handle path, std::vector<edge>& edges, Fixed bounds[4]) {
    if (!path || !*path) return false;
    const int32_t size = get_handle_size(path);
    if (is_frisket_block(path)) {
        list_node head{};
        list_init(&head);
        if (!read_frisket_list_block(&head, path, false, nullptr)) return false;
        for_each_frisket_in_list(&head, [&](frisket* f) { collect_edges(f, edges); });
        free_frisket_list(&head);
    } else {
        // 32 bytes are four points and so three edges, the smallest closed outline.
        if (size < 32 || size % 8 != 0) return false;
        const int32_t n = size / 8;
        std::vector<Fixed> v(size_t(n) * 2);
        std::memcpy(v.data(), *path, size_t(size));
        for (int32_t i = 0; i + 1 < n; ++i)
            edges.push_back({v[2 * i], v[2 * i + 1], v[2 * i + 2], v[2 * i + 3]});
    }
    if (edges.empty()) return false;
    // Order left, top, right, bottom; untouched when no edge was found.
    bounds[0] = bounds[2] = edges[0].x0;
    bounds[1] = bounds[3] = edges[0].y0;
    for (const edge& e : edges) {
        bounds[0] = std::min({bounds[0], e.x0, e.x1});
        bounds[1] = std::min({bounds[1], e.y0, e.y1});
        bounds[2] = std::max({bounds[2], e.x0, e.x1});
        bounds[3] = std::max({bounds[3], e.y0, e.y1});
    }
    return true;
}

} // namespace

// Nesting works: each scope puts back the file it found, so an inner one ends with the library
// still current for the outer.
path_library_scope::path_library_scope() : saved(get_current_resource_file()) {
    const int16_t ref = library_item().GetRefNum();
    if (ref == -1) return;
    set_current_resource_file(ref);
    open = true;
}

path_library_scope::~path_library_scope() {
    if (open && saved != -1) set_current_resource_file(saved);
}

// A name equal to the default library's script form is swapped for its file form, any other is
// copied as it is; path_library_script_name goes the other way.
void path_library_file_name(ConstStringPtr name, StringPtr out) {
    Str255 script_form{}, file_form{};
    ContentsManager::Instance()->GetItemName(script_form, kDefaultLibraryItem, 1);
    ContentsManager::Instance()->GetItemName(file_form, kDefaultLibraryItem, 2);
    copy_pstring(out, equal_pstrings(name, script_form) ? file_form : name);
}

void path_library_script_name(ConstStringPtr name, StringPtr out) {
    Str255 script_form{}, file_form{};
    ContentsManager::Instance()->GetItemName(script_form, kDefaultLibraryItem, 1);
    ContentsManager::Instance()->GetItemName(file_form, kDefaultLibraryItem, 2);
    copy_pstring(out, equal_pstrings(name, file_form) ? script_form : name);
}

bool is_library_leaf_name(ConstStringPtr name) {
    return name && name[0] > 0 && is_single_component_name(name);
}

bool open_path_library(ConstStringPtr name, int16_t volume, int32_t directory) {
    if (!is_library_leaf_name(name)) return false;
    int16_t ref = -1;
    {
        resource_file_keeper keep;
        ref = open_resource_file(volume, directory, name, fsRdWrPerm);
    }
    if (ref == -1) ref = open_resource_file(volume, directory, name, fsRdPerm);
    if (ref == -1) {
        // With another library already open a failure stays quiet and that library remains in use.
        if (library_item().GetRefNum() == -1) {
            set_param_texts(name, nullptr, nullptr, nullptr);
            report_error(kLibraryNotOpened);
        }
        return false;
    }
    library_item().SetRefNum(ref, true);
    // library_has_or_store_path compares these with its arguments to see whether the file is
    // already open.
    copy_pstring(path_library.name, name);
    path_library.volume = volume;
    path_library.directory = directory;
    path_library_scope scope;
    refresh_path_icons();
    return true;
}

// A path already there by that name counts as success and is not replaced, unlike in
// store_library_path. With check_only nothing is created or written, and a file that will not open
// gives false.
bool library_has_or_store_path(bool check_only, ConstStringPtr library, int16_t volume, int32_t directory,
                               ConstStringPtr path_name, Handle data) {
    Str255 file{};
    path_library_file_name(library, file);
    if (!is_library_leaf_name(file) || !path_name || path_name[0] == 0 || path_name[0] > kLongestPathName)
        return false;
    resource_file_keeper keep;
    int16_t ref = library_item().GetRefNum();
    bool opened_here = false;
    if (ref == -1 || !equal_pstrings(file, path_library.name) || !same_folder(volume, directory)) {
        ref = open_resource_file(volume, directory, file, fsRdWrPerm);
        if (ref == -1) {
            if (check_only) return false;
            if (create_resource_file(file, volume, directory, kPathLibraryFileType, kPathLibraryCreator) != noErr)
                return false;
            ref = open_resource_file(volume, directory, file, fsRdWrPerm);
            if (ref == -1) return false;
        }
        // Opening a file that is already open can give the library's own reference number; it must
        // not be closed below then.
        opened_here = ref != library_item().GetRefNum();
    }
    set_current_resource_file(ref);
    bool result = true;
    if (Handle existing = find_path_resource(path_name)) {
        release_resource(existing);
    } else if (check_only) {
        result = false;
    } else if (!data || !*data) {
        result = false;
    } else {
        const int16_t id = script_path_id();
        result = id >= 0 && add_path_resource(data, id, path_name);
        if (result) (void)flush_volume(volume);
    }
    if (opened_here) close_resource_file(ref);
    return result;
}

bool store_library_path(Handle block, ConstStringPtr name) {
    path_library_scope scope;
    if (!scope.open || !block || !*block || !name || name[0] == 0) return false;
    if (Handle existing = find_path_resource(name)) {
        int16_t id = 0;
        ResType type = 0;
        (void)get_resource_info(existing, &id, &type, nullptr);
        // delete_library_path looks the path up again by its id and removes the icon with it, so
        // this handle is given up first. Its own scope puts the library back as current file.
        release_resource(existing);
        (void)delete_library_path(id);
    }
    const int16_t id = get_unique_resource_id(kPathType);
    const bool stored = id >= 0 && add_path_resource(block, id, name);
    if (stored) (void)flush_volume(path_library.volume);
    return stored;
}

bool delete_library_path(int16_t id) {
    path_library_scope scope;
    if (!scope.open) return false;
    set_resource_load(false);
    Handle path = get_current_file_resource(kPathType, id);
    Handle icon = get_current_file_resource(kPathIconType, id);
    set_resource_load(true);
    if (!path) {
        // An icon without its path is left in the file; refresh_path_icons can remove such icons.
        if (icon) release_resource(icon);
        return false;
    }
    delete_resource(path);
    if (icon) delete_resource(icon);
    update_resource_file(get_current_resource_file());
    return get_resource_error() == noErr;
}

int16_t find_library_path(ConstStringPtr name) {
    path_library_scope scope;
    if (!scope.open || !name) return -1;
    Handle h = find_path_resource(name);
    if (!h) return -1;
    int16_t id = -1;
    ResType type = 0;
    if (!get_resource_info(h, &id, &type, nullptr)) id = -1;
    release_resource(h);
    return id;
}

Handle make_path_icon_block(Handle path) {
    std::vector<edge> edges;
    Fixed b[4] = {};
    if (!read_path_edges(path, edges, b)) return nullptr;
    const Rect r{0, 0, kPathIconSize, kPathIconSize};
    const int32_t bytes = pixel_block_bytes(r);
    Handle icon = bytes > 0 ? NewHandle(bytes) : nullptr;
    if (!icon) return nullptr;
    // The block is a Rect followed by its 32-bit pixels, row by row; all bits set is the
    // background and 0 the path.
    std::memcpy(*icon, &r, sizeof r);
    auto* pixels = reinterpret_cast<uint32_t*>(*icon + sizeof(Rect));
    std::fill(pixels, pixels + kPathIconSize * kPathIconSize, 0xffffffffu);
    // Scale to fit, the other dimension centred.
    // Coordinates from a file may lie far apart: their differences are taken in double precision.
    const double width = std::max(1.0, (double(b[2]) - double(b[0])) / 65536.0);
    const double height = std::max(1.0, (double(b[3]) - double(b[1])) / 65536.0);
    // The smaller ratio makes both dimensions fit: an outline 200 by 100 pixels fills the width
    // and half the height, leaving a quarter free above and below. The floor of 1 pixel keeps a
    // flat outline from dividing by 0.
    const double s = std::min(kPathIconSize / width, kPathIconSize / height);
    const double ox = (kPathIconSize - width * s) / 2, oy = (kPathIconSize - height * s) / 2;
    auto map_x = [&](Fixed x) { return ((double(x) - double(b[0])) / 65536.0) * s + ox; };
    auto map_y = [&](Fixed y) { return ((double(y) - double(b[1])) / 65536.0) * s + oy; };
    std::vector<double> crossings;
    for (int row = 0; row < kPathIconSize; ++row) {
        const double y = row + 0.5;
        crossings.clear();
        for (const edge& e : edges) {
            const double y0 = map_y(e.y0), y1 = map_y(e.y1);
            // The end with the smaller y counts and the other does not, so a corner where the
            // outline runs on downwards gives one crossing, not two. Level edges would divide by 0
            // and are left out.
            if (y0 == y1 || y < std::min(y0, y1) || y >= std::max(y0, y1)) continue;
            const double x0 = map_x(e.x0), x1 = map_x(e.x1);
            crossings.push_back(x0 + (y - y0) * (x1 - x0) / (y1 - y0));
        }
        // Filling between crossings 1 and 2, 3 and 4 and so on needs them in order from the left.
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Kept within the icon before they become pixel columns.
            const double edge_room = kPathIconSize + 1.0;
            // Adding a half picks pixels by their centres: crossings at 2.3 and 5.7 fill columns 2
            // to 5.
            const int from = std::max(0, int(std::clamp(crossings[i], -1.0, edge_room) + 0.5));
            const int to = std::min(int(kPathIconSize), int(std::clamp(crossings[i + 1], -1.0, edge_room) + 0.5));
            for (int x = from; x < to; ++x)
                pixels[row * kPathIconSize + x] = 0;
        }
    }
    return icon;
}

void make_path_icon(Handle path) {
    // path must be a resource of the current file with its data loaded. Changes to the resource
    // map are left for the caller to write, as add_path_resource and refresh_path_icons do.
    int16_t id = 0;
    ResType type = 0;
    Str255 name{};
    if (!get_resource_info(path, &id, &type, name)) return;
    Handle icon = make_path_icon_block(path);
    if (!icon) return;
    // The old icon goes once the new one has been drawn, so a path that yields no edges keeps the
    // icon it had.
    if (Handle old = get_current_file_resource(kPathIconType, id)) delete_resource(old);
    AddResource(icon, kPathIconType, id, name);
    if (get_resource_error() != noErr) {
        free_handle(icon);
        return;
    }
    write_resource(icon);
    release_resource(icon);
}

void refresh_path_icons() {
    path_library_scope scope;
    if (!scope.open) return;
    const int16_t paths = count_current_file_resources(kPathType);
    for (int16_t i = 1; i <= paths; ++i) {
        set_resource_load(false);
        Handle path = get_current_file_indexed_resource(kPathType, i);
        set_resource_load(true);
        if (!path) continue;
        int16_t id = 0;
        ResType type = 0;
        Str255 name{};
        (void)get_resource_info(path, &id, &type, name);
        set_resource_load(false);
        Handle icon = get_current_file_resource(kPathIconType, id);
        set_resource_load(true);
        // An icon is drawn when there is none or when its name differs from the path's, as when
        // the id has passed to another path.
        bool make = icon == nullptr;
        if (icon) {
            Str255 icon_name{};
            (void)get_resource_info(icon, &id, &type, icon_name);
            make = !equal_pstrings(icon_name, name);
            release_resource(icon);
        }
        if (make) {
            load_resource(path);
            make_path_icon(path);
        }
        release_resource(path);
    }
    const int16_t icons = count_current_file_resources(kPathIconType);
    // Counting down keeps the remaining indexes valid, since a deletion moves the later ones. With
    // 14 icons, indexes 10 to 1 are checked.
    for (int16_t i = std::min(icons, kOrphanIconsChecked); i >= 1; --i) {
        set_resource_load(false);
        Handle icon = get_current_file_indexed_resource(kPathIconType, i);
        set_resource_load(true);
        if (!icon) continue;
        int16_t id = 0;
        ResType type = 0;
        (void)get_resource_info(icon, &id, &type, nullptr);
        set_resource_load(false);
        Handle path = get_current_file_resource(kPathType, id);
        set_resource_load(true);
        if (path) {
            release_resource(path);
            release_resource(icon);
        } else {
            delete_resource(icon);
        }
    }
    update_resource_file(get_current_resource_file());
}

bool path_bounds(Handle path, Fixed bounds[4]) {
    if (!path || !bounds) return false;
    std::vector<edge> edges;
    return read_path_edges(path, edges, bounds);
}

// Kept in memory alone; deleting the path with this id does not reset it.
void remember_chosen_path(int32_t id) {
    g_chosen_path = id;
}
int32_t chosen_path_id() {
    return g_chosen_path;
}
