#pragma once
// Shared parts of the image format tests: a temporary folder with the tile library and silenced alerts,
// a file opened read-only as the core library's file object (as the open flow hands it to a reader), a
// canvas's pixels and first mask channel's values, and the small Netpbm files given to ImageMagick.
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/Tollix/tollix_file.h"
#include "Selections/mask_channel.h"
#include "doc_fixture.h"
#include "stream_fixture.h"

namespace imagefiles {

using file_object_reader_fn = std::function<canvas*(TQXFile*, const FSSpec&)>;

class ImageFileFixture : public StreamFixture {
  protected:
    void SetUp() override {
        StreamFixture::SetUp();
        doctest::ensure_library();
        set_alerts_silenced(true);
    }
    void TearDown() override {
        set_alerts_silenced(false);
        StreamFixture::TearDown();
    }

    // Opens the file read-only and hands it to the reader, then closes it.
    static canvas* read_with(const std::string& file, const file_object_reader_fn& reader) {
        FSSpec spec{};
        EXPECT_EQ(path_to_fsspec(file, &spec), noErr);
        TQXFile* f = TQXFile::Create();
        f->SetPath(file.c_str());
        f->SetPermission(1);
        EXPECT_EQ(f->Open(), 0);
        canvas* c = reader(f, spec);
        f->Close();
        f->Release();
        return c;
    }
};

inline std::vector<uint32_t> pixels_of(canvas* c) {
    std::vector<uint32_t> out(size_t(c->width) * c->height);
    for (int16_t y = 0; y < c->height; ++y)
        slot_database(c->image_plane)->pb_get(y, 0, c->width, out.data() + size_t(y) * c->width);
    return out;
}

inline mask_channel* first_mask_of(canvas* c) {
    if (!c->masks.next || c->masks.next == &c->masks) return nullptr;
    return reinterpret_cast<mask_channel*>(c->masks.next);
}

// The stored values of the first mask channel, empty without one.
inline std::vector<uint8_t> mask_of(canvas* c) {
    mask_channel* m = first_mask_of(c);
    std::vector<uint8_t> out;
    if (!m) return out;
    std::vector<uint32_t> row(size_t(c->width));
    for (int16_t y = 0; y < c->height; ++y) {
        slot_database(m->plane)->pb_get_mask(y, 0, c->width, row.data(), 3, false);
        for (uint32_t v : row) out.push_back(uint8_t(v >> 24));
    }
    return out;
}

inline std::string hex(const std::vector<uint32_t>& v) {
    std::ostringstream s;
    for (uint32_t p : v) s << std::hex << p << ' ';
    return s.str();
}

inline void write_ppm(const std::string& file, const std::vector<uint32_t>& p, int w, int h) {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    for (uint32_t v : p) out << char(v >> 16) << char(v >> 8) << char(v);
}

inline void write_pam_rgba(const std::string& file, const std::vector<uint32_t>& p, const std::vector<uint8_t>& alpha,
                           int w, int h) {
    std::ofstream out(file, std::ios::binary);
    out << "P7\nWIDTH " << w << "\nHEIGHT " << h << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    for (size_t i = 0; i < p.size(); ++i) out << char(p[i] >> 16) << char(p[i] >> 8) << char(p[i]) << char(alpha[i]);
}

inline void write_pgm(const std::string& file, const std::vector<uint8_t>& v, int w, int h) {
    std::ofstream out(file, std::ios::binary);
    out << "P5\n" << w << " " << h << "\n255\n";
    for (uint8_t g : v) out << char(g);
}

} // namespace imagefiles
