/*
 * Gathers the pages of a print job and delivers them to a file or a CUPS queue. A job runs from
 * begin_print_output through one add call per page to finish_print_output, which also frees it.
 * Destinations of kind 3 collect PostScript text; the others collect deflated images for a PDF
 * file, or PWG raster in a temporary file for a queue. Nothing goes to the destination before the
 * finish call, so a job can still be dropped there. The destination list and the dialog's file
 * path are shared by the whole program.
 */
#include "Platform/DAR32_14/dar_print_output.h"
#include "Platform/DAR32_14/dar_printing.h"

#include <cups/cups.h>
#include <cups/raster.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

std::vector<print_destination>& destinations() {
    static std::vector<print_destination> list;
    return list;
}

std::string& dialog_file() {
    static std::string path;
    return path;
}

// Text for a "%%" comment: one line of printable characters.
std::string comment_text(const std::string& text) {
    // Dropping control characters keeps a title on its comment line: a line break inside it would
    // otherwise start a new line of PostScript.
    std::string out;
    for (unsigned char c : text)
        if (c >= 32 && c != 127) out += char(c);
    return out;
}

// Whether a scheduler's queue is a PostScript printer: its make and model says so, or it takes PostScript
// documents and no PWG raster (a queue without a driver takes every format and gets raster pages).
bool queue_takes_postscript(cups_dest_t* dest) {
    if (const char* model = cupsGetOption("printer-make-and-model", dest->num_options, dest->options)) {
        std::string m(model);
        // Lowered first, so "PostScript" matches in whatever case the driver writes it. The cast
        // matters because tolower is undefined for negative values.
        for (char& ch : m)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        if (m.find("postscript") != std::string::npos) return true;
    }
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    // A queue that gives no information gets raster pages.
    if (!info) return false;
    bool ps = false, raster = false;
    // The attribute belongs to info, so it must be read before cupsFreeDestInfo.
    if (ipp_attribute_t* formats = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "document-format")) {
        for (int i = 0; i < ippGetCount(formats); ++i) {
            const char* f = ippGetString(formats, i, nullptr);
            if (f && std::strcmp(f, "application/postscript") == 0) ps = true;
            if (f && std::strcmp(f, "image/pwg-raster") == 0) raster = true;
        }
    }
    cupsFreeDestInfo(info);
    return ps && !raster;
}

struct point_size {
    double width, height;
};
// Page size in points, 72 to the inch: 2550 dots at 300 per inch make 2550 * 72 / 300 = 612. Both
// resolutions must be nonzero.
point_size points_of(const print_document_setup& s) {
    return {double(s.page.right - s.page.left) * 72.0 / s.horizontal_resolution,
            double(s.page.bottom - s.page.top) * 72.0 / s.vertical_resolution};
}

// Writes the bytes to path through a file beside it, renamed over it once whole.
bool write_file_whole(const std::string& path, const std::string& bytes) {
    // Being in the same folder, the temporary file can be renamed without a copy across file
    // systems, and a failed write leaves an existing file at path as it was.
    const std::string temporary = path + ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Closing flushes the last bytes, so a full disk may show only now; the stream is tested
        // after this, not before.
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// Sends the bytes as the single document of a new job, in the order CUPS asks for: create, start,
// write, finish. True means the scheduler accepted the document, not that it has been printed.
bool send_to_queue(const std::string& queue, const std::string& title, const char* format,
                   const std::string& bytes) {
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), title.c_str(), 0, nullptr);
    if (job <= 0) return false;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, title.c_str(), format, 1) !=
        HTTP_STATUS_CONTINUE)
        return false;
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
        // The open request is finished before the cancel, which needs the same connection for a
        // request of its own.
        cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 0);
        return false;
    }
    return cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str()) == IPP_STATUS_OK;
}

// Writes pixels as six hex digits each, red first, from the low 24 bits: 0x00FF8001 becomes
// FF8001. A line break after 20 pixels keeps lines at 120 characters.
std::string hex_rgb_page(const print_page_image& page) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(size_t(page.width) * page.height * 6 + page.height * 2);
    int in_line = 0;
    for (uint32_t v : page.pixels) {
        for (int shift = 16; shift >= 0; shift -= 8) {
            const uint8_t b = uint8_t(v >> shift);
            out += digits[b >> 4];
            out += digits[b & 15];
        }
        if (++in_line == 20) {
            out += '\n';
            in_line = 0;
        }
    }
    // The > ends the data for ASCIIHexDecode, so the interpreter goes on with the commands that
    // follow.
    out += ">\n";
    return out;
}

} // namespace

