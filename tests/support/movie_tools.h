#pragma once
// FFmpeg's own tools read back the movies the program writes: ffprobe for what a player sees of the
// streams, and ffmpeg (libavcodec) for the decoded frames.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/image_tools.h"

namespace movie_tools {

inline bool have_ffmpeg() {
    return !image_tools::find_program("ffprobe").empty() && !image_tools::find_program("ffmpeg").empty();
}

// "key=value" lines of ffprobe's answer for the entries (for instance "stream=codec_name,width"), each
// key once per value in order; empty when ffprobe fails.
inline std::vector<std::pair<std::string, std::string>> probe(const std::string& path, const std::string& entries,
                                                              bool count_frames = false) {
    std::vector<std::string> args = {"ffprobe", "-v", "error"};
    if (count_frames) args.push_back("-count_frames");
    for (const char* a : {"-show_entries", entries.c_str(), "-of", "default=nw=1", path.c_str()})
        args.push_back(a);
    std::string out;
    std::vector<std::pair<std::string, std::string>> fields;
    if (!image_tools::run(args, &out)) return fields;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) fields.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    return fields;
}

// The one value of key in the probe's answer ("" when missing).
inline std::string value_of(const std::vector<std::pair<std::string, std::string>>& fields, const std::string& key) {
    for (const auto& [k, v] : fields)
        if (k == key) return v;
    return {};
}

// Every value of key in the probe's answer, in order.
inline std::vector<std::string> values_of(const std::vector<std::pair<std::string, std::string>>& fields,
                                          const std::string& key) {
    std::vector<std::string> values;
    for (const auto& [k, v] : fields)
        if (k == key) values.push_back(v);
    return values;
}

// Every frame of the first video stream decoded to 0x00RRGGBB pixels of width x height, rows top down.
inline std::vector<std::vector<uint32_t>> decoded_frames(const std::string& path, int width, int height) {
    std::string out;
    std::vector<std::vector<uint32_t>> frames;
    if (!image_tools::run({"ffmpeg", "-v", "error", "-i", path, "-map", "0:v:0", "-f", "rawvideo", "-pix_fmt",
                           "rgb24", "-"},
                          &out))
        return frames;
    const size_t frame_bytes = size_t(width) * size_t(height) * 3;
    for (size_t at = 0; frame_bytes && at + frame_bytes <= out.size(); at += frame_bytes) {
        std::vector<uint32_t> f;
        for (size_t i = at; i < at + frame_bytes; i += 3)
            f.push_back(uint32_t(uint8_t(out[i])) << 16 | uint32_t(uint8_t(out[i + 1])) << 8 | uint8_t(out[i + 2]));
        frames.push_back(std::move(f));
    }
    return frames;
}

} // namespace movie_tools
