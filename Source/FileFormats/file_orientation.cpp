#include "FileFormats/file_orientation.h"

namespace {
// One file is read at a time, on the main thread.
int noted_orientation = 1;
} // namespace

void note_file_orientation(int orientation) {
    noted_orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
}

int take_file_orientation() {
    const int o = noted_orientation;
    noted_orientation = 1;
    return o;
}
