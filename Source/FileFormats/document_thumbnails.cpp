#include "FileFormats/document_thumbnails.h"

#include <cstring>

#include "Base/fixed_math.h"
#include "Controls/pixmap32.h"
#include "Controls/resource_files.h"
#include "FileFormats/reduced_rendering.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pictures.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_string.h"

namespace {

constexpr ResType kPICT = four_cc("PICT");
constexpr const char* kDefaultThumbnailFile = "Gessary Thumbnails";

// Keeps the current resource file for the length of a scope.
struct saved_resource_file {
    int16_t ref = get_current_resource_file();
    saved_resource_file() = default;
    saved_resource_file(const saved_resource_file&) = delete;
    saved_resource_file& operator=(const saved_resource_file&) = delete;
    ~saved_resource_file() {
        if (ref != -1) set_current_resource_file(ref);
    }
};

void picture_name(ConstStringPtr file_name, unsigned char* name) {
    std::memcpy(name, file_name, size_t(file_name[0]) + 1);
    if (!QXIsJapanSystem()) fold_text_case(name);
}

} // namespace

void thumbnail_file_name(unsigned char* name) {
    name[0] = 0;
    get_indexed_pstring(name, 3, 13);
    if (!is_single_component_name(name)) {
        set_pstring(name, kDefaultThumbnailFile);
    }
}

void thumbnail_size(int16_t rows, int16_t columns, int16_t* out_rows, int16_t* out_columns) {
    if (rows <= 0 || columns <= 0) {
        *out_rows = *out_columns = 0;
        return;
    }
    if (rows > columns) {
        *out_rows = kThumbnailSide;
        *out_columns = static_cast<int16_t>(std::max<int32_t>(1, int32_t(columns) * kThumbnailSide / rows));
    } else {
        *out_rows = static_cast<int16_t>(std::max<int32_t>(1, int32_t(rows) * kThumbnailSide / columns));
        *out_columns = kThumbnailSide;
    }
}

void store_document_thumbnail(canvas* c) {
    if (!c) return;
    int16_t rows = 0, columns = 0;
    thumbnail_size(c->height, c->width, &rows, &columns);
    if (rows == 0) return;
    auto* buffer = reinterpret_cast<uint32_t*>(alloc_ptr_clear(int32_t(rows) * columns * 4));
    if (!buffer) return;
    pixmap32* map = new_pixmap32_header();
    if (!map) {
        free_ptr(reinterpret_cast<Ptr>(buffer));
        return;
    }
    set_pixmap32_data(map, rows, columns, buffer);
    const int32_t scale = c->height < c->width ? fix_div(columns, c->width) : fix_div(rows, c->height);
    render_canvas_reduced(c, Rect{0, 0, rows, columns}, map, scale);
    Handle picture = pixels_to_picture(buffer, rows, columns);
    set_pixmap32_data(map, 0, 0, nullptr);
    free_offscreen_pixmap(map);
    free_ptr(reinterpret_cast<Ptr>(buffer));
    if (picture) store_thumbnail_picture(picture, c);
}

void store_thumbnail_picture(Handle picture, canvas* c) {
    if (!picture) return;
    if (!c || c->file_name[0] == 0) {
        free_handle(picture);
        return;
    }
    unsigned char name[256];
    picture_name(c->file_name, name);
    if (Handle old = get_current_file_named_resource(kPICT, name)) delete_resource(old);
    AddResource(picture, kPICT, get_unused_resource_id(kPICT), name);
    if (get_resource_error() != noErr) {
        free_handle(picture);
        return;
    }
    write_resource(picture);
    detach_resource(picture);
    free_handle(picture);
}

void store_folder_thumbnail(canvas* c) {
    if (!c || c->file_name[0] == 0) return;
    saved_resource_file saved;
    unsigned char file[256];
    thumbnail_file_name(file);
    OSErr err =
        create_resource_file(file, c->file_volume, c->file_directory, four_cc("rsrc"), four_cc("RUVI"));
    if (err != noErr && err != dupFNErr) return;
    int16_t ref = open_resource_file(c->file_volume, c->file_directory, file, fsRdWrPerm);
    if (ref == -1) return;
    store_document_thumbnail(c);
    close_resource_file(ref);
}

Handle load_folder_thumbnail(int16_t volume, int32_t folder, ConstStringPtr file_name) {
    if (!file_name || file_name[0] == 0) return nullptr;
    saved_resource_file saved;
    unsigned char file[256];
    thumbnail_file_name(file);
    FSSpec probe{};
    if (FSMakeFSSpec(volume, folder, file, &probe) != noErr) return nullptr;
    int16_t ref = open_resource_file(volume, folder, file, fsRdPerm);
    if (ref == -1) return nullptr;
    unsigned char name[256];
    picture_name(file_name, name);
    Handle picture = get_current_file_named_resource(kPICT, name);
    if (picture) detach_resource(picture);
    close_resource_file(ref);
    return picture;
}
