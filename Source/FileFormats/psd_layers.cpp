/*
 * Builds the canvas's layer tree from the layer section of a PSD file. psd_layer_stage::read hands
 * the section's range to a layer_reader, which first takes in every record through a psd_cursor
 * and then walks the channel data, stored behind the records in the same order. build turns a
 * record into a group boundary, the background or a layer; read_channel merges its channels into
 * the plane one at a time, and finish_rows converts the completed rows. Settings and results are
 * shared through psd_work, and a nonzero return, a message number or kQuiet, ends the read.
 */
#include "FileFormats/psd_layers.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/dialog_utilities.h"
#include "FileFormats/psd_reader.h"
#include "FileFormats/psd_records.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/mask_channel.h"

namespace {

// Returned in place of a message number when a question is declined or w_.progress returns true;
// being nonzero, it ends the read as an error does.
constexpr int16_t kQuiet = -1;
// Alert 146 is the file-replacing question: this one has buttons of its own.
constexpr int16_t kUnsupportedFeaturesAlert = 2271;
constexpr int16_t kLayerMaskDialog = 2270;
constexpr int32_t kLayerNameMax = 32;
// The smallest record: bounds, a channel count, signature, blend key, four bytes and the extra length.
constexpr int64_t kSmallestRecord = 16 + 2 + 4 + 4 + 4 + 4;

// Packs the characters with the first one highest, so a key compares directly with a big-endian
// word of the file: "norm" is 0x6E6F726D.
constexpr uint32_t key(const char (&k)[5]) {
    return uint32_t(uint8_t(k[0])) << 24 | uint32_t(uint8_t(k[1])) << 16 | uint32_t(uint8_t(k[2])) << 8 |
           uint8_t(k[3]);
}

// Sequential big-endian reads over a stretch of the file, never past its end.
class psd_cursor {
  public:
    psd_cursor(const psd_input& in, int64_t at, int64_t end) : in_(in), at_(at), end_(end) {}
    bool bytes(void* out, int64_t n) {
        // A request that passes the end is refused before anything is copied, and the position
        // stays where it was.
        if (n < 0 || n > end_ - at_) return false;
        uint8_t* o = static_cast<uint8_t*>(out);
        while (n > 0) {
            // Refilled from the current position whenever that lies outside the buffer, so skip
            // only has to move at_, and a read longer than 16,384 bytes takes several turns.
            if (at_ < buf_at_ || at_ >= buf_at_ + buf_n_) {
                buf_at_ = at_;
                buf_n_ = static_cast<int32_t>(std::min<int64_t>(sizeof buf_, end_ - at_));
                if (!in_.read(buf_at_, buf_n_, buf_)) return false;
            }
            const int64_t take = std::min<int64_t>(n, buf_at_ + buf_n_ - at_);
            std::memcpy(o, buf_ + (at_ - buf_at_), size_t(take));
            o += take;
            at_ += take;
            n -= take;
        }
        return true;
    }
    bool u8(uint8_t* v) { return bytes(v, 1); }
    bool u16(uint16_t* v) {
        uint8_t b[2];
        if (!bytes(b, 2)) return false;
        *v = psd_u16(b);
        return true;
    }
    bool u32(uint32_t* v) {
        uint8_t b[4];
        if (!bytes(b, 4)) return false;
        *v = psd_u32(b);
        return true;
    }
    bool i32(int32_t* v) {
        uint32_t u = 0;
        if (!u32(&u)) return false;
        *v = static_cast<int32_t>(u);
        return true;
    }
    bool skip(int64_t n) {
        if (n < 0 || n > end_ - at_) return false;
        at_ += n;
        return true;
    }
    int64_t position() const { return at_; }

