#include "FileFormats/picture_file_read.h"

#include <cerrno>
#include <string>

#include "Controls/alerts.h"
#include "FileFormats/buffered_stream.h"
#include "FileFormats/document_open.h"
#include "FileFormats/document_types.h"
#include "FileFormats/file_orientation.h"
#include "FileFormats/jpeg_files.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

constexpr int16_t kMessageDamaged = 17;

// Frees a decoded pixel block on every way out.
struct handle_holder {
    Handle h = nullptr;
    ~handle_holder() { free_handle(h); }
};

void report_with_name(int16_t message, const FSSpec& spec) {
    set_param_texts(spec.name, nullptr, nullptr, nullptr);
    report_error(message);
}

picture* read_jpeg_picture(const FSSpec& spec) {
    std::string path;
    if (!fsspec_to_path(spec, path)) {
        report_with_name(kMessageCannotOpen, spec);
        return nullptr;
    }
    handle_holder pixels;
    int32_t width = 0, height = 0;
    (void)take_file_orientation();
    const int32_t err = read_jpeg_pixels(path.c_str(), &pixels.h, &width, &height, false);
    const int orientation = take_file_orientation();
    if (err == ENOMEM) {
        report_error(message_out_of_memory);
        return nullptr;
    }
    if (err != 0 || pixels.h == nullptr || width < 1 || height < 1) {
        report_with_name(kMessageDamaged, spec);
        return nullptr;
    }
    picture* pic = new_picture(static_cast<int16_t>(height), static_cast<int16_t>(width), 0);
    IPictureDatabase* db = pic ? slot_database(pic->image_plane) : nullptr;
    if (db == nullptr) {
        if (pic) dispose_layer(pic);
        report_error(message_out_of_memory);
        return nullptr;
    }
    // Decoded pixels are 0x00RRGGBB: a top byte of 0 is full coverage, as picture planes keep it.
    const uint32_t* rows = reinterpret_cast<const uint32_t*>(*pixels.h);
    for (int32_t v = 0; v < height; ++v)
        db->pb_put(static_cast<short>(v), 0, static_cast<short>(width),
                   rows + static_cast<size_t>(v) * width);
    // Placed as it is shown: upright, as the file says.
    if (!turn_file_picture_upright(pic, orientation)) {
        dispose_layer(pic);
        return nullptr;
    }
    return pic;
}

} // namespace

picture* read_picture_file(const FSSpec& spec) {
    OSType type = 0;
    if (!identify_file_type(spec, &type)) return nullptr;
    switch (file_type_index(type)) {
    case kTypeJPEG:
        return read_jpeg_picture(spec);
    default: {
        // Every other kind is read as a document of its own: it is never shown, recorded or listed as
        // recent. Kinds without a reader say so.
        const int16_t index = file_type_index(type);
        canvas* c = nullptr;
        if (!read_document_file(spec, false, false, &c, nullptr, false, false, false, true) || c == nullptr)
            return nullptr;
        // A native stream that failed part way gave a document with missing rows.
        if (index == kTypeNative && file_stream.error != noErr && file_stream.error != eofErr) {
            dispose_layer(c);
            report_with_name(kMessageDamaged, spec);
            return nullptr;
        }
        return c;
    }
    }
}
