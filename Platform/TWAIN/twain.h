#pragma once
// The scanner source manager's one entry, DSM_Entry, with the records, groups, data kinds, messages and
// results the program uses (protocol 1.5). Records are this process's own (no stored layout); the
// capability containers are movable global blocks in the packed little-endian layout below.
#include <cstdint>

using TW_UINT16 = uint16_t;
using TW_UINT32 = uint32_t;
using TW_INT16 = int16_t;
using TW_INT32 = int32_t;
using TW_MEMREF = void*;
using TW_HANDLE = void*;

constexpr int kTwainStringSize = 34; // 33 characters and the terminating zero

struct TW_VERSION {
    TW_UINT16 MajorNum = 0;
    TW_UINT16 MinorNum = 0;
    TW_UINT16 Language = 0;
    TW_UINT16 Country = 0;
    char Info[kTwainStringSize] = {};
};

struct TW_IDENTITY {
    TW_UINT32 Id = 0;
    TW_VERSION Version;
    TW_UINT16 ProtocolMajor = 0;
    TW_UINT16 ProtocolMinor = 0;
    TW_UINT32 SupportedGroups = 0;
    char Manufacturer[kTwainStringSize] = {};
    char ProductFamily[kTwainStringSize] = {};
    char ProductName[kTwainStringSize] = {};
};

struct TW_FIX32 {
    TW_INT16 Whole = 0;
    TW_UINT16 Frac = 0;
};

// hContainer: a block of GlobalAlloc holding a TW_ONEVALUE (item type u16, item u32: 6 bytes) or a
// TW_ENUMERATION (item type u16, count u32, current index u32, default index u32, then the items: 14
// bytes and the items), little-endian and packed.
struct TW_CAPABILITY {
    TW_UINT16 Cap = 0;
    TW_UINT16 ConType = 0;
    TW_HANDLE hContainer = nullptr;
};

struct TW_USERINTERFACE {
    TW_UINT16 ShowUI = 0;
    TW_UINT16 ModalUI = 0;
    TW_HANDLE hParent = nullptr;
};

// pEvent: the window layer's event_record the message filter was given.
struct TW_EVENT {
    TW_MEMREF pEvent = nullptr;
    TW_UINT16 TWMessage = 0;
};

struct TW_IMAGEINFO {
    TW_FIX32 XResolution;
    TW_FIX32 YResolution;
    TW_INT32 ImageWidth = 0;
    TW_INT32 ImageLength = 0;
    TW_INT16 SamplesPerPixel = 0;
    TW_INT16 BitsPerSample[8] = {};
    TW_INT16 BitsPerPixel = 0;
    TW_UINT16 Planar = 0; // 1: one plane after the other (red, green, blue)
    TW_INT16 PixelType = 0;
    TW_UINT16 Compression = 0;
};

struct TW_SETUPMEMXFER {
    TW_UINT32 MinBufSize = 0;
    TW_UINT32 MaxBufSize = 0;
    TW_UINT32 Preferred = 0;
};

struct TW_MEMORY {
    TW_UINT32 Flags = 0;
    TW_UINT32 Length = 0;
    TW_MEMREF TheMem = nullptr;
};

struct TW_IMAGEMEMXFER {
    TW_UINT16 Compression = 0;
    TW_UINT32 BytesPerRow = 0;
    TW_UINT32 Columns = 0;
    TW_UINT32 Rows = 0;
    TW_UINT32 XOffset = 0;
    TW_UINT32 YOffset = 0;
    TW_UINT32 BytesWritten = 0;
    TW_MEMORY Memory;
};

struct TW_PENDINGXFERS {
    TW_UINT16 Count = 0;
    TW_UINT32 EOJ = 0;
};

