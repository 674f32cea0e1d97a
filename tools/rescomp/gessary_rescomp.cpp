// The resource compiler: gessary_rescomp <source>... <output> reads the resource sources, one after the other
// as if they were one text, and writes the resource file. Nothing is written when a source has an error; an
// existing output is replaced only whole.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/rescomp/rescomp_parser.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: gessary_rescomp <source>... <output>\n");
        return 2;
    }
    // Each source ends on a line of its own, so that line numbers of errors name their source's lines.
    std::string all;
    std::vector<std::pair<std::string, int>> starts; // source name, first line in the joined text
    int line = 1;
    for (int i = 1; i < argc - 1; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read\n", argv[i]);
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string t = text.str();
        if (t.empty() || t.back() != '\n') t += '\n';
        starts.push_back({argv[i], line});
        for (char c : t)
            line += c == '\n';
        all += t;
    }
    ResourceImage image;
    std::string error;
    if (!compile_resource_source(all, image, error)) {
        // "line N: what" of the joined text, told as the line of its own source.
        int n = 0;
        std::string name = starts.front().first, what = error;
        if (std::sscanf(error.c_str(), "line %d:", &n) == 1) {
            for (const auto& s : starts)
                if (s.second <= n) {
                    name = s.first;
                    what = "line " + std::to_string(n - s.second + 1) + error.substr(error.find(':'));
                }
        }
        std::fprintf(stderr, "%s: %s\n", name.c_str(), what.c_str());
        return 1;
    }
    const char* output = argv[argc - 1];
    OSErr err = write_resource_image_file(output, image, false);
    if (err != 0) {
        std::fprintf(stderr, "%s: cannot write (error %d)\n", output, int(err));
        return 1;
    }
    return 0;
}
