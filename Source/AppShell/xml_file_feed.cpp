#include "AppShell/xml_file_feed.h"

#include <expat.h>

#include <algorithm>
#include <climits>

#include "Platform/Tollix/tollix_file.h"

XmlFeedResult feed_xml_file(XML_ParserStruct* parser, TQXFile* file, uint64_t size,
                            XmlFeedProgress* progress) {
    XmlFeedProgress local;
    XmlFeedProgress& p = progress ? *progress : local;
    p = XmlFeedProgress{};
    // One piece never asks the parser for more than half of what an int holds, so its length and the
    // parser's own sums stay in range; only a file larger than that goes in more than one.
    constexpr uint64_t kLargestPiece = INT_MAX / 2;
    file->SetPosition(0);
    for (;;) {
        const uint32_t length = static_cast<uint32_t>(std::min<uint64_t>(kLargestPiece, size - p.bytes_fed));
        void* buffer = XML_GetBuffer(parser, static_cast<int>(std::max<uint32_t>(length, 1)));
        if (!buffer) return XmlFeedResult::no_buffer;
        if (length > 0 && file->Read(static_cast<int32_t>(length), buffer) != 0)
            return XmlFeedResult::read_failed;
        p.bytes_fed += length;
        p.last_chunk = length;
        const bool done = p.bytes_fed >= size;
        if (XML_ParseBuffer(parser, static_cast<int>(length), done) == XML_STATUS_ERROR)
            return XmlFeedResult::parse_failed;
        if (done) return XmlFeedResult::parsed;
    }
}