// Groups.
constexpr TW_UINT32 DG_CONTROL = 0x0001;
constexpr TW_UINT32 DG_IMAGE = 0x0002;
// Data kinds.
constexpr TW_UINT16 DAT_CAPABILITY = 0x0001;
constexpr TW_UINT16 DAT_EVENT = 0x0002;
constexpr TW_UINT16 DAT_IDENTITY = 0x0003;
constexpr TW_UINT16 DAT_PARENT = 0x0004;
constexpr TW_UINT16 DAT_PENDINGXFERS = 0x0005;
constexpr TW_UINT16 DAT_SETUPMEMXFER = 0x0006;
constexpr TW_UINT16 DAT_USERINTERFACE = 0x0009;
constexpr TW_UINT16 DAT_IMAGEINFO = 0x0101;
constexpr TW_UINT16 DAT_IMAGEMEMXFER = 0x0103;
// Messages.
constexpr TW_UINT16 MSG_NULL = 0x0000;
constexpr TW_UINT16 MSG_GET = 0x0001;
constexpr TW_UINT16 MSG_GETDEFAULT = 0x0003;
constexpr TW_UINT16 MSG_SET = 0x0006;
constexpr TW_UINT16 MSG_XFERREADY = 0x0101;
constexpr TW_UINT16 MSG_CLOSEDSREQ = 0x0102;
constexpr TW_UINT16 MSG_OPENDSM = 0x0301;
constexpr TW_UINT16 MSG_CLOSEDSM = 0x0302;
constexpr TW_UINT16 MSG_OPENDS = 0x0401;
constexpr TW_UINT16 MSG_CLOSEDS = 0x0402;
constexpr TW_UINT16 MSG_USERSELECT = 0x0403;
constexpr TW_UINT16 MSG_DISABLEDS = 0x0501;
constexpr TW_UINT16 MSG_ENABLEDS = 0x0502;
constexpr TW_UINT16 MSG_PROCESSEVENT = 0x0601;
constexpr TW_UINT16 MSG_ENDXFER = 0x0701;
// Results.
constexpr TW_UINT16 TWRC_SUCCESS = 0;
constexpr TW_UINT16 TWRC_FAILURE = 1;
constexpr TW_UINT16 TWRC_CHECKSTATUS = 2;
constexpr TW_UINT16 TWRC_CANCEL = 3;
constexpr TW_UINT16 TWRC_DSEVENT = 4;
constexpr TW_UINT16 TWRC_NOTDSEVENT = 5;
constexpr TW_UINT16 TWRC_XFERDONE = 6;
// Containers and item types.
constexpr TW_UINT16 TWON_ENUMERATION = 4;
constexpr TW_UINT16 TWON_ONEVALUE = 5;
constexpr TW_UINT16 TWTY_INT8 = 0;
constexpr TW_UINT16 TWTY_INT16 = 1;
constexpr TW_UINT16 TWTY_INT32 = 2;
constexpr TW_UINT16 TWTY_UINT8 = 3;
constexpr TW_UINT16 TWTY_UINT16 = 4;
constexpr TW_UINT16 TWTY_UINT32 = 5;
constexpr TW_UINT16 TWTY_BOOL = 6;
// Capabilities and their values.
constexpr TW_UINT16 CAP_XFERCOUNT = 0x0001;
constexpr TW_UINT16 ICAP_COMPRESSION = 0x0100;
constexpr TW_UINT16 ICAP_PIXELTYPE = 0x0101;
constexpr TW_UINT16 ICAP_XFERMECH = 0x0103;
constexpr TW_UINT16 ICAP_PIXELFLAVOR = 0x111F;
constexpr TW_UINT16 TWSX_MEMORY = 2;
constexpr TW_UINT16 TWPT_GRAY = 1;
constexpr TW_UINT16 TWPT_RGB = 2;
constexpr TW_UINT16 TWPF_CHOCOLATE = 0;
constexpr TW_UINT16 TWCP_NONE = 0;
constexpr TW_UINT32 TWMF_APPOWNS = 0x0001;
constexpr TW_UINT32 TWMF_POINTER = 0x0008;
constexpr TW_UINT16 TWLG_USA = 13;
constexpr TW_UINT16 TWCY_USA = 1;

// The manager's entry: origin is the application's identity, dest the source's (null for the manager).
using DSMENTRYPROC = TW_UINT16 (*)(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 group, TW_UINT16 data_kind,
                                   TW_UINT16 message, TW_MEMREF data);
extern "C" TW_UINT16 DSM_Entry(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 group, TW_UINT16 data_kind,
                               TW_UINT16 message, TW_MEMREF data);
