/*
 * Gathers the lengths and packed row counts of a file while it is written and patches them into
 * placeholders left earlier in it. prepare_layers supplies the stream, without which nothing is
 * reserved or written; prepare_channels then sizes a layer's channel list and reserve_row_counts
 * its tables. After that the totals grow in memory, and the file is touched just when a slot is
 * first used. write_lengths puts the totals in place at the end, so it has to run before release
 * or reset drops them.
 */
#include "FileFormats/psd_length_table.h"

#include <new>

#include "FileFormats/buffered_stream.h"
#include "Platform/DAR32_14/dar_file_blocks.h"

namespace {

// Shifting the bytes out gives the same order on any host: 0x00012345 is stored as 00 01 23 45.
void put_u32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Writes the bytes at a position of the file through the block, its position kept as it was.
bool write_at(file_param_block* pb, int32_t at, const void* bytes, int32_t n) {
    const int32_t kept = pb->ioPosOffset;
    pb->ioBuffer = const_cast<void*>(bytes);
    pb->ioReqCount = n;
    pb->ioPosMode = fsFromStart;
    pb->ioPosOffset = at;
    const bool ok = write_file_pb(pb) == noErr;
    pb->ioPosOffset = kept;
    return ok;
}

// Two bytes a count, high byte first: 300 (0x012C) becomes 01 2C.
std::vector<uint8_t> big_endian_counts(const std::vector<uint16_t>& counts) {
    std::vector<uint8_t> out(counts.size() * 2);
    for (size_t i = 0; i < counts.size(); ++i) {
        out[i * 2] = uint8_t(counts[i] >> 8);
        out[i * 2 + 1] = uint8_t(counts[i]);
    }
    return out;
}

} // namespace

