#include "Controls/file_location_path.h"

#include <string>

int16_t file_spec_to_path(const FSSpec& spec, TQXString& path) {
    path.Clear();
    std::string full;
    if (!fsspec_to_path(spec, full)) return dirNFErr;
    if (!path.FromCPtr(full.c_str())) {
        path.Clear();
        return bdNamErr;
    }
    return 0;
}
