#include "Platform/Tollix/tollix_resource_file.h"

#include "Platform/DAR32_14/dar_resources.h"

namespace {
int16_t g_remembered_file = -1;
}

void TQXResourceFile::InitCurrentRessourceFile() {
    g_remembered_file = get_current_resource_file();
}

void TQXResourceFile::ShutDown() {
    g_remembered_file = -1;
}

int16_t TQXResourceFile::GetCurrentRefNum() {
    return g_remembered_file;
}
