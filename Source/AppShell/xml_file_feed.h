#pragma once
// Hands a whole file to an expat parser in chunks that grow with what was read. The parser scans a token
// again from its start each time a chunk ends inside it, so fixed chunks make a long attribute or text
// cost the square of its length; chunks as large as everything read so far keep the whole read linear.
#include <cstdint>

class TQXFile;
struct XML_ParserStruct;

enum class XmlFeedResult : int16_t {
    parsed,       // the whole file went through and the parser took it
    no_buffer,    // the parser's buffer for the next chunk was refused
    read_failed,  // the file would not give the next chunk
    parse_failed, // the parser refused the text (or a handler stopped it)
};

struct XmlFeedProgress {
    uint64_t bytes_fed = 0;
    uint32_t last_chunk = 0;
};

// Reads `size` bytes of the open file from its position 0 into the parser, the first chunk `first_chunk`
// bytes; the last chunk is flagged final (an empty file parses as one empty final chunk).
[[nodiscard]] XmlFeedResult feed_xml_file(XML_ParserStruct* parser, TQXFile* file, uint64_t size,
                                          uint32_t first_chunk, XmlFeedProgress* progress = nullptr);
