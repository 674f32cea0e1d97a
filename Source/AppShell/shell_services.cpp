#include "AppShell/shell_services.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Controls/window_record.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"

picture* current_target = nullptr;

namespace {
int16_t g_checked_mode_index = 0;
constexpr uint32_t kFloatingKind = 4;
constexpr size_t kPathRoom = 255;
} // namespace

void folder_path(int16_t volume, int32_t directory, char* out) {
    char path[1024] = {};
    out[0] = 0;
    if (get_full_path(volume, directory, path) != noErr || std::strlen(path) > kPathRoom) return;
    std::strcpy(out, path);
}

bool full_file_path(const unsigned char* name, int16_t volume, int32_t directory, char* out) {
    char folder[kPathRoom + 1] = {};
    folder_path(volume, directory, folder);
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    path.append(reinterpret_cast<const char*>(name + 1), name[0]);
    out[0] = 0;
    if (folder[0] == 0 || path.size() > kPathRoom) return false;
    std::strcpy(out, path.c_str());
    return true;
}

bool is_key_down(int16_t key_code) {
    if (key_code < 0 || key_code >= 128) return false;
    uint8_t keys[16] = {};
    get_key_map(keys);
    return (keys[key_code / 8] >> (key_code % 8)) & 1;
}

void set_checked_mode_index(int16_t index) {
    g_checked_mode_index = index;
}
int16_t get_checked_mode_index() {
    return g_checked_mode_index;
}

void update_current_target() {
    canvas* c = current_canvas;
    if (!c) return;
    current_target = c->current_layer ? c->current_layer : c;
}

void set_current_target(picture* layer) {
    canvas* c = current_canvas;
    if (!c) return;
    c->current_layer = layer == c ? nullptr : layer;
    current_target = layer;
}

uint8_t get_preserve_transparency() {
    return general_prefs.u8(prefs_offset::preserve_transparency);
}

bool is_floating_window_record(layer_window* window) {
    const window_record* record = window ? get_window_record(window) : nullptr;
    return record && window_record_has_flag(record, kFloatingKind);
}

void fit_picture_size(const canvas* c, int32_t* out_height, int32_t* out_width) {
    const double m[4] = {c->view_rotation[0] / 65536.0, c->view_rotation[1] / 65536.0,
                         c->view_rotation[2] / 65536.0, c->view_rotation[3] / 65536.0};
    const double corners[4][2] = {
        {0, 0}, {double(c->width), 0}, {0, double(c->height)}, {double(c->width), double(c->height)}};
    double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    for (int i = 0; i < 4; ++i) {
        const double x = corners[i][0] * m[0] + corners[i][1] * m[1];
        const double y = corners[i][0] * m[2] + corners[i][1] * m[3];
        if (i == 0 || x < min_x) min_x = x;
        if (i == 0 || x > max_x) max_x = x;
        if (i == 0 || y < min_y) min_y = y;
        if (i == 0 || y > max_y) max_y = y;
    }
    *out_width = int32_t(std::ceil(max_x - min_x - 1e-9));
    *out_height = int32_t(std::ceil(max_y - min_y - 1e-9));
}
