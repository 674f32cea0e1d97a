#pragma once
// Recording in brush tests: a recorder session over a scripts file of the test's own, and the recorded
// bytes split into tokens.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_session.h"
#include "WetMedia/script_library_refnum.h"

namespace brushtest {

struct recorded_token {
    uint16_t opcode, extra;
    int32_t length;
    std::vector<uint8_t> payload;
    // The value of a 16-bit or 32-bit value token.
    int32_t value() const {
        if (payload.size() == 2) return int16_t(payload[0] << 8 | payload[1]);
        if (payload.size() == 4)
            return int32_t(uint32_t(payload[0]) << 24 | uint32_t(payload[1]) << 16 |
                           uint32_t(payload[2]) << 8 | payload[3]);
        return 0;
    }
};

inline std::vector<recorded_token> split_tokens(const std::vector<uint8_t>& bytes) {
    std::vector<recorded_token> out;
    for (size_t at = 0; at + 8 <= bytes.size();) {
        recorded_token t{};
        t.opcode = uint16_t(bytes[at] << 8 | bytes[at + 1]);
        t.extra = uint16_t(bytes[at + 2] << 8 | bytes[at + 3]);
        t.length = int32_t(uint32_t(bytes[at + 4]) << 24 | uint32_t(bytes[at + 5]) << 16 |
                           uint32_t(bytes[at + 6]) << 8 | bytes[at + 7]);
        if (t.length < 8 || at + size_t(t.length) > bytes.size()) break;
        t.payload.assign(bytes.begin() + long(at) + 8, bytes.begin() + long(at) + t.length);
        out.push_back(t);
        at += size_t(t.length);
    }
    return out;
}

// A scripts file in a folder of its own, made the script library, with one active recorder session.
class token_recorder {
  public:
    // A recorder that records from the start, or only once start() is called.
    explicit token_recorder(bool recording = true) {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/brushrec-XXXXXX";
        if (!mkdtemp(pattern.data())) return;
        folder_ = pattern;
        const std::string file = folder_ + "/Scripts.rsr";
        if (create_resource_file_path(file, 0x72737263, 0x52555649) != noErr) return;
        ref_ = open_resource_file_path(file, 3);
        if (ref_ < 0) return;
        set_script_library_refnum(ref_);
        if (recording) start();
    }
    ~token_recorder() {
        stop();
        if (session_) {
            EXPECT_EQ(dispose_session(session_), noErr);
        }
        set_script_library_refnum(-1);
        if (ref_ >= 0) close_resource_file(ref_);
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    token_recorder(const token_recorder&) = delete;
    token_recorder& operator=(const token_recorder&) = delete;
    bool ready() const { return session_ != nullptr; }
    bool start() {
        if (!session_ && ref_ >= 0) session_ = create_session(session_kind_resource_chain, chain_kind_script);
        if (session_) session_->flags |= session_active_recorder;
        return session_ != nullptr;
    }
    void stop() {
        if (session_) session_->flags &= uint16_t(~session_active_recorder);
    }
    std::vector<uint8_t> bytes() const {
        if (!session_ || !session_->data) return {};
        const auto* first = reinterpret_cast<const uint8_t*>(*session_->data);
        return std::vector<uint8_t>(first, first + session_->cursor);
    }
    std::vector<recorded_token> tokens() const { return split_tokens(bytes()); }

  private:
    std::string folder_;
    int16_t ref_ = -1;
    script_session* session_ = nullptr;
};

} // namespace brushtest
