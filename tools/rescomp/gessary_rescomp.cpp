// The resource compiler: gessary_rescomp <source> <output> reads a resource source and writes the resource
// file. Nothing is written when the source has an error; an existing output is replaced only whole.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/rescomp/rescomp_parser.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gessary_rescomp <source> <output>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    ResourceImage image;
    std::string error;
    if (!compile_resource_source(text.str(), image, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    OSErr err = write_resource_image_file(argv[2], image, false);
    if (err != 0) {
        std::fprintf(stderr, "%s: cannot write (error %d)\n", argv[2], int(err));
        return 1;
    }
    return 0;
}
