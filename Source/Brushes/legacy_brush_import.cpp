#include "Brushes/legacy_brush_import.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "AppShell/file_dialogs.h"
#include "Brushes/brush_keys.h"
#include "Brushes/brush_library.h"
#include "Brushes/older_variant.h"
#include "Pictures/layer_pictures.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_string.h"

namespace {

constexpr ResType kLegacyVariant = four_cc("FSVG");
constexpr ResType kLegacyUserVariant = four_cc("BCVG");
constexpr ResType kLegacyPicture = four_cc("PPIC");
constexpr ResType kLegacyIcon = four_cc("FSBI");
constexpr size_t kFlagsAt = 450;
constexpr size_t kNameAt = 452;
constexpr uint16_t kCurrentVariantBit = 0x1;
constexpr size_t kNameLimit = 23;
constexpr int16_t kPromptList = 400;
constexpr int16_t kPromptItem = 137;
constexpr int kMostLibraryTries = 9;
constexpr uint32_t kOlderOilProfile = 7;

folder_location g_import_folder{};

// A name from the file as one path component: '/' (and '\') become '-', cut to 23 characters; empty,
// "." and ".." and names with control characters are refused.
bool clean_name(const uint8_t* name, uint8_t out[64]) {
    uint8_t cut[64] = {};
    copy_pstring(cut, name, kNameLimit + 1);
    for (int i = 1; i <= cut[0]; ++i)
        if (cut[i] == '/' || cut[i] == '\\') cut[i] = '-';
    std::string component;
    if (!brush_name_component(cut, &component)) return false;
    std::memcpy(out, cut, size_t(cut[0]) + 1);
    return true;
}

bool make_folder(const TQXString& path) {
    std::error_code error;
    std::filesystem::create_directories(path.StrGet(), error);
    return std::filesystem::is_directory(path.StrGet(), error);
}

// A library folder name no user library has yet: the base, then the base and " 1", " 2", ...
bool unused_library_name(const uint8_t base[64], uint8_t out[64]) {
    const std::string name(reinterpret_cast<const char*>(base + 1), base[0]);
    for (int tries = 0; tries <= kMostLibraryTries; ++tries) {
        set_pstring(out, tries == 0 ? name : name + " " + char('0' + tries), 64);
        TQXString1023 folder;
        if (!library_folder_path(out, folder, kUserRoot)) return false;
        std::error_code error;
        if (!std::filesystem::exists(folder.StrGet(), error)) return make_folder(folder);
    }
    return false;
}

// A resource of this file, or null. Resources are read as the window layer delivers them.
struct resource_block {
    Handle h = nullptr;
    explicit resource_block(ResType type, int16_t id) : h(get_current_file_resource(type, id)) {}
    ~resource_block() {
        if (h) release_resource(h);
    }
    resource_block(const resource_block&) = delete;
    resource_block& operator=(const resource_block&) = delete;
    const uint8_t* bytes() const { return h && *h ? reinterpret_cast<const uint8_t*>(*h) : nullptr; }
    size_t size() const { return h && *h ? size_t(std::max<int32_t>(get_handle_size(h), 0)) : 0; }
};

// The variant name at byte 452; its length byte is trusted only as far as the record reaches.
bool legacy_variant_name(const resource_block& record, uint8_t out[64]) {
    if (record.size() <= kNameAt) return false;
    const uint8_t* name = record.bytes() + kNameAt;
    if (size_t(name[0]) > record.size() - kNameAt - 1) return false;
    return clean_name(name, out);
}

void import_variant(const uint8_t* library, int16_t id, const uint8_t* resource_name) {
    uint8_t category[64] = {}, variant[64] = {};
    if (!clean_name(resource_name, category)) return;
    (void)prepare_desired_memory();
    resource_block record(kLegacyVariant, id);
    if (!record.h || record.size() < kOlderVariantSize || !legacy_variant_name(record, variant)) return;
    TQXString1023 folder, definition, user_copy, picture;
    if (!category_folder_path(library, category, folder, kUserRoot) ||
        !variant_file_path(library, category, variant, definition, kUserRoot) ||
        !variant_picture_path(library, category, variant, picture, kUserRoot) || !make_folder(folder))
        return;
    uint16_t flags = 0;
    std::memcpy(&flags, record.bytes() + kFlagsAt, sizeof flags);
    TQXString1023 data;
    if ((flags & kCurrentVariantBit) && category_data_path(library, category, data))
        (void)write_category_data_file(variant, data);
    if (!convert_legacy_variant(record.bytes(), record.size(), definition, variant)) return;
    resource_block changed(kLegacyUserVariant, id);
    if (changed.h && variant_user_copy_path(library, category, variant, user_copy))
        (void)convert_legacy_variant(changed.bytes(), changed.size(), user_copy, variant);
    resource_block dab(kLegacyPicture, id);
    if (dab.h) (void)write_grey_picture_jpeg(dab.h, picture);
}

void import_icons(const uint8_t* library) {
    const int16_t count = count_current_file_resources(kLegacyIcon);
    for (int16_t i = 1; i <= count; ++i) {
        Handle h = get_current_file_indexed_resource(kLegacyIcon, i);
        if (!h) continue;
        int16_t id = 0;
        ResType type = 0;
        Str255 name{};
        get_resource_info(h, &id, &type, name);
        uint8_t category[64] = {};
        TQXString1023 icon;
        if (clean_name(name, category) && category_icon_path(library, category, icon, kUserRoot))
            (void)write_pixel_handle_jpeg(h, icon);
        release_resource(h);
    }
}

} // namespace

