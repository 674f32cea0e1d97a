#pragma once
// The core library's view of the window layer's resource files: at start-up it remembers the file that
// is current (the program's own), and at shut-down it forgets it.
#include <cstdint>

class TQXResourceFile {
  public:
    static void InitCurrentRessourceFile();
    static void ShutDown();
    // The file remembered at start-up; -1 before InitCurrentRessourceFile and after ShutDown.
    static int16_t GetCurrentRefNum();
};
