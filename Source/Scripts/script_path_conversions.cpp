/*
 * Turns stored path texts into file references and layer selections. For files, the text is split
 * at its last separator: set_name checks the last component and resolve_folder finds the folder,
 * starting from the user folder when the path is relative. For layers, select_in walks the path
 * recursively through the groups of the current canvas, and the first layer it selects becomes the
 * current one, so the old current layer has to be cleared before the walk.
 */
#include "Scripts/script_path_conversions.h"

#include <cstring>
#include <string>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/script_list_commands.h"

namespace {

constexpr int kUserFolder = 2;
constexpr int32_t kLargestLayerNumber = 100000;

bool one_component(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 makes the zero byte part of the searched set; without it the string
    // would end before that byte.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool set_name(const std::string& name, FSSpec* out) {
    out->name[0] = 0;
    // The 255 limit is what the length byte of a Str255 can hold. On failure the name stays empty.
    if (!one_component(name) || name.size() > 255) return false;
    set_pstring(out->name, name);
    return true;
}

bool user_folder(int16_t* volume, int32_t* folder) {
    ContentsManager* contents = ContentsManager::Instance();
    if (!contents || !contents->IsInitialised()) return false;
    *volume = contents->GetFolderVolume(kUserFolder);
    *folder = contents->GetFolderDirID(kUserFolder);
    return true;
}

// The folder of a stored folder path (components separated by backslashes or slashes): absolute, or below
// the user folder. No component may be "..", so a stored path never climbs out of where it names.
bool resolve_folder(const std::string& stored, int16_t* volume, int32_t* folder) {
    std::string path = stored;
    for (char& ch : path)
        if (ch == '\\') ch = '/';
    // Whole components are compared, so "a/../b" is refused at its second component while "a/..b"
    // passes. A trailing slash gives an empty last component, which is accepted.
    for (size_t start = 0;;) {
        const size_t end = path.find('/', start);
        if (path.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0)
            return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // An empty folder path counts as relative, so a stored ":x" names the file x in the user
    // folder, while ":a:x" gives the absolute folder "/a".
    if (path.empty() || path[0] != '/') {
        int16_t base_volume = 0;
        int32_t base_folder = 0;
        char base[256];
        if (!user_folder(&base_volume, &base_folder) ||
            get_full_path(base_volume, base_folder, base) != noErr)
            return false;
        path = std::string(base) + "/" + path;
    }
    return path_to_folder(path, volume, folder) == noErr;
}

// Number 0 is the head's next node and the others count backwards from its prev node. With
// children A, B, C in list order, 0 gives A, 1 gives C, 2 gives B and 3 gives null, because the
// loop stops before the first child. An only child is therefore reached by 0 alone.
layer_header* numbered_child(list_node* head, int32_t number) {
    if (!head || list_is_empty(head)) return nullptr;
    if (number == 0) return as_layer(head->next);
    int32_t k = 1;
    for (list_node* n = head->prev; n != head && n != head->next; n = n->prev, ++k)
        if (k == number) return as_layer(n);
    return nullptr;
}

// Only the first layer of a path finds current_layer null and becomes current; later ones just
// gain the selected mark.
void select_layer(canvas* c, layer_header* layer) {
    if (!c->current_layer) {
        if (is_pixel_layer_kind(layer->kind)) {
            const picture* pic = as_picture(layer);
            c->current_preserve_transparency = pic->preserve_transparency;
            c->current_pick_up_color = pic->pick_up_color;
        }
        set_current_layer(c, as_picture(layer));
    }
    layer->selected = 1;
}

// Everything after a group's slash belongs to that group, as the recursive call's result is
// returned directly. "/1,2/3,4" selects layer 1 at the top, then 3 and 4 inside group 2. Layers
// selected before an error keep their marks.
bool select_in(canvas* c, list_node* head, const char** cursor) {
    const char* p = *cursor;
    if (*p != '/') return false;
    ++p;
    for (;;) {
        if (*p < '0' || *p > '9') {
            report_error(kErrorLayerPathBadCharacter);
            return false;
        }
        int32_t number = 0;
        while (*p >= '0' && *p <= '9') {
            // Digits stop counting once the number reaches 100000, so the largest result is 999999
            // and a long run of digits cannot overflow. The remaining digits are still consumed.
            if (number < kLargestLayerNumber) number = number * 10 + (*p - '0');
            ++p;
        }
        layer_header* layer = numbered_child(head, number);
        if (!layer) {
            report_error(kErrorLayerPathNoLayer);
            return false;
        }
        if (*p == '/') {
            if (layer->kind != picture_kind_group) {
                report_error(kErrorLayerPathNotGroup);
                return false;
            }
            layer->group_open = 1;
            *cursor = p;
            return select_in(c, layer_children(layer), cursor);
        }
        select_layer(c, layer);
        if (*p == ',') {
            ++p;
            continue;
        }
        if (*p == '\0') return true;
        report_error(kErrorLayerPathBadCharacter);
        return false;
    }
}

void clear_selected(picture* layer) {
    layer->selected = 0;
}

} // namespace

void backslashes_to_colons(unsigned char* path) {
    for (int i = 1; i <= path[0]; ++i)
        if (path[i] == '\\') path[i] = ':';
}

bool default_folder_file_spec(ConstStringPtr name, FSSpec* out) {
    out->vRefNum = 0;
    out->parID = 0;
    const std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
    if (!set_name(text, out)) return false;
    return user_folder(&out->vRefNum, &out->parID);
}

bool path_to_file_spec(ConstStringPtr path, FSSpec* out) {
    out->vRefNum = 0;
    out->parID = 0;
    std::string text(reinterpret_cast<const char*>(path + 1), path[0]);
    // In "a::b" the first colon stays and the second becomes the separator, giving folder "a:" and
    // name "b".
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == ':' && (i + 1 >= text.size() || text[i + 1] != ':')) text[i] = '\\';
    const size_t last = text.rfind('\\');
    if (last == std::string::npos) return default_folder_file_spec(path, out);
    // The name is set before the folder is resolved, so it is kept when only the folder is
    // missing.
    const bool named = set_name(text.substr(last + 1), out);
    int16_t volume = 0;
    int32_t folder = 0;
    if (!named || !resolve_folder(text.substr(0, last), &volume, &folder)) return false;
    out->vRefNum = volume;
    out->parID = folder;
    return true;
}

bool select_layers_by_path(const char* text) {
    canvas* c = current_canvas;
    if (!c) return false;
    // The old current layer's marks go from its window.
    if (c->current_layer) invalidate_layer_area(c, c->current_layer);
    // Must precede select_in, which makes a layer current only while there is none.
    set_current_layer(c, nullptr);
    for_each_layer_in(c, clear_selected, true);
    bool selected = true;
    if (text && *text) {
        const char* cursor = text;
        selected = select_in(c, &c->children, &cursor);
    }
    // Runs after a failed path too, since the old selection is gone by then and some layers may
    // already be selected.
    update_layer_controls(true);
    return selected;
}
