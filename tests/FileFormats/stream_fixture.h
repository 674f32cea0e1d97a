/*
 * Gives each test a fresh folder on disk together with its volume and folder numbers, so one file
 * can be reached by path through the standard streams and by Pascal name through the file calls. A
 * stream opened with open_into is closed with close_stream before TearDown frees the stream buffer
 * and removes the folder.
 */
#pragma once
// A temporary folder with helpers to make files and open them into a buffered_stream.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FileFormats/buffered_stream.h"
#include "Platform/DAR32_14/dar_volumes.h"

using Bytes = std::vector<uint8_t>;

// The length goes into the first byte, so s may hold at most 255 characters; "abc" gives 3, 'a',
// 'b', 'c' with no terminating zero.
inline Bytes pstr(const std::string& s) {
    Bytes b(s.size() + 1);
    b[0] = static_cast<uint8_t>(s.size());
    std::copy(s.begin(), s.end(), b.begin() + 1);
    return b;
}

class StreamFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "files_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_EQ(path_to_folder(dir_, &volume_, &folder_), noErr);
    }
    void TearDown() override {
        free_stream_buffer();
        std::filesystem::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    void write_file_bytes(const std::string& name, const Bytes& bytes) const {
        std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Bytes read_file_bytes(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Opens a file into the stream's block (permission 1 read, 3 read and write).
    bool open_into(buffered_stream* s, const std::string& name, int8_t permission) {
        Bytes n = pstr(name);
        file_param_block* block = open_file_block(n.data(), volume_, folder_, permission);
        if (!block) return false;
        *s = buffered_stream{};
        // The stream takes its own copy of the block, so the block can be deleted here while the
        // file stays open.
        s->pb = *block;
        delete block;
        return true;
    }
    void close_stream(buffered_stream* s) { close_file_pb(&s->pb); }

    std::string dir_;
    int16_t volume_ = 0;
    int32_t folder_ = 0;
};