  private:
    const psd_input& in_;
    int64_t at_, end_;
    uint8_t buf_[16384];
    int64_t buf_at_ = 0;
    int32_t buf_n_ = 0;
};

// A record's bounds as the program keeps them: 16-bit, and no side longer than a picture may be.
bool take_bounds(psd_cursor& r, int16_t* top, int16_t* left, int16_t* bottom, int16_t* right) {
    int32_t v[4];
    for (int32_t& x : v)
        if (!r.i32(&x)) return false;
    for (int32_t x : v)
        if (x < -32768 || x > 32767) return false;
    // A record from -20000 to 20000 passes the test above but is 40,000 long, and is refused here.
    if (int64_t(v[2]) - v[0] > 32767 || int64_t(v[3]) - v[1] > 32767) return false;
    *top = static_cast<int16_t>(v[0]);
    *left = static_cast<int16_t>(v[1]);
    *bottom = static_cast<int16_t>(v[2]);
    *right = static_cast<int16_t>(v[3]);
    return true;
}

// One record with its channel list. The flags count only channels that channel_taken accepts;
// pixel_layer later decides from them whether the layer uses its coverage.
struct layer_entry {
    psd_layer_record record;
    std::vector<psd_channel_info> channels;
    bool has_transparency = false;
    bool has_mask_channel = false;
};

// Inverted bounds count as an empty side, not as a negative one.
int32_t side(int16_t low, int16_t high) {
    return std::max(0, int32_t(high) - int32_t(low));
}

// The smallest data a channel of these rows can have: its compression word and, raw, every byte; packed,
// the row counts and at least two bytes for each 128 bytes of a row.
int64_t least_channel_bytes(int16_t compression, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return 2;
    if (compression == 0) return 2 + int64_t(width) * height;
    // For 300 by 10 pixels the raw form needs 2 + 3,000 = 3,002 bytes, the packed one at least 2 +
    // 10 * (2 + 2 * 3) = 82.
    return 2 + int64_t(height) * (2 + 2 * ((int64_t(width) + 127) / 128));
}

// Reads one layer section. The records are read to the last before any layer is made, since the
// channel data starts only behind the final record and the first record decides whether there is a
// background.
class layer_reader {
  public:
    explicit layer_reader(psd_work& w) : w_(w) {}

    int16_t read(int64_t at, int64_t end) {
        psd_cursor r(w_.in, at, end);
        // These two bytes hold the layer count, which is taken from w_.layer_count instead.
        if (!r.skip(2)) return message_psd_damaged;
        const int32_t n = w_.layer_count;
        if (n == 0) return 0;
        // Bounds the allocation by the bytes at hand: with 340 left, no more than 10 records of 34
        // bytes can follow.
        if (n > (end - r.position()) / kSmallestRecord) return message_psd_damaged;
        try {
            layers_.resize(size_t(n));
        } catch (const std::bad_alloc&) {
            return message_out_of_memory;
        }
        for (layer_entry& l : layers_)
            if (int16_t m = read_record(r, end, l)) return m;
        // A bottom layer with its own transparency is no background: every record becomes a layer, and
        // the canvas shows the paper.
        if (layers_[0].has_transparency) {
            w_.has_layers = false;
            w_.merged_transparency = true;
        }
        // Asked once for the whole file, before the first layer is made.
        if (unsupported_ && !ask_unsupported()) return kQuiet;
        // build moves this position on from record to record.
        int64_t data_at = r.position();
        for (size_t i = 0; i < layers_.size(); ++i) {
            (void)prepare_desired_memory();
            if (int16_t m = build(i, data_at, end)) return m;
        }
        // The last marker must not be one that starts a group, for then nothing closes it.
        if (last_divider_ == 3) return message_psd_damaged;
        return 0;
    }

