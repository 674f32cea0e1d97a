#pragma once
// A temporary folder for resource file tests, and small helpers over handles and length-prefixed names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

class ResourceFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/res_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // Close whatever a failed test left open so later tests start with an empty chain.
        while (get_current_resource_file() != -1)
            close_resource_file(get_current_resource_file());
        set_resource_converter(nullptr, nullptr);
        set_resource_load(true);
        std::filesystem::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    std::string dir_;
};

inline std::vector<uint8_t> pstr(const std::string& s) {
    std::vector<uint8_t> p(1 + s.size());
    p[0] = uint8_t(s.size());
    std::memcpy(p.data() + 1, s.data(), s.size());
    return p;
}

inline Handle handle_with(const std::vector<uint8_t>& bytes) {
    Handle h = NewHandle(int32_t(bytes.size()));
    if (h && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

inline std::vector<uint8_t> bytes_of(Handle h) {
    if (!h) return {};
    const uint8_t* p = reinterpret_cast<const uint8_t*>(*h);
    return std::vector<uint8_t>(p, p + get_handle_size(h));
}
