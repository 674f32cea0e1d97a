/*
 * Reduces a canvas to a small picture, keeps it as a named resource in a file chosen by document
 * folder, and fetches it again by file name. Storing finds or makes that file, opens it, renders
 * the canvas and adds the picture to the current resource file. Loading works out the same file
 * and resource name but creates nothing. Both directions must derive these names alike, or stored
 * pictures are no longer found.
 */
#include "FileFormats/document_thumbnails.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Base/fixed_math.h"
#include "Controls/pixmap32.h"
#include "Controls/resource_files.h"
#include "FileFormats/reduced_rendering.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pictures.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_string.h"

namespace {

constexpr ResType kPICT = four_cc("PICT");
constexpr const char* kDefaultThumbnailFile = "Gessary Thumbnails";
// The user folder's folder of thumbnail files.
constexpr const char* kThumbnailFolder = "Thumbnails";

// 64-bit FNV-1a of a folder's path: its thumbnail file's name stays the same from run to run.
uint64_t path_hash(const std::string& path) {
    uint64_t h = 0xCBF29CE484222325ull;
    // Bytes are taken unsigned: a sign-extended byte above 127 would flip the upper bits of the
    // hash and change the file name.
    for (unsigned char ch : path) {
        h ^= ch;
        h *= 0x100000001B3ull;
    }
    return h;
}

// Keeps the current resource file for the length of a scope.
struct saved_resource_file {
    // Read when the object is made, so it has to be declared before a file is opened; early
    // returns then restore it too.
    int16_t ref = get_current_resource_file();
    saved_resource_file() = default;
    saved_resource_file(const saved_resource_file&) = delete;
    saved_resource_file& operator=(const saved_resource_file&) = delete;
    ~saved_resource_file() {
        if (ref != -1) set_current_resource_file(ref);
    }
};

// Storing and loading both build the resource name here, so they agree on case folding. The buffer
// needs up to 256 bytes.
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

bool thumbnail_file_place(int16_t volume, int32_t folder, bool create, int16_t* out_volume, int32_t* out_folder,
                          unsigned char* out_name) {
    char documents[256] = {};
    if (get_full_path(volume, folder, documents) != noErr) return false;
    int16_t user_volume = 0;
    int32_t user_folder = 0;
    if (find_special_folder(kUserDomain, kApplicationSupportFolderType, create, &user_volume, &user_folder) !=
        noErr)
        return false;
    char user[256] = {};
    if (get_full_path(user_volume, user_folder, user) != noErr) return false;
    const std::string thumbnails = std::string(user) + "/" + kThumbnailFolder;
    // On success this fills the outputs; after making the folder the same lookup runs again to
    // fill them.
    if (path_to_folder(thumbnails, out_volume, out_folder) != noErr) {
        if (!create) return false;
        FSSpec spec{user_volume, user_folder, {}};
        set_pstring(spec.name, kThumbnailFolder);
        int32_t made = 0;
        if (create_folder_spec(spec, &made) != noErr ||
            path_to_folder(thumbnails, out_volume, out_folder) != noErr)
            return false;
    }
    thumbnail_file_name(out_name);
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, " %016llx", static_cast<unsigned long long>(path_hash(documents)));
    unsigned char tail[20];
    set_pstring(tail, suffix);
    // The tail is 17 characters, a space and 16 hex digits, so a name of 250 is cut to 238 and the
    // total is 255. The name gives way because the hash is what tells folders apart.
    if (out_name[0] + tail[0] > 255) out_name[0] = static_cast<unsigned char>(255 - tail[0]);
    std::memcpy(out_name + 1 + out_name[0], tail + 1, tail[0]);
    out_name[0] = static_cast<unsigned char>(out_name[0] + tail[0]);
    return true;
}

void thumbnail_size(int16_t rows, int16_t columns, int16_t* out_rows, int16_t* out_columns) {
    if (rows <= 0 || columns <= 0) {
        *out_rows = *out_columns = 0;
        return;
    }
    // 480 rows by 640 columns give 480 * 120 / 640 = 90 by 120; 3000 by 10 gives 120 by 1, since
    // 10 * 120 / 3000 is 0. The product is taken in 32 bits as it can pass 32767.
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
    // The longer side sets the scale, 120 / 640 for 480 by 640; the shorter one was rounded and
    // would give a less exact ratio.
    const int32_t scale = c->height < c->width ? fix_div(columns, c->width) : fix_div(rows, c->height);
    render_canvas_reduced(c, Rect{0, 0, rows, columns}, map, scale);
    Handle picture = pixels_to_picture(buffer, rows, columns);
    // The map lets go of the buffer before it is freed itself, leaving the buffer to free_ptr.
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
    // Once added, the block belongs to the resource file, so it is written, then detached, and
    // only then freed as a plain handle. When adding fails it was never tied and is freed
    // directly.
    detach_resource(picture);
    free_handle(picture);
}

void store_folder_thumbnail(canvas* c) {
    if (!c || c->file_name[0] == 0) return;
    saved_resource_file saved;
    // Only a folder that exists keeps thumbnails: a document whose folder has gone leaves nothing behind.
    char documents[256] = {};
    if (get_full_path(c->file_volume, c->file_directory, documents) != noErr) return;
    unsigned char file[256];
    int16_t volume = 0;
    int32_t folder = 0;
    if (!thumbnail_file_place(c->file_volume, c->file_directory, true, &volume, &folder, file)) return;
    OSErr err = create_resource_file(file, volume, folder, four_cc("rsrc"), four_cc("RUVI"));
    if (err != noErr && err != dupFNErr) return;
    int16_t ref = open_resource_file(volume, folder, file, fsRdWrPerm);
    if (ref == -1) return;
    // The picture goes into the file just opened, which is the current one here; the former one is
    // restored after the close.
    store_document_thumbnail(c);
    close_resource_file(ref);
}

Handle load_folder_thumbnail(int16_t volume, int32_t folder, ConstStringPtr file_name) {
    if (!file_name || file_name[0] == 0) return nullptr;
    saved_resource_file saved;
    unsigned char file[256];
    int16_t place_volume = 0;
    int32_t place_folder = 0;
    if (!thumbnail_file_place(volume, folder, false, &place_volume, &place_folder, file)) return nullptr;
    FSSpec probe{};
    if (FSMakeFSSpec(place_volume, place_folder, file, &probe) != noErr) return nullptr;
    int16_t ref = open_resource_file(place_volume, place_folder, file, fsRdPerm);
    if (ref == -1) return nullptr;
    unsigned char name[256];
    picture_name(file_name, name);
    Handle picture = get_current_file_named_resource(kPICT, name);
    // Closing a resource file releases the resources still tied to it, so the picture is detached
    // first and becomes the caller's to free.
    if (picture) detach_resource(picture);
    close_resource_file(ref);
    return picture;
}