bool convert_legacy_variant(const uint8_t* record, size_t size, const TQXString& path,
                            const uint8_t* variant_name) {
    BrushVariant variant;
    if (!record || !convert_older_variant_fields(record, size, &variant)) return false;
    copy_pstring(variant.variant_name, variant_name, sizeof variant.variant_name);
    // Older records predate the oil profile; a definition without one reads as profile 7, so the variant
    // is written with that rather than with a profile that has no name (which would not read back).
    if (variant.oil_profile == 0) variant.oil_profile = kOlderOilProfile;
    // Liquid ink type 0 is written under the name of type 1 and reads back as 1: take 1 at once, so that the
    // definition's brush hash matches what is read.
    if (variant.liquid_ink_type == 0) variant.liquid_ink_type = 1;
    // The older record holds every other setting, so the definition is written whole.
    variant.hash_matched = 1;
    if (!write_variant_file(&variant, path)) return false;
    // A brush kept under this path was built from another file of the same name.
    prebuilt_brush_remove(path);
    return true;
}

bool import_brush_file(uint8_t* library_name, const char* path) {
    FSSpec location{};
    std::string file;
    if (path) {
        if (path_to_fsspec(path, &location) != noErr) return false;
    } else {
        Str255 prompt{};
        get_indexed_pstring(prompt, kPromptList, kPromptItem);
        const OSType types[1] = {kLegacyBrushFileType};
        OSType type = 0;
        if (!ask_open_file(&location, &type, prompt, 1, types, nullptr, nullptr, &g_import_folder))
            return false;
    }
    if (!fsspec_to_path(location, file)) return false;
    const int16_t previous = get_current_resource_file();
    const int16_t ref = open_resource_file_path(file, fsRdPerm);
    if (ref == -1) return false;
    set_current_resource_file(ref);
    uint8_t base[64] = {}, library[64] = {};
    TQXString1023 brushes;
    bool made = brushes_folder_path(brushes, kUserRoot) && make_folder(brushes) &&
                library_folder_name(location.name, base) && unused_library_name(base, library);
    if (made) {
        const int16_t count = count_current_file_resources(kLegacyVariant);
        for (int16_t i = 1; i <= count; ++i) {
            set_resource_load(false);
            Handle h = get_current_file_indexed_resource(kLegacyVariant, i);
            set_resource_load(true);
            if (!h) continue;
            int16_t id = 0;
            ResType type = 0;
            Str255 name{};
            get_resource_info(h, &id, &type, name);
            release_resource(h);
            import_variant(library, id, name);
        }
        import_icons(library);
    }
    // The imported file is closed: nothing reads it after the import.
    close_resource_file(ref);
    set_current_resource_file(previous);
    if (made && library_name) std::memcpy(library_name, library, size_t(library[0]) + 1);
    return made;
}