// A job in progress. Only one group of fields is filled, by destination: body for PostScript, the
// pdf vectors for a PDF file, the raster fields for a raster queue.
struct print_document_output {
    print_document_setup setup;
    int pages = 0;
    std::string body;                   // PostScript pages
    std::vector<std::string> pdf_pages; // deflated RGB pages
    // Pixel width and height, index for index with pdf_pages.
    std::vector<std::pair<int, int>> pdf_sizes;
    std::string raster_file; // PWG raster for a queue
    int raster_fd = -1;
    cups_raster_t* raster = nullptr;
};

const std::vector<print_destination>& print_destinations() {
    // The two file destinations are in the list after a refresh, so it is empty only before the
    // first one.
    if (destinations().empty()) refresh_print_destinations();
    return destinations();
}

// Rebuilds the list in place. References to its entries don't survive this, and an index kept from
// before may mean another queue; only 0 and 1, the file destinations, stay put.
void refresh_print_destinations() {
    auto& list = destinations();
    list.clear();
    list.push_back({"PDF File", 2, true, ".pdf", {}});
    list.push_back({"PostScript File", 3, true, ".ps", {}});
    // With no scheduler answering, the file destinations stand alone.
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < n; ++i) {
        print_destination d;
        d.queue = dests[i].name;
        d.name = dests[i].name;
        // The kind decides the format later on: 3 gets PostScript, 2 gets PWG raster.
        d.kind = queue_takes_postscript(&dests[i]) ? 3 : 2;
        list.push_back(d);
    }
    cupsFreeDests(n, dests);
}

const std::string& print_dialog_file_path() {
    return dialog_file();
}

void set_print_dialog_file_path(const std::string& path) {
    dialog_file() = path;
}

// Returns null for a file destination without a path or for an empty page rectangle. The caller
// owns the result until it hands it to finish_print_output.
print_document_output* begin_print_output(const print_document_setup& setup) {
    if (setup.destination.to_file && setup.file.empty()) return nullptr;
    if (setup.page.right <= setup.page.left || setup.page.bottom <= setup.page.top) return nullptr;
    auto out = std::make_unique<print_document_output>();
    out->setup = setup;
    return out.release();
}

bool print_output_takes_postscript(const print_document_output* output) {
    return output && output->setup.destination.kind == 3;
}