  private:
    int16_t read_record(psd_cursor& r, int64_t end, layer_entry& l) {
        psd_layer_record& rec = l.record;
        if (!take_bounds(r, &rec.top, &rec.left, &rec.bottom, &rec.right)) return message_psd_damaged;
        if (!r.u16(&rec.channel_count)) return message_psd_damaged;
        // Six bytes for each channel have to fit before the list is sized from the count.
        if (int64_t(rec.channel_count) * 6 > end - r.position()) return message_psd_damaged;
        l.channels.resize(rec.channel_count);
        for (psd_channel_info& ch : l.channels) {
            uint8_t b[6];
            if (!r.bytes(b, 6)) return message_psd_damaged;
            std::memcpy(&ch, b, 6);
            swap_psd_channel_info(&ch);
            // Channels the program has no place for are passed over, and count for nothing.
            if (!channel_taken(ch.id)) continue;
            if (ch.id == -1) l.has_transparency = true;
            if (ch.id == -2) l.has_mask_channel = true;
        }
        // Points into l.channels, which must not be resized from here on.
        rec.channels = l.channels.data();
        uint32_t signature = 0, extra = 0;
        if (!r.u32(&signature) || signature != kPsdBlockSignature) return message_psd_damaged;
        if (!r.u32(&rec.blend_key) || !r.u8(&rec.opacity) || !r.u8(&rec.clipping) || !r.u8(&rec.flags) ||
            !r.skip(1) || !r.u32(&extra))
            return message_psd_damaged;
        if (int64_t(extra) > end - r.position()) return message_psd_damaged;
        const int64_t extra_end = r.position() + extra;
        // A second cursor, limited to the extra data, keeps read_extra from running into the next
        // record; r then skips the whole stretch however far e got.
        psd_cursor e(w_.in, r.position(), extra_end);
        if (int16_t m = read_extra(e, rec)) return m;
        if (!r.skip(extra)) return message_psd_damaged;
        // The widest row and tallest layer, mask included, for the row-count check.
        const int32_t low_left = std::min<int32_t>(rec.left, rec.has_mask ? rec.mask_left : rec.left);
        const int32_t high_right = std::max<int32_t>(rec.right, rec.has_mask ? rec.mask_right : rec.right);
        // Columns left of zero add to the width: left -10 and right 200 give 210, and with a mask
        // starting at -30 the result is 230.
        w_.widest = std::max(w_.widest, high_right + std::max(0, -low_left));
        return 0;
    }

    bool channel_taken(int16_t id) const {
        // The highest colour channel of the mode; below 0, -1 is the transparency and -2 the layer
        // mask. In RGB, for example, ids 3 and -3 are both passed over.
        const int16_t highest = w_.mode == psd_mode_cmyk ? 3 : w_.mode == psd_mode_rgb ? 2 : 0;
        return id >= -2 && id <= highest;
    }

    int16_t read_extra(psd_cursor& e, psd_layer_record& rec) {
        uint32_t mask_length = 0;
        if (!e.u32(&mask_length)) return message_psd_damaged;
        if (mask_length > 0) {
            const int64_t mask_end = e.position() + mask_length;
            // Sixteen bytes of bounds, the default value and the flags are the least this block
            // must hold; whatever follows them is skipped below.
            if (mask_length < 18) return message_psd_damaged;
            if (!take_bounds(e, &rec.mask_top, &rec.mask_left, &rec.mask_bottom, &rec.mask_right) ||
                !e.u8(&rec.mask_default) || !e.u8(&rec.mask_flags))
                return message_psd_damaged;
            rec.has_mask = true;
            // The first layer mask of the open asks whether the document is to be opened with them.
            if (!mask_asked_) {
                mask_asked_ = true;
                if (!confirm_in_dialog(kLayerMaskDialog)) return kQuiet;
            }
            if (!e.skip(mask_end - e.position())) return message_psd_damaged;
        }
        uint32_t ranges = 0;
        // The ranges are not used, only stepped over by their length.
        if (!e.u32(&ranges) || !e.skip(ranges)) return message_psd_damaged;
        uint8_t name_length = 0;
        if (!e.u8(&name_length)) return message_psd_damaged;
        rec.name[0] = name_length;
        if (!e.bytes(rec.name + 1, name_length)) return message_psd_damaged;
        // The length byte counts in the padding to four: a name of 5 takes 8 bytes, so 2 more are
        // skipped, while a name of 3 takes 4 and leaves none.
        const int64_t padded = (int64_t(name_length) + 1 + 3) & ~int64_t(3);
        if (!e.skip(padded - 1 - name_length)) return message_psd_damaged;
        bool first = true;
        while (true) {
            uint32_t signature = 0;
            if (!e.u32(&signature)) break; // the blocks used up the extra data
            uint32_t k = 0, length = 0;
            if (signature != kPsdBlockSignature || !e.u32(&k) || !e.u32(&length)) return message_psd_damaged;
            // Fixed before the content is read, so the skip at the bottom passes only what the
            // divider left over.
            const int64_t block_end = e.position() + length;
            if (first) {
                if (k != key("luni") && k != key("lrFX") && k != key("tySh")) unsupported_ = true;
            } else if (k == key("lsct") && length >= 4) {
                // build acts on the values 1 to 3: a 3 starts a group, a 1 or 2 ends it.
                if (!e.u32(&rec.divider)) return message_psd_damaged;
            }
            first = false;
            // Blocks that do not end where the extra data does are damage.
            if (!e.skip(block_end - e.position())) return message_psd_damaged;
        }
        return 0;
    }

