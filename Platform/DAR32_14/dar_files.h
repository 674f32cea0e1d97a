#pragma once
// File specifications of the window layer: a file or folder is named by a volume reference, a folder id
// and a length-prefixed name, and maps to a path of the Linux file system.
#include <string>

#include "Platform/DAR32_14/dar_types.h"

struct FSSpec {
    int16_t vRefNum;
    int32_t parID;
    Str255 name;
};

constexpr OSErr dirFulErr = -33;
constexpr OSErr dskFulErr = -34;
constexpr OSErr nsvErr = -35;
constexpr OSErr ioErr = -36;
constexpr OSErr bdNamErr = -37;
constexpr OSErr fnOpnErr = -38;
constexpr OSErr eofErr = -39;
constexpr OSErr posErr = -40;
constexpr OSErr tmfoErr = -42;
constexpr OSErr fnfErr = -43;
constexpr OSErr wPrErr = -44;
constexpr OSErr fLckdErr = -45;
constexpr OSErr dupFNErr = -48;
constexpr OSErr opWrErr = -49;
constexpr OSErr paramErr = -50;
constexpr OSErr rfNumErr = -51;
constexpr OSErr permErr = -54;
constexpr OSErr dirNFErr = -120;

// Fills spec; noErr when the named file or folder exists, fnfErr when only its folder does.
OSErr FSMakeFSSpec(int16_t vRefNum, int32_t dirID, ConstStringPtr name, FSSpec* spec);

// The Linux path of a spec's file or folder (the object itself need not exist); false when the volume or
// folder is unknown.
bool fsspec_to_path(const FSSpec& spec, std::string& path);

// The volume reference and folder id of an existing Linux folder (ids are handed out on first use and stay
// fixed for the run).
OSErr path_to_folder(const std::string& path, int16_t* vRefNum, int32_t* dirID);
