#pragma once
// TIFF files assembled byte by byte for the TIFF tests: directories of given fields chained in order,
// the strips after the header, and the strips of the simplest coders (bit rows, LZW of literal codes);
// and the fixture that reads such files with the TIFF reader.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "FileFormats/tiff_reader.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_file_blocks.h"
#include "image_file_fixture.h"
#include "stream_fixture.h"
#include "support/numbered_messages.h"

namespace tiffbuild {

struct tiff_field {
    uint16_t tag;
    uint16_t type; // 3 SHORT, 4 LONG, 5 RATIONAL (values in pairs)
    std::vector<uint32_t> values;
};

struct tiff_image {
    std::vector<tiff_field> fields; // StripOffsets and StripByteCounts are added unless given
    std::vector<Bytes> strips;
};

// A TIFF file of the given directories, chained in order: the strips after the header, then each
// directory with the values that do not fit in their entries. big: "MM" order.
inline Bytes build_tiff(const std::vector<tiff_image>& images, bool big = false) {
    Bytes b;
    auto put16 = [&](size_t at, uint32_t v) {
        if (big) {
            b[at] = uint8_t(v >> 8);
            b[at + 1] = uint8_t(v);
        } else {
            b[at] = uint8_t(v);
            b[at + 1] = uint8_t(v >> 8);
        }
    };
    auto put32 = [&](size_t at, uint32_t v) {
        if (big) {
            put16(at, v >> 16);
            put16(at + 2, v & 0xFFFF);
        } else {
            put16(at, v & 0xFFFF);
            put16(at + 2, v >> 16);
        }
    };
    auto grow = [&](size_t n) {
        const size_t at = b.size();
        b.resize(at + n, 0);
        return at;
    };
    grow(8);
    b[0] = b[1] = big ? 'M' : 'I';
    put16(2, 42);
    size_t link = 4;
    for (const tiff_image& image : images) {
        std::vector<tiff_field> fields = image.fields;
        std::vector<uint32_t> offsets, counts;
        for (const Bytes& s : image.strips) {
            offsets.push_back(uint32_t(b.size()));
            counts.push_back(uint32_t(s.size()));
            b.insert(b.end(), s.begin(), s.end());
        }
        auto has = [&](uint16_t tag) {
            return std::any_of(fields.begin(), fields.end(),
                               [&](const tiff_field& f) { return f.tag == tag; });
        };
        if (!has(273)) fields.push_back({273, 4, offsets});
        if (!has(279)) fields.push_back({279, 4, counts});
        std::sort(fields.begin(), fields.end(),
                  [](const tiff_field& a, const tiff_field& c) { return a.tag < c.tag; });
        if (b.size() & 1) grow(1);
        const size_t dir = grow(2 + 12 * fields.size() + 4);
        put32(link, uint32_t(dir));
        put16(dir, uint32_t(fields.size()));
        for (size_t i = 0; i < fields.size(); ++i) {
            const tiff_field& f = fields[i];
            const size_t e = dir + 2 + 12 * i;
            const size_t size = f.type == 3 ? 2 : 4;
            const uint32_t count = uint32_t(f.type == 5 ? f.values.size() / 2 : f.values.size());
            put16(e, f.tag);
            put16(e + 2, f.type);
            put32(e + 4, count);
            size_t at = e + 8;
            if (f.values.size() * size > 4) {
                const size_t area = grow(f.values.size() * size);
                put32(e + 8, uint32_t(area));
                at = area;
            }
            for (uint32_t v : f.values) {
                if (size == 2)
                    put16(at, v);
                else
                    put32(at, v);
                at += size;
            }
        }
        link = dir + 2 + 12 * fields.size();
    }
    return b;
}

// The fields of a one-strip image of width x height.
inline std::vector<tiff_field> basic_fields(uint32_t width, uint32_t height, uint32_t bits,
                                            uint32_t compression, uint32_t photometric,
                                            uint32_t samples = 1) {
    return {{256, 3, {width}},       {257, 3, {height}},  {258, 3, {bits}},  {259, 3, {compression}},
            {262, 3, {photometric}}, {277, 3, {samples}}, {278, 4, {height}}};
}

// Rows of code words, each row padded to a whole byte: the strip of a fax or a bit-packed image.
inline Bytes bit_rows(const std::vector<std::vector<std::string>>& rows) {
    Bytes out;
    for (const auto& row : rows) {
        std::string bits;
        for (const std::string& w : row)
            bits += w;
        while (bits.size() % 8)
            bits += '0';
        for (size_t i = 0; i < bits.size(); i += 8)
            out.push_back(uint8_t(std::stoi(bits.substr(i, 8), nullptr, 2)));
    }
    return out;
}

inline std::vector<uint32_t> grey_pixels(const std::vector<uint8_t>& values, uint32_t top = 0xFF000000u) {
    std::vector<uint32_t> out;
    for (uint8_t v : values)
        out.push_back(top | uint32_t(v) * 0x010101u);
    return out;
}

// A LZW strip of the bytes as 9-bit codes only: a clear code, each byte as its own code (the table grows
// but is never used), the end code. Enough bytes to cross a code width are not needed here.
inline Bytes lzw_literal_strip(const Bytes& data) {
    std::string bits;
    auto code = [&](uint32_t c, int width) {
        for (int i = width - 1; i >= 0; --i)
            bits += (c >> i) & 1 ? '1' : '0';
    };
    code(256, 9);
    for (uint8_t v : data)
        code(v, 9);
    code(257, 9);
    return bit_rows({{bits}});
}

// A LZW strip of the bytes as literal codes, a clear code every 250 codes so that codes stay 9 bits
// wide: valid for every reader, and of any length.
inline Bytes lzw_long_literal_strip(const Bytes& data) {
    Bytes out;
    uint32_t window = 0;
    int filled = 0;
    auto code = [&](uint32_t c) {
        window = window << 9 | c;
        filled += 9;
        while (filled >= 8) {
            out.push_back(uint8_t(window >> (filled - 8)));
            filled -= 8;
        }
    };
    for (size_t i = 0; i < data.size(); ++i) {
        if (i % 250 == 0) code(256);
        code(data[i]);
    }
    code(257);
    if (filled > 0) out.push_back(uint8_t(window << (8 - filled)));
    return out;
}

// A LZW strip as a TIFF writer codes it: the longest string in the table at each step, the code width
// growing one code early, a clear code before the table fills; strings of every length, and codes of
// strings being made (a run's third code is the string its second makes).
inline Bytes lzw_strip(const Bytes& data) {
    Bytes out;
    uint64_t window = 0;
    int filled = 0;
    int32_t made = 258; // the entries the reader has made when it reads the next code
    auto code = [&](uint32_t c) {
        const int width = made >= 2047 ? 12 : made >= 1023 ? 11 : made >= 511 ? 10 : 9;
        window = window << width | c;
        filled += width;
        while (filled >= 8) {
            out.push_back(uint8_t(window >> (filled - 8)));
            filled -= 8;
        }
    };
    std::map<std::pair<int32_t, uint8_t>, int32_t> table;
    code(256);
    bool first = true; // the reader makes no entry for the first code after a clear
    int32_t current = -1;
    for (uint8_t b : data) {
        if (current < 0) {
            current = b;
            continue;
        }
        if (auto found = table.find({current, b}); found != table.end()) {
            current = found->second;
            continue;
        }
        code(uint32_t(current));
        if (!first) ++made;
        first = false;
        table[{current, b}] = int32_t(258 + table.size());
        current = b;
        if (258 + table.size() == 4094) {
            code(256);
            table.clear();
            made = 258;
            first = true;
        }
    }
    if (current >= 0) {
        code(uint32_t(current));
        if (!first) ++made;
    }
    code(257);
    if (filled > 0) out.push_back(uint8_t(window << (8 - filled)));
    return out;
}

// The image file fixture with the TIFF reader and its size probe.
class TiffFixture : public imagefiles::ImageFileFixture {
  protected:
    // Reads the file with the TIFF reader; null when refused.
    canvas* read_path(const std::string& file, bool layer_pixels = false) {
        return read_with(file, [&](TQXFile* f, const FSSpec& spec) {
            return read_tiff_document(f, spec, false, layer_pixels);
        });
    }
    canvas* read_bytes(const Bytes& bytes, bool layer_pixels = false) {
        std::filesystem::remove(path("built.tif"));
        write_file_bytes("built.tif", bytes);
        return read_path(path("built.tif"), layer_pixels);
    }
    int refusal(const Bytes& bytes) {
        canvas* c = nullptr;
        const int shown = numbered_messages::shown_by(path("strings.rsr"), [&] { c = read_bytes(bytes); });
        if (c) dispose_picture(c);
        return c ? 0 : shown;
    }
    // Every truncation of the file (every cut_step-th) and 60 rounds of three seeded byte changes: a canvas
    // or a refusal that says why, never a crash, an overrun or a hang (the sanitizers watch).
    void damage_never_crashes(const Bytes& good, const std::string& name, std::mt19937& random,
                              size_t cut_step = 1) {
        auto check = [&](const Bytes& bytes, const std::string& what) {
            // Alerts are silenced: each message shown is a beep.
            const uint32_t beeps = beep_count();
            canvas* c = read_bytes(bytes);
            if (c)
                dispose_picture(c);
            else
                EXPECT_GT(beep_count(), beeps) << what << ": a refusal says why";
            int32_t h = 0, w = 0;
            size_of(bytes, &h, &w);
        };
        for (size_t n = 0; n < good.size(); n += cut_step)
            check(Bytes(good.begin(), good.begin() + long(n)), name + ", cut at " + std::to_string(n));
        for (int round = 0; round < 60; ++round) {
            Bytes changed = good;
            for (int k = 0; k < 3; ++k)
                changed[random() % changed.size()] = uint8_t(random());
            check(changed, name + ", changed in round " + std::to_string(round));
        }
    }
    // Names the canvas's file in the test folder, as a document opened from there.
    void name_file(canvas* c, const char* name) {
        c->file_volume = volume_;
        c->file_directory = folder_;
        const Bytes pname = pstr(name);
        std::memcpy(c->file_name, pname.data(), pname.size());
    }
    void size_of(const Bytes& bytes, int32_t* height, int32_t* width) {
        write_file_bytes("probe.tif", bytes);
        Bytes name = pstr("probe.tif");
        file_param_block* pb = open_file_block(name.data(), volume_, folder_, 1);
        ASSERT_NE(pb, nullptr);
        get_tiff_size(pb, height, width);
        (void)close_file_block(pb);
    }
};

} // namespace tiffbuild
