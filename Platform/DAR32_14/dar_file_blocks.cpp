#include "Platform/DAR32_14/dar_file_blocks.h"

#include "Platform/DAR32_14/dar_files.h"

namespace {

// Positions the file for a transfer; a start beyond the end is the end of the file.
OSErr position_for_transfer(file_param_block* pb) {
    if (pb->ioPosMode != fsFromStart) return paramErr;
    if (pb->ioPosOffset < 0) return posErr;
    return set_file_position(pb->ioRefNum, fsFromStart, pb->ioPosOffset);
}

OSErr transfer(file_param_block* pb, bool writing) {
    pb->ioActCount = 0;
    OSErr err = noErr;
    if (pb->ioReqCount < 0 || (pb->ioReqCount > 0 && pb->ioBuffer == nullptr)) {
        err = paramErr;
    } else {
        err = position_for_transfer(pb);
        if (err == noErr || (err == eofErr && writing)) {
            if (err == eofErr) {
                // Writing past the end first grows the file to the start of the transfer.
                err = set_file_length(pb->ioRefNum, pb->ioPosOffset);
                if (err == noErr) err = set_file_position(pb->ioRefNum, fsFromStart, pb->ioPosOffset);
            }
            if (err == noErr) {
                int32_t count = pb->ioReqCount;
                err = writing ? write_file(pb->ioRefNum, &count, pb->ioBuffer)
                              : read_file(pb->ioRefNum, &count, pb->ioBuffer);
                pb->ioActCount = count < 0 ? 0 : count;
                pb->ioPosOffset += pb->ioActCount;
            }
        }
    }
    pb->ioResult = err;
    return err;
}

} // namespace

OSErr open_file_pb(file_param_block* pb) {
    int16_t ref = 0;
    OSErr err = pb->ioNamePtr ? open_file(pb->ioVRefNum, pb->ioDirID, pb->ioNamePtr, pb->ioPermssn, &ref)
                              : paramErr;
    // A failed open leaves no reference behind: a later close must not reach another file.
    pb->ioRefNum = err == noErr ? ref : 0;
    pb->ioPosMode = fsFromStart;
    pb->ioPosOffset = 0;
    pb->ioResult = err;
    return err;
}

OSErr create_file_pb(file_param_block* pb) {
    pb->ioResult = pb->ioNamePtr ? create_file(pb->ioVRefNum, pb->ioDirID, pb->ioNamePtr, pb->ioFlCreator,
                                               pb->ioFlType)
                                 : paramErr;
    return pb->ioResult;
}

OSErr read_file_pb(file_param_block* pb) {
    return transfer(pb, false);
}

OSErr write_file_pb(file_param_block* pb) {
    return transfer(pb, true);
}

OSErr get_file_length_pb(file_param_block* pb) {
    int32_t length = 0;
    OSErr err = get_file_length(pb->ioRefNum, &length);
    pb->ioMisc = err == noErr ? length : 0;
    pb->ioResult = err;
    return err;
}

OSErr close_file_pb(file_param_block* pb) {
    pb->ioResult = close_file(pb->ioRefNum);
    return pb->ioResult;
}

OSErr flush_volume_pb(file_param_block* pb) {
    // Data written through the layer reaches the file system at once; nothing is held back per volume.
    pb->ioResult = noErr;
    return noErr;
}