bool psd_layer_rows::alloc_row_counts(int16_t channel, int32_t position, int32_t rows) {
    if (channel < 0 || channel >= int16_t(channels.size()) || rows < 0) return false;
    psd_channel_rows& c = channels[size_t(channel)];
    try {
        c.counts.assign(size_t(rows), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The position is recorded after the buffer exists, so a failed allocation on a fresh entry
    // leaves -1 there and write_lengths passes over it.
    c.rows = rows;
    c.position = position;
    return true;
}

void psd_length_table::reset() {
    release();
    file = psd_length_slot{};
    section = psd_length_slot{};
    stream = nullptr;
    layer_count = 0;
    spare[0] = spare[1] = -1;
}

void psd_length_table::release() {
    // Swapping with an empty temporary gives the memory back; clear() could keep the capacity.
    std::vector<psd_length_slot>().swap(channel_lengths);
    std::vector<psd_layer_rows>().swap(layer_rows);
}

bool psd_length_table::prepare_layers(int16_t count, buffered_stream* s) {
    if (count < 0) return false;
    try {
        // The slots form one flat array: layer 2, channel 1 is slot 2 * 6 + 1 = 13.
        channel_lengths.assign(size_t(count) * kPsdTrackedChannels, psd_length_slot{});
        layer_rows.assign(size_t(count), psd_layer_rows{});
    } catch (const std::bad_alloc&) {
        release();
        return false;
    }
    layer_count = count;
    stream = s;
    return true;
}

bool psd_length_table::prepare_channels(int16_t layer, int16_t rows, int16_t channels) {
    if (layer < 0 || layer >= layer_count || channels < 0) return false;
    psd_layer_rows& l = layer_rows[size_t(layer)];
    try {
        l.channels.assign(size_t(channels), psd_channel_rows{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    l.row_count = rows;
    l.channel_count = channels;
    return true;
}

// The first use stores the value as it is before delta, as a placeholder. With a fresh slot, a
// delta of 2 writes 0 and keeps 2; a later 300 makes 302, which reaches the file in write_lengths.
void psd_length_table::add_length(psd_length_slot* slot, int32_t delta, bool through_stream) {
    if (!slot || !stream) return;
    if (slot->position < 0) {
        uint8_t b[4];
        put_u32(b, uint32_t(slot->value));
        if (through_stream) {
            slot->position = stream_write_position(stream);
            stream_write(stream, b, 4);
        } else {
            slot->position = stream->pb.ioPosOffset;
            (void)write_at(&stream->pb, slot->position, b, 4);
            // write_at restores the block's position, so it is moved past the 4 bytes by hand;
            // otherwise the next write would land on the slot.
            stream->pb.ioPosOffset = slot->position + 4;
        }
    }
    slot->value += delta;
}

void psd_length_table::add_channel_length(int16_t layer, int16_t channel, int32_t delta,
                                          bool through_stream) {
    if (layer < 0 || layer >= layer_count || channel < 0 || channel >= kPsdTrackedChannels) return;
    add_length(&channel_lengths[size_t(layer) * kPsdTrackedChannels + size_t(channel)], delta,
               through_stream);
}

void psd_length_table::add_section_length(int32_t delta, bool through_stream) {
    add_length(&section, delta, through_stream);
}

void psd_length_table::add_file_length(int32_t delta, bool through_stream) {
    add_length(&file, delta, through_stream);
}

void psd_length_table::set_row_count(int16_t layer, int16_t channel, int32_t row, uint16_t count) {
    if (layer < 0 || layer >= layer_count) return;
    psd_layer_rows& l = layer_rows[size_t(layer)];
    if (channel < 0 || channel >= int16_t(l.channels.size())) return;
    psd_channel_rows& c = l.channels[size_t(channel)];
    if (row < 0 || row >= int32_t(c.counts.size())) return;
    c.counts[size_t(row)] = count;
    // Set each row once: a second call replaces the count but adds to the length again. The
    // table's own two bytes a row are not added here or in reserve_row_counts.
    add_channel_length(layer, channel, count, true);
}

bool psd_length_table::reserve_row_counts(int16_t layer, int16_t channel, int32_t rows, bool through_stream) {
    if (layer < 0 || layer >= layer_count || !stream) return false;
    psd_layer_rows& l = layer_rows[size_t(layer)];
    const int32_t n = rows > 0 ? rows : l.row_count;
    // The position is taken before the placeholder is written, because it is where the table
    // starts. Ten rows then take 20 bytes.
    const int32_t at = through_stream ? stream_write_position(stream) : stream->pb.ioPosOffset;
    if (!l.alloc_row_counts(channel, at, n)) return false;
    const std::vector<uint8_t> placeholder(size_t(n) * 2, 0);
    if (through_stream) {
        stream_write(stream, placeholder.data(), int32_t(placeholder.size()));
    } else {
        (void)write_at(&stream->pb, at, placeholder.data(), int32_t(placeholder.size()));
        stream->pb.ioPosOffset = at + int32_t(placeholder.size());
    }
    return true;
}

bool psd_length_table::write_lengths() {
    if (!stream || layer_rows.empty()) return false;
    file_param_block* pb = &stream->pb;
    const int32_t kept = pb->ioPosOffset;
    bool ok = true;
    for (size_t layer = 0; layer < layer_rows.size(); ++layer) {
        for (const psd_channel_rows& c : layer_rows[layer].channels) {
            // Channels that were never reserved, or that have no rows, have nothing to patch.
            if (c.position < 0 || c.counts.empty()) continue;
            const std::vector<uint8_t> b = big_endian_counts(c.counts);
            // The write stands before "&& ok", so one failure is remembered without keeping the
            // remaining entries from being written.
            ok = write_at(pb, c.position, b.data(), int32_t(b.size())) && ok;
        }
        for (int k = 0; k < kPsdTrackedChannels; ++k) {
            const psd_length_slot& s = channel_lengths[layer * kPsdTrackedChannels + size_t(k)];
            if (s.position < 0) continue;
            uint8_t b[4];
            put_u32(b, uint32_t(s.value));
            ok = write_at(pb, s.position, b, 4) && ok;
        }
    }
    for (const psd_length_slot* s : {&file, &section}) {
        if (s->position < 0) continue;
        uint8_t b[4];
        put_u32(b, uint32_t(s->value));
        ok = write_at(pb, s->position, b, 4) && ok;
    }
    pb->ioPosOffset = kept;
    return ok;
}
