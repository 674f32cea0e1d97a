#include "Libraries/material_library_startup.h"

#include "Controls/contents_manager.h"
#include "Libraries/held_block_library.h"

namespace {
constexpr OSType kNozzleFileType = 0x4E4F5A4C; // 'NOZL'
} // namespace

bool open_nozzle_library(ConstStringPtr name, int16_t volume, int32_t folder) {
    return hold_block_library(ContentsManager::Instance()->nozzlePortfolio, name, volume, folder,
                              kNozzleFileType) != nullptr;
}