    // The alert tells of layer features the program does not read; its second button ends the open.
    bool ask_unsupported() {
        Str255 text{};
        get_indexed_pstring(text, kMessageList, message_psd_layer_features);
        set_param_texts(text, nullptr, nullptr, nullptr);
        Handle alert = get_resource(four_cc("ALRT"), kUnsupportedFeaturesAlert);
        // Without the alert resource there is nothing to ask, and the open goes on.
        if (!alert) return true;
        return run_alert_variant3(kUnsupportedFeaturesAlert) != 2;
    }

    // New nodes go into the innermost open group, or directly under the canvas when none is open.
    list_node* parent_list() { return groups_.empty() ? &w_.c->children : layer_children(groups_.back()); }

    int16_t build(size_t index, int64_t& data_at, int64_t end) {
        layer_entry& l = layers_[index];
        const psd_layer_record& rec = l.record;
        const bool background = index == 0 && w_.has_layers;
        // Both conditions are needed: a divider on a record without the no-pixels bits does not
        // make it a marker, and its channels are read as usual.
        const bool marker =
            (rec.flags & kPsdLayerNoPixels) == kPsdLayerNoPixels && rec.divider >= 1 && rec.divider <= 3;
        picture* layer = nullptr;
        if (marker) {
            if (int16_t m = group_marker(rec)) return m;
        } else if (!background) {
            if (int16_t m = pixel_layer(l, &layer)) return m;
        }
        target t{};
        t.layer = layer;
        t.background = background;
        for (const psd_channel_info& ch : l.channels) {
            const int64_t at = data_at;
            if (int64_t(ch.length) > end - data_at) return message_psd_damaged;
            // Moved on even for channels that are not read, because the next channel's data begins
            // there.
            data_at += ch.length;
            if (marker || !channel_taken(ch.id)) continue;
            if (int16_t m = read_channel(l, t, ch, at)) return m;
            if (w_.progress(data_at)) return kQuiet;
        }
        // The conversion needs all colour channels of the record in place, so it waits until the
        // loop is done.
        if (!marker) finish_rows(l, t);
        return 0;
    }

    int16_t group_marker(const psd_layer_record& rec) {
        last_divider_ = rec.divider;
        // Records run from the bottom layer up, so the 3 that bounds a group comes first, and the
        // record with the group's name and state comes after its contents.
        if (rec.divider == 3) {
            picture* g = new_layer_group();
            if (!g) return message_out_of_memory;
            // An outermost group gets 2 and one inside it 3; pixel_layer gives a layer the depth
            // of its innermost group, or 1 outside any.
            g->depth = static_cast<int16_t>(2 + groups_.size());
            if (rec.flags & kPsdLayerHidden) g->flags |= layer_flag_hidden;
            list_insert_after(parent_list()->prev, as_node(g));
            groups_.push_back(g);
            return 0;
        }
        // An end with no group open is passed over.
        if (groups_.empty()) return 0;
        picture* g = groups_.back();
        set_name(g, rec.name);
        if (rec.flags & kPsdLayerHidden)
            g->flags |= layer_flag_hidden;
        else
            g->flags &= ~layer_flag_hidden;
        g->group_open = rec.divider == 1 ? 1 : 0;
        // Later records go to the enclosing group from here on. The group now has all its
        // children, so its bounds can be computed.
        groups_.pop_back();
        compute_group_bounds(g);
        return 0;
    }

