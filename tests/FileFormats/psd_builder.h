#pragma once
// Photoshop documents assembled byte by byte for the reader's tests: header, resources, layer records
// with their channels (raw or packed), and the composite, each part as the test describes it.
#include <cstdint>
#include <string>
#include <vector>

#include "FileFormats/psd_records.h"

namespace psdbuild {

using Bytes = std::vector<uint8_t>;

struct be {
    Bytes b;
    be& u8(uint32_t v) {
        b.push_back(uint8_t(v));
        return *this;
    }
    be& u16(uint32_t v) { return u8(v >> 8).u8(v); }
    be& u32(uint32_t v) { return u16(v >> 16).u16(v); }
    be& key(const char* k) {
        for (int i = 0; i < 4; ++i)
            u8(uint8_t(k[i]));
        return *this;
    }
    be& bytes(const Bytes& more) {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
};

// A channel's data: the compression word and the rows, raw or PackBits with their row counts.
inline Bytes raw_channel(const Bytes& plane) {
    be c;
    c.u16(0).bytes(plane);
    return c.b;
}
inline Bytes packed_channel(const Bytes& plane, int width, int height) {
    be counts, rows;
    for (int y = 0; y < height; ++y) {
        Bytes packed(size_t(packbits_worst_case(width)));
        int32_t n = 0;
        packbits_encode(plane.data() + size_t(y) * width, packed.data(), width, &n);
        counts.u16(uint32_t(n));
        packed.resize(size_t(n));
        rows.bytes(packed);
    }
    be c;
    c.u16(1).bytes(counts.b).bytes(rows.b);
    return c.b;
}

inline Bytes resource(uint16_t id, const std::string& name, const Bytes& data) {
    be r;
    r.key("8BIM").u16(id).u8(uint32_t(name.size()));
    for (char ch : name)
        r.u8(uint8_t(ch));
    if ((name.size() + 1) % 2) r.u8(0);
    r.u32(uint32_t(data.size())).bytes(data);
    if (data.size() % 2) r.u8(0);
    return r.b;
}

struct channel {
    int16_t id;
    Bytes data;
};

struct layer {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<channel> channels;
    const char* blend = "norm";
    uint8_t opacity = 255;
    uint8_t flags = 0;
    bool mask = false;
    int32_t mask_rect[4] = {};
    uint8_t mask_default = 0, mask_flags = 0;
    std::string name;
    uint32_t divider = 0;             // an 'lsct' block after a 'luni' one
    Bytes extra_blocks;               // further additional information blocks, as they stand
    const char* first_block = "luni"; // the key of the first block
    int32_t extra_slack = 0;          // bytes added to the extra data's length
};

inline Bytes layer_record(const layer& l) {
    be r;
    r.u32(uint32_t(l.top)).u32(uint32_t(l.left)).u32(uint32_t(l.bottom)).u32(uint32_t(l.right));
    r.u16(uint32_t(l.channels.size()));
    for (const channel& c : l.channels)
        r.u16(uint16_t(c.id)).u32(uint32_t(c.data.size()));
    r.key("8BIM").key(l.blend).u8(l.opacity).u8(0).u8(l.flags).u8(0);
    be e;
    if (l.mask) {
        e.u32(20);
        for (int32_t v : l.mask_rect)
            e.u32(uint32_t(v));
        e.u8(l.mask_default).u8(l.mask_flags).u16(0);
    } else {
        e.u32(0);
    }
    e.u32(0); // blending ranges
    e.u8(uint32_t(l.name.size()));
    for (char ch : l.name)
        e.u8(uint8_t(ch));
    for (size_t pad = (4 - (l.name.size() + 1) % 4) % 4; pad > 0; --pad)
        e.u8(0);
    // A Unicode name block first, as writers put it (or the block the test names).
    e.key("8BIM").key(l.first_block).u32(4).u32(0);
    if (l.divider) e.key("8BIM").key("lsct").u32(4).u32(l.divider);
    e.bytes(l.extra_blocks);
    r.u32(uint32_t(int64_t(e.b.size()) + l.extra_slack)).bytes(e.b);
    return r.b;
}

struct document {
    uint16_t channels = 3;
    uint32_t rows = 2, columns = 2;
    uint16_t depth = 8;
    uint16_t mode = psd_mode_rgb;
    std::vector<Bytes> resources;
    bool layered = false;
    bool negative_count = false;
    std::vector<layer> layers;
    uint16_t compression = 0;
    Bytes composite; // after the compression word
};

inline Bytes build(const document& d) {
    be f;
    f.key("8BPS").u16(1).u32(0).u16(0).u16(d.channels).u32(d.rows).u32(d.columns).u16(d.depth).u16(d.mode);
    f.u32(0); // colour mode data
    be res;
    for (const Bytes& r : d.resources)
        res.bytes(r);
    f.u32(uint32_t(res.b.size())).bytes(res.b);
    if (d.layered) {
        be info;
        const int n = int(d.layers.size());
        info.u16(uint16_t(d.negative_count ? -n : n));
        for (const layer& l : d.layers)
            info.bytes(layer_record(l));
        for (const layer& l : d.layers)
            for (const channel& c : l.channels)
                info.bytes(c.data);
        if (info.b.size() % 2) info.u8(0);
        be section;
        section.u32(uint32_t(info.b.size())).bytes(info.b).u32(0); // no global mask info
        f.u32(uint32_t(section.b.size())).bytes(section.b);
    } else {
        f.u32(0);
    }
    f.u16(d.compression).bytes(d.composite);
    return f.b;
}

// Planes of v repeated.
inline Bytes plane(int n, uint8_t v) {
    return Bytes(size_t(n), v);
}

} // namespace psdbuild
