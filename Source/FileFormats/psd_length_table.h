#pragma once
// The Photoshop writer's length table: the 4-byte section and channel lengths and the 2-byte row-count
// tables are reserved in the file where the writer reaches them and filled in, big-endian, once the data
// after them has been written. At most six channels a layer are tracked.
#include <cstdint>
#include <vector>

struct buffered_stream;

constexpr int kPsdTrackedChannels = 6;

struct psd_length_slot {
    int32_t position = -1; // where the 4 bytes lie in the file; -1 while not reserved
    int32_t value = 0;     // the length accumulated
};

struct psd_channel_rows {
    int32_t position = -1; // where the row-count table lies; -1 while not reserved
    int32_t rows = 0;
    std::vector<uint16_t> counts; // one packed byte count a row
};

struct psd_layer_rows {
    int16_t row_count = 0;
    int16_t channel_count = 0;
    std::vector<psd_channel_rows> channels;
    // The channel's row-count buffer of that many entries, recorded at the position; false without memory
    // or for a channel outside the list.
    bool alloc_row_counts(int16_t channel, int32_t position, int32_t rows);
};

struct psd_length_table {
    psd_length_slot file;
    psd_length_slot section;
    std::vector<psd_length_slot> channel_lengths; // kPsdTrackedChannels slots a layer
    std::vector<psd_layer_rows> layer_rows;
    buffered_stream* stream = nullptr;
    int16_t layer_count = 0;
    int32_t spare[2] = {-1, -1};

    // An empty table: both slots unreserved, no layers.
    void reset();
    // Frees the layers' entries and row-count buffers.
    void release();
    // Entries for the layers (every channel slot unreserved) and their empty row-count lists.
    bool prepare_layers(int16_t count, buffered_stream* s);
    // The layer's channel entries (unreserved, no buffer); false for a layer outside the table.
    bool prepare_channels(int16_t layer, int16_t rows, int16_t channels);
    // One row's packed length, also added to the channel's length slot (reserved through the stream when
    // it is not yet).
    void set_row_count(int16_t layer, int16_t channel, int32_t row, uint16_t count);
    void add_channel_length(int16_t layer, int16_t channel, int32_t delta, bool through_stream);
    void add_section_length(int32_t delta, bool through_stream);
    void add_file_length(int32_t delta, bool through_stream);
    // Adds to the slot; its first use reserves 4 bytes at the current position (the stream's, or its
    // parameter block's) and writes the value there.
    void add_length(psd_length_slot* slot, int32_t delta, bool through_stream);
    // Reserves the channel's row-count table of the layer's rows (or `rows` when above 0) at the current
    // position, written as a placeholder; false for a layer outside the table or without memory.
    bool reserve_row_counts(int16_t layer, int16_t channel, int32_t rows, bool through_stream);
    // Writes every reserved table and slot at its position; the block's position stays where it was.
    // False without entries or a stream.
    bool write_lengths();
};