    static void set_name(picture* p, const unsigned char* name) {
        // The file may hold up to 255 bytes; a name of 40 is cut to 32 and its length byte says
        // 32.
        const int n = std::min<int>(name[0], kLayerNameMax);
        p->name[0] = static_cast<unsigned char>(n);
        std::memcpy(p->name + 1, name + 1, size_t(n));
    }

    int16_t pixel_layer(const layer_entry& l, picture** out) {
        const psd_layer_record& rec = l.record;
        Rect rect{rec.top, rec.left, rec.bottom, rec.right};
        // A record without area still becomes a layer, as large as the canvas. read_channel finds
        // no pixels for it, so it keeps the fill it is created with.
        if (rect.right - rect.left < 1 || rect.bottom - rect.top < 1)
            rect = Rect{0, 0, static_cast<int16_t>(w_.rows), static_cast<int16_t>(w_.columns)};
        // The fill has a top byte of 255, which stands for no coverage, and black as its colour.
        picture* layer = create_layer_picture(w_.c, rect, 0xFF000000u);
        if (!layer) return message_psd_layer;
        // The origin makes up for where the content sits in the plane: left 40 with a content
        // offset of 8 gives an origin of 32.
        layer->origin_h = static_cast<int16_t>(rect.left - layer->content_h);
        layer->origin_v = static_cast<int16_t>(rect.top - layer->content_v);
        layer->bounds = rect;
        // Spreads 0 to 255 over 0 to 65,535: 128 becomes 32,896 and 255 becomes exactly 65,535.
        layer->opacity = static_cast<uint16_t>(rec.opacity * 257);
        if (rec.flags & kPsdLayerHidden) layer->flags |= layer_flag_hidden;
        const int16_t method = psd_blend_method(rec.blend_key);
        // An unknown blend key leaves the method the layer was created with.
        if (method >= 0) layer->composite_method = method;
        layer->preserve_transparency = 0;
        // Coverage comes from the transparency channel (or the mask): without either the layer is opaque.
        layer->transparency_on = (l.has_transparency || l.has_mask_channel) ? 1 : 0;
        layer->depth = groups_.empty() ? 1 : groups_.back()->depth;
        list_insert_after(parent_list()->prev, as_node(layer));
        set_name(layer, rec.name);
        if (rec.has_mask) {
            const Rect mask{rec.mask_top, rec.mask_left, rec.mask_bottom, rec.mask_right};
            const Rect whole{0, 0, static_cast<int16_t>(w_.rows), static_cast<int16_t>(w_.columns)};
            // The mask has to hold the canvas and the record's rectangle together: canvas columns
            // 0 to 100 and a mask from -20 to 50 give -20 to 100. An empty rectangle adds nothing.
            Rect joined = whole;
            if (mask.right > mask.left && mask.bottom > mask.top) {
                joined.top = std::min(whole.top, mask.top);
                joined.left = std::min(whole.left, mask.left);
                joined.bottom = std::max(whole.bottom, mask.bottom);
                joined.right = std::max(whole.right, mask.right);
            }
            if (!new_layer_mask(layer, joined, rec.mask_default)) return message_psd_layer_mask;
            // The flag bit of value 2 switches the mask off; its pixels are still read.
            layer->layer_mask->active = (rec.mask_flags & 2) ? 0 : 1;
        }
        *out = layer;
        return 0;
    }

    // What the channels of one record share, from the first read_channel to finish_rows.
    struct target {
        picture* layer = nullptr;
        bool background = false;
        bool written = false;            // a colour or transparency channel has been merged
        std::vector<uint8_t> cmyk_alpha; // CMYK: the transparency channel until the rows are converted
    };