// Adds one page of pixels in the form the destination needs. False means the page could not be
// added; the output still belongs to the caller, who must finish it.
bool add_print_page_raster(print_document_output* output, const print_page_image& page) {
    if (!output || page.width <= 0 || page.height <= 0) return false;
    const print_document_setup& s = output->setup;
    ++output->pages;
    if (s.destination.kind == 3) {
        // A raster page on a PostScript printer: the page's pixels as one image.
        const point_size pt = points_of(s);
        std::ostringstream ps;
        ps << "%%Page: " << output->pages << ' ' << output->pages << "\n";
        ps << "<< /PageSize [" << pt.width << ' ' << pt.height << "] >> setpagedevice\n";
        // An image fills the unit square, so the scale stretches it over the page; save and the
        // later restore keep that scale from reaching the next page.
        ps << "save " << pt.width << ' ' << pt.height << " scale\n";
        // The matrix turns the picture over, since rows come from the top and PostScript counts
        // upwards. With 100 rows, the top edge y = 1 maps to -100 + 100 = row 0.
        ps << page.width << ' ' << page.height << " 8 [" << page.width << " 0 0 -" << page.height << " 0 "
           << page.height << "] currentfile /ASCIIHexDecode filter false 3 colorimage\n";
        output->body += ps.str();
        output->body += hex_rgb_page(page);
        output->body += "restore showpage\n";
        return true;
    }
    // Three bytes a pixel, red first. The page must not hold more pixels than width times height,
    // as the buffer is sized from those.
    std::string rgb(size_t(page.width) * page.height * 3, '\0');
    for (size_t i = 0; i < page.pixels.size(); ++i) {
        rgb[i * 3] = char(page.pixels[i] >> 16);
        rgb[i * 3 + 1] = char(page.pixels[i] >> 8);
        rgb[i * 3 + 2] = char(page.pixels[i]);
    }
    if (!s.destination.queue.empty()) {
        // Opened at the first page and kept, so all pages of the job go into one raster stream.
        if (!output->raster) {
            char name[] = "/tmp/gessary-pwg-XXXXXX";
            output->raster_fd = mkstemp(name);
            if (output->raster_fd < 0) return false;
            // Copied after mkstemp, which has put the real name into the array;
            // finish_print_output removes the file by it.
            output->raster_file = name;
            output->raster = cupsRasterOpen(output->raster_fd, CUPS_RASTER_WRITE_PWG);
            if (!output->raster) return false;
        }
        cups_page_header2_t h;
        pwg_media_t* media = pwgMediaForPWG(s.paper == 1 ? "iso_a4_210x297mm" : "na_letter_8.5x11in");
        if (!cupsRasterInitPWGHeader(&h, media, "srgb_8", s.horizontal_resolution, s.vertical_resolution,
                                     "one-sided", nullptr))
            return false;
        const point_size pt = points_of(s);
        // The header's size for the paper gives way to the page's own pixels, so that it agrees
        // with the lines written below. The point size is rounded: 2480 dots at 300 per inch are
        // 595.2 points, stored as 595.
        h.cupsWidth = unsigned(page.width);
        h.cupsHeight = unsigned(page.height);
        h.cupsBytesPerLine = unsigned(page.width) * 3;
        h.PageSize[0] = unsigned(pt.width + 0.5);
        h.PageSize[1] = unsigned(pt.height + 0.5);
        if (!cupsRasterWriteHeader2(output->raster, &h)) return false;
        for (int y = 0; y < page.height; ++y)
            if (cupsRasterWritePixels(output->raster,
                                      reinterpret_cast<unsigned char*>(rgb.data()) +
                                          size_t(y) * h.cupsBytesPerLine,
                                      h.cupsBytesPerLine) != h.cupsBytesPerLine)
                return false;
        return true;
    }
    // The bound is the largest size the packed data can take. compress2 then sets size to the real
    // length, and the resize cuts off the unused rest.
    uLongf size = compressBound(uLong(rgb.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rgb.data()),
                  uLong(rgb.size()), 6) != Z_OK)
        return false;
    packed.resize(size);
    output->pdf_pages.push_back(std::move(packed));
    output->pdf_sizes.emplace_back(page.width, page.height);
    return true;
}

// Adds a page of the program's own PostScript. A null output or one that doesn't take PostScript
// is refused, with nothing changed.
bool add_print_page_postscript(print_document_output* output, const std::string& text) {
    if (!print_output_takes_postscript(output)) return false;
    const print_document_setup& s = output->setup;
    ++output->pages;
    const point_size pt = points_of(s);
    std::ostringstream ps;
    ps << "%%Page: " << output->pages << ' ' << output->pages << "\n";
    ps << "<< /PageSize [" << pt.width << ' ' << pt.height << "] >> setpagedevice\n";
    // The program's text draws in printer dots from the page's lower left.
    ps << "save 72 " << s.horizontal_resolution << " div 72 " << s.vertical_resolution << " div scale\n";
    output->body += ps.str();
    output->body += text;
    // The leading line break keeps restore apart from the text, which may end without one or in a
    // comment.
    output->body += "\nrestore showpage\n";
    return true;
}

