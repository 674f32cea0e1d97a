// The library's facade: settings and callbacks from the program, start-up, database creation and the
// counts of the tile list. The combine members of IRIP live with the combine procs.
#include "GessaryRIPLib/GessaryRIPLib.h"

#include "GessaryRIPLib/rip_internal.h"

namespace rip {

LibrarySettings& settings() {
    static LibrarySettings s;
    return s;
}

} // namespace rip

IRIP& RIP_instance() {
    static IRIP the_rip;
    return the_rip;
}

bool IRIP::init() {
    random_data_instance();
    return ITileManager::instance().init_tiles();
}

IPictureDatabase* IRIP::CreatePictureDatabase(short width, short height, uint32_t constant,
                                              tile_data_type type, double min, double max) {
    auto* db = new IPictureDatabase();
    // A grid that was not built leaves the database not ready, which callers check with IsValid.
    static_cast<void>(db->new_database(width, height, constant, type, min, max));
    return db;
}

IPictureDatabase* IRIP::CreatePictureDatabase(short width, short height, IPictureDatabase* like) {
    auto* db = new IPictureDatabase();
    static_cast<void>(db->new_database(width, height, like));
    return db;
}

void IRIP::SetSystemPreferences(const char* scratch_folder, bool processor_flag) {
    rip::LibrarySettings& s = rip::settings();
    size_t n = 0;
    if (scratch_folder != nullptr) {
        while (n < 255 && scratch_folder[n] != 0) {
            s.scratch_folder[n] = static_cast<unsigned char>(scratch_folder[n]);
            ++n;
        }
    }
    s.scratch_folder[n] = 0;
    s.processor_flag = processor_flag;
}

void IRIP::SetPhysicalMemoryUsage(int percent) {
    ITileManager::instance().SetPhysicalMemoryUsage(percent);
}

void IRIP::SetTempFileName(const unsigned char* name) {
    ITileManager::instance().SetTempFileName(name);
}

uint64_t IRIP::GetTotalMemForApp() {
    return ITileManager::instance().GetTotalMemForApp();
}

void IRIP::SetFreeMemoryRequestCallback(bool (*callback)()) {
    rip::settings().free_memory_request = callback;
}

void IRIP::SetReportRipErrorCallback(void (*callback)(short code, unsigned char* text)) {
    rip::settings().report_error = callback;
}

RIPInfo IRIP::GetRIPInfo() {
    ITileManager& tm = ITileManager::instance();
    return RIPInfo{tm.get_n_tiles(), tm.locked_tiles(), tm.free_tiles()};
}

ITileManager& IRIP::GetTileManager() {
    return ITileManager::instance();
}