    // Where a record's rows go: a layer's plane at its content offset, or the canvas (clipped to it).
    struct row_place {
        IPictureDatabase* db = nullptr;
        int32_t row0 = 0, col0 = 0;   // plane position of the record's first pixel
        int32_t first = 0, count = 0; // the record columns that land in the plane
        int32_t rows_from = 0, rows_to = 0;
    };

    row_place place_of(const layer_entry& l, const target& t) const {
        const psd_layer_record& rec = l.record;
        row_place p{};
        const int32_t width = side(rec.left, rec.right), height = side(rec.top, rec.bottom);
        if (t.background) {
            p.db = slot_database(w_.c->image_plane);
            p.row0 = rec.top;
            p.col0 = rec.left;
            // The background's rows land on the canvas only where it has pixels.
            p.first = std::max(0, -int32_t(rec.left));
            // With left -10, right 200 and a canvas of 150 columns, first is 10 and count is
            // min(210, 160) - 10 = 150, so the row lands on columns 0 to 149.
            p.count = std::max(0, std::min(width, w_.columns - rec.left) - p.first);
            p.rows_from = std::max(0, -int32_t(rec.top));
            p.rows_to = std::max(p.rows_from, std::min(height, w_.rows - rec.top));
        } else {
            // Nothing is clipped here: the layer was created from the record's own bounds, so
            // parts beyond the canvas are kept.
            p.db = slot_database(t.layer->image_plane);
            p.row0 = t.layer->content_v;
            p.col0 = t.layer->content_h;
            p.first = 0;
            p.count = width;
            p.rows_from = 0;
            p.rows_to = height;
        }
        return p;
    }

    int16_t read_channel(layer_entry& l, target& t, const psd_channel_info& ch, int64_t at) {
        const psd_layer_record& rec = l.record;
        const bool mask = ch.id == -2;
        if (mask && (!t.layer || !t.layer->layer_mask)) {
            // A layer mask channel needs the record's mask data (the background has no layer mask).
            if (!rec.has_mask) return message_psd_damaged;
            return 0;
        }
        const int32_t width = mask ? side(rec.mask_left, rec.mask_right) : side(rec.left, rec.right);
        const int32_t height = mask ? side(rec.mask_top, rec.mask_bottom) : side(rec.top, rec.bottom);
        // No bytes at all mean a channel without data; a single byte cannot hold the compression
        // word.
        if (ch.length < 2) return ch.length == 0 ? 0 : message_psd_damaged;
        uint16_t compression = 0;
        if (!w_.in.u16(at, &compression)) return message_psd_damaged;
        if (compression > 1) return message_psd_compression;
        if (width <= 0 || height <= 0) return 0;
        // Tested before the data is loaded. For packed rows it also guarantees that the table of
        // counts read below lies inside the data.
        if (int64_t(ch.length) < least_channel_bytes(int16_t(compression), width, height))
            return message_psd_damaged;
        std::vector<uint8_t> data;
        if (!w_.in.bytes(at + 2, int64_t(ch.length) - 2, data)) return message_psd_damaged;
        const uint8_t* cursor = data.data();
        const uint8_t* end = data.data() + data.size();
        std::vector<uint16_t> counts(static_cast<size_t>(height), 0);
        if (compression == 1) {
            for (int32_t y = 0; y < height; ++y)
                counts[size_t(y)] = psd_u16(data.data() + size_t(y) * 2);
            // The packed rows begin behind the counts, which take two bytes for each row.
            cursor += size_t(height) * 2;
        }
        std::vector<uint8_t> bytes(static_cast<size_t>(width) + 16);
        if (mask)
            return read_mask_rows(rec, t.layer->layer_mask, cursor, end, int16_t(compression), counts, width,
                                  height, bytes);
        const row_place p = place_of(l, t);
        if (!p.db) return message_out_of_memory;
        const bool cmyk = w_.mode == psd_mode_cmyk;
        if (cmyk && ch.id == -1) {
            try {
                // Kept aside because the four inks fill all four bytes of a plane pixel until
                // finish_rows. It spans the record's full width, unclipped, and finish_rows
                // indexes it the same way.
                t.cmyk_alpha.assign(size_t(width) * height, 0);
            } catch (const std::bad_alloc&) {
                return message_out_of_memory;
            }
        }
        // The first channel starts from a fresh row; later ones read back what the earlier ones
        // wrote and replace only their own bits.
        const bool first = !t.written;
        t.written = true;
        const uint32_t start = (!l.has_transparency && !l.has_mask_channel && !cmyk) ? 0xFF000000u : 0u;
        std::vector<uint32_t> row(static_cast<size_t>(std::max(p.count, 1)));
        for (int32_t y = 0; y < height; ++y) {
            if (int16_t m =
                    w_.decode_row(cursor, end, int16_t(compression), counts[size_t(y)], bytes.data(), width))
                return m;
            // Rows outside the plane are decoded all the same, because decoding is what moves the
            // cursor to the next packed row.
            if (y < p.rows_from || y >= p.rows_to || p.count <= 0) continue;
            if (cmyk && ch.id == -1) {
                std::memcpy(t.cmyk_alpha.data() + size_t(y) * width, bytes.data(), size_t(width));
                continue;
            }
            const auto v = static_cast<int16_t>(p.row0 + y);
            const auto h = static_cast<int16_t>(p.col0 + p.first);
            const auto n = static_cast<int16_t>(p.count);
            if (first)
                std::fill(row.begin(), row.begin() + n, start);
            else
                p.db->pb_get(v, h, n, row.data());
            merge(ch.id, bytes.data() + p.first, row.data(), n);
            p.db->pb_put(v, h, n, row.data());
        }
        return 0;
    }