namespace {

// Built at the end, when the page count for the header is known.
std::string postscript_document(const print_document_output& o) {
    const point_size pt = points_of(o.setup);
    std::ostringstream ps;
    ps << "%!PS-Adobe-3.0\n%%Creator: Gessary Sparlite\n%%Title: " << comment_text(o.setup.title) << "\n";
    ps << "%%BoundingBox: 0 0 " << int(pt.width + 0.5) << ' ' << int(pt.height + 0.5) << "\n";
    ps << "%%Pages: " << o.pages << "\n%%EndComments\n";
    std::string doc = ps.str();
    doc += o.body;
    doc += "%%Trailer\n%%EOF\n";
    return doc;
}

// Object numbers are fixed by order: 1 is the catalog, 2 the page tree, then three for each page,
// namely page, content and image. The second page has 6, 7 and 8. The references are computed from
// this, so adding or moving an object means changing them as well.
std::string pdf_document(const print_document_output& o) {
    const print_document_setup& s = o.setup;
    // The bytes above 127 in the second line tell programs that the file holds binary data.
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    auto object = [&](const std::string& body) {
        // The offset is taken before the object is added, and the count after the push is its
        // number.
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    const size_t n = o.pdf_pages.size();
    std::string kids;
    for (size_t i = 0; i < n; ++i)
        kids += std::to_string(3 + i * 3) + " 0 R ";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(n) + " >>");
    for (size_t i = 0; i < n; ++i) {
        const auto [w, h] = o.pdf_sizes[i];
        const double pw = double(w) * 72.0 / s.horizontal_resolution,
                     ph = double(h) * 72.0 / s.vertical_resolution;
        char box[64], matrix[96];
        std::snprintf(box, sizeof box, "%.4f %.4f", pw, ph);
        // The image fills the unit square and is scaled to the page. PDF puts the first row at the
        // top, so no flip is needed here, unlike in the PostScript page.
        std::snprintf(matrix, sizeof matrix, "%.4f 0 0 %.4f 0 0", pw, ph);
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::string(box) + "] /Contents " +
               std::to_string(4 + i * 3) + " 0 R /Resources << /XObject << /Im0 " +
               std::to_string(5 + i * 3) + " 0 R >> >> >>");
        const std::string content = "q " + std::string(matrix) + " cm /Im0 Do Q";
        object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
        object("<< /Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " +
               std::to_string(h) +
               " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length " +
               std::to_string(o.pdf_pages[i].size()) + " >>\nstream\n" + o.pdf_pages[i] + "\nendstream");
    }
    const size_t xref = pdf.size();
    // Entry 0 heads the list of free objects and is counted, so two pages with their eight objects
    // give a table of nine.
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t off : offsets) {
        char line[24];
        // Each entry must be exactly 20 bytes, as readers jump straight to one by its number;
        // hence the padded offset and the space before the line break.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

// Takes the output over and frees it, so the pointer is dead afterwards. With keep false or no
// pages nothing is delivered and the result is true. The path goes into written only when a file
// was made.
bool finish_print_output(print_document_output* output, bool keep, std::string* written) {
    std::unique_ptr<print_document_output> o(output);
    if (!o) return false;
    // Closed before the file is read back, so that it is complete. This leaves the descriptor
    // open, and it is closed separately below.
    if (o->raster) cupsRasterClose(o->raster);
    o->raster = nullptr;
    bool ok = true;
    const print_document_setup& s = o->setup;
    if (keep && o->pages > 0) {
        if (!s.destination.queue.empty()) {
            if (s.destination.kind == 3) {
                ok = send_to_queue(s.destination.queue, s.title, "application/postscript",
                                   postscript_document(*o));
            } else {
                std::string bytes;
                if (o->raster_fd >= 0) {
                    // The descriptor stands at the end after writing, so it goes back to the start
                    // before reading.
                    lseek(o->raster_fd, 0, SEEK_SET);
                    char buffer[65536];
                    ssize_t got;
                    while ((got = read(o->raster_fd, buffer, sizeof buffer)) > 0)
                        bytes.append(buffer, size_t(got));
                }
                ok = !bytes.empty() && send_to_queue(s.destination.queue, s.title, "image/pwg-raster", bytes);
            }
        } else {
            ok = write_file_whole(s.file,
                                  s.destination.kind == 3 ? postscript_document(*o) : pdf_document(*o));
            if (ok && written) *written = s.file;
        }
    }
    // Reached whether or not the delivery worked, so the temporary raster file goes in both cases.
    if (o->raster_fd >= 0) close(o->raster_fd);
    if (!o->raster_file.empty()) std::remove(o->raster_file.c_str());
    return ok;
}

// The names keep the order of print_destinations, so a position here is also a destination index
// until the next refresh.
std::vector<std::string> print_destination_names() {
    std::vector<std::string> names;
    for (const print_destination& d : print_destinations())
        names.push_back(d.name);
    return names;
}
