#pragma once
// Hands a whole file to an expat parser in one piece: one read into one buffer of the file's size and one
// parse. The parser scans a token again from its start each time a piece ends inside it, so pieces make a
// long attribute or text cost more than its length (the square of it for pieces of a fixed size).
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

// Reads `size` bytes of the open file from its position 0 into the parser, flagged final (an empty file
// parses as one empty final piece). Only a file of a gigabyte or more goes in more than one piece.
[[nodiscard]] XmlFeedResult feed_xml_file(XML_ParserStruct* parser, TQXFile* file, uint64_t size,
                                          XmlFeedProgress* progress = nullptr);