    void merge(int16_t id, const uint8_t* b, uint32_t* row, int32_t n) const {
        if (id == -1) {
            // The channel holds coverage; the top byte is 255 minus it.
            for (int32_t x = 0; x < n; ++x)
                row[x] = (row[x] & 0x00FFFFFFu) | uint32_t(255 - b[x]) << 24;
            return;
        }
        if (w_.mode == psd_mode_cmyk) {
            // Ink 0 sits in the top byte and ink 3 in the lowest: id 1 gives a shift of 16 and
            // keeps 0xFF00FFFF. The file's values are inverted, so 255 becomes 0.
            const int shift = 24 - 8 * id;
            const uint32_t keep = ~(0xFFu << shift);
            for (int32_t x = 0; x < n; ++x)
                row[x] = (row[x] & keep) | uint32_t(255 - b[x]) << shift;
        } else if (w_.mode == psd_mode_rgb) {
            // Channel 0, red, goes to bits 16 to 23; the top byte is left alone, so coverage may
            // come before or after the colours.
            const int shift = 16 - 8 * id;
            const uint32_t keep = ~(0xFFu << shift);
            for (int32_t x = 0; x < n; ++x)
                row[x] = (row[x] & keep) | uint32_t(b[x]) << shift;
        } else {
            // One grey value fills all three colours: 0x80 becomes 0x808080.
            for (int32_t x = 0; x < n; ++x)
                row[x] = (row[x] & 0xFF000000u) | uint32_t(b[x]) * 0x010101u;
        }
    }

    int16_t read_mask_rows(const psd_layer_record& rec, mask_channel* mask, const uint8_t* cursor,
                           const uint8_t* end, int16_t compression, const std::vector<uint16_t>& counts,
                           int32_t width, int32_t height, std::vector<uint8_t>& bytes) {
        IPictureDatabase* db = slot_database(mask->plane);
        if (!db) return message_out_of_memory;
        Rect mb{};
        get_mask_bounds(mask, &mb);
        // Plane positions count from the mask's bounds, not from the canvas: a record mask at
        // column 30 in bounds starting at 0 goes to column 30, one at -20 in bounds starting at
        // -20 to column 0.
        const int32_t v0 = rec.mask_top - mb.top, h0 = rec.mask_left - mb.left;
        for (int32_t y = 0; y < height; ++y) {
            if (int16_t m = w_.decode_row(cursor, end, compression, counts[size_t(y)], bytes.data(), width))
                return m;
            db->pb_put_mask_packed(static_cast<int16_t>(v0 + y), static_cast<int16_t>(h0),
                                   static_cast<int16_t>(width), bytes.data());
        }
        return 0;
    }

    // After a record's channels: CMYK rows become RGB (with the transparency in the top byte), RGB rows
    // go through the colour plug-in, and the background takes the composite's top byte.
    void finish_rows(const layer_entry& l, const target& t) {
        if (!t.written) return;
        const row_place p = place_of(l, t);
        if (!p.db || p.count <= 0) return;
        const bool cmyk = w_.mode == psd_mode_cmyk;
        const bool rgb_plugin = w_.mode == psd_mode_rgb && w_.plugin;
        // A grey layer, or an RGB one without the plug-in, is complete already.
        if (!cmyk && !rgb_plugin && !t.background) return;
        const int32_t width = side(l.record.left, l.record.right);
        std::vector<uint32_t> row(static_cast<size_t>(p.count)), converted(static_cast<size_t>(p.count));
        const auto n = static_cast<int16_t>(p.count);
        for (int32_t y = p.rows_from; y < p.rows_to; ++y) {
            const auto v = static_cast<int16_t>(p.row0 + y);
            const auto h = static_cast<int16_t>(p.col0 + p.first);
            p.db->pb_get(v, h, n, row.data());
            if (cmyk) {
                // The top byte of row is still ink here, so coverage can be put in only after the
                // conversion.
                w_.cmyk_row(row.data(), converted.data(), p.count);
                const uint8_t* a =
                    t.cmyk_alpha.empty() ? nullptr : t.cmyk_alpha.data() + size_t(y) * width + p.first;
                for (int32_t x = 0; x < p.count; ++x) {
                    // A layer takes 255 minus its saved coverage, so 200 becomes 55, or 0, full
                    // coverage, when the record had no transparency channel.
                    const uint32_t top = t.background ? w_.top : a ? uint32_t(255 - a[x]) : 0u;
                    row[x] = (converted[x] & 0x00FFFFFFu) | top << 24;
                }
            } else {
                if (rgb_plugin) {
                    // converted is only a store here: it holds the top bytes while rgb_row works
                    // on the row in place.
                    for (int32_t x = 0; x < p.count; ++x)
                        converted[x] = row[x] & 0xFF000000u;
                    w_.rgb_row(row.data(), p.count);
                    for (int32_t x = 0; x < p.count; ++x)
                        row[x] = (row[x] & 0x00FFFFFFu) | converted[x];
                }
                if (t.background)
                    for (uint32_t& px : row)
                        px = (px & 0x00FFFFFFu) | w_.top << 24;
            }
            p.db->pb_put(v, h, n, row.data());
        }
    }

    psd_work& w_;
    std::vector<layer_entry> layers_;
    // Groups begun and not yet ended, the innermost last; they are already linked into the tree.
    std::vector<picture*> groups_;
    uint32_t last_divider_ = 0;
    bool unsupported_ = false;
    bool mask_asked_ = false;
};

} // namespace

int16_t psd_blend_method(uint32_t k) {
    struct entry {
        uint32_t key;
        int16_t method;
    };
    static constexpr entry kMethods[] = {
        {key("norm"), 8},  {key("diss"), 9},  {key("mul "), 11}, {key("scrn"), 12}, {key("over"), 13},
        {key("sLit"), 14}, {key("hLit"), 15}, {key("dark"), 17}, {key("lite"), 18}, {key("diff"), 19},
        {key("hue "), 21}, {key("sat "), 22}, {key("colr"), 23}, {key("lum "), 24},
    };
    for (const entry& e : kMethods)
        if (e.key == k) return e.method;
    // No entry has this number, so a caller can tell an unknown key from a match.
    return -1;
}

int16_t psd_layer_stage::read(int64_t at, int64_t end) {
    // The reader's lists and flags last for this one call; what it builds stays in the canvas and
    // in w_.
    layer_reader reader(w_);
    return reader.read(at, end);
}
