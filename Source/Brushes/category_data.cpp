/*
 * Writes and reads the small XML document that stores the name of a category's current variant. A
 * read feeds the file to an expat parser whose callbacks share one CategoryDataReadState: the
 * element handlers follow the nesting and pick out the name, the other two stop the parse. The
 * name reaches the caller only once the document has parsed and the name was found. Parse failures
 * and a missing name are logged in definition_errors and shown in an alert.
 */
#include "Brushes/category_data.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "AppShell/xml_file_feed.h"
#include "Base/text_bytes.h"
#include "Brushes/brush_definition.h"
#include "Controls/alert_runs.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"

namespace {

// element_depth is 0 outside the root, 1 inside it and 2 inside status-parameters. Any other
// element below the root sets skipped_depth to 1 and its descendants raise it further, so a
// status-parameters nested in an unknown element is not taken for the real one.
void start_element(void* data, const char* name, const char** attributes) {
    auto* s = static_cast<CategoryDataReadState*>(data);
    if (s->skipped_depth > 0) {
        ++s->skipped_depth;
        return;
    }
    if (s->element_depth == 0) {
        if (std::strcmp(name, "gessary-brush-category-data") == 0) s->element_depth = 1;
        return;
    }
    // Expat passes attributes as name and value pairs ended by a null. Only the first pair is
    // looked at, so current-variant has to come first.
    if (s->element_depth == 1 && std::strcmp(name, "status-parameters") == 0 && attributes && attributes[0]) {
        s->element_depth = 2;
        if (std::strcmp(attributes[0], "current-variant") == 0) {
            store_xml_attribute_text(attributes[1] ? attributes[1] : "", s->stored_variant_name,
                                     sizeof s->stored_variant_name);
            s->found = 1;
        }
        return;
    }
    s->skipped_depth = 1;
}

// Skipped levels are unwound before counted ones, the reverse of how they were entered.
void end_element(void* data, const char*) {
    auto* s = static_cast<CategoryDataReadState*>(data);
    if (s->skipped_depth > 0)
        --s->skipped_depth;
    else if (s->element_depth > 0)
        --s->element_depth;
}

// A document type declaration ends the read: no entity is declared, expanded or loaded.
void refuse_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    // XML_FALSE makes the stop final instead of a pause that could be resumed.
    XML_StopParser(static_cast<CategoryDataReadState*>(data)->parser, XML_FALSE);
}

void refuse_entity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                   const XML_Char*, const XML_Char*) {
    XML_StopParser(static_cast<CategoryDataReadState*>(data)->parser, XML_FALSE);
}

} // namespace

bool write_category_data(FILE* f, const uint8_t* name) {
    if (!f) return false;
    std::fputs(
        "<?xml version=\"1.0\"?>\n<!-- Gessary 9 Brush Category Data -->\n<gessary-brush-category-data>\n"
        "\t<status-parameters\n\t\tcurrent-variant=\"",
        f);
    // The name is length-prefixed: name[0] is the byte count and the text starts at name + 1. A
    // null name leaves the attribute empty, which still counts as found when read back.
    if (name) write_xml_attribute_text(f, name + 1, name[0]);
    std::fputs("\">\n\t</status-parameters>\n</gessary-brush-category-data>\n", f);
    return std::ferror(f) == 0;
}

void report_category_data_error(CategoryDataReadState* s, int16_t code) {
    DefinitionErrorLog& log = definition_errors;
    if (log.count == 0) log.first = code;
    // Only the first sixteen codes are stored, but count goes on: a seventeenth error makes it 17
    // and changes last alone.
    if (log.count < 16) log.codes[log.count] = code;
    ++log.count;
    log.last = code;

    char format[256];
    string_list_text(format, sizeof format, kCategoryDataErrorList, 1);
    char line[32] = "0";
    char column[32] = "0";
    int parser_code = 0;
    if (s && s->parser) {
        std::snprintf(line, sizeof line, "%ld", static_cast<long>(XML_GetCurrentLineNumber(s->parser)));
        std::snprintf(column, sizeof column, "%ld", static_cast<long>(XML_GetCurrentColumnNumber(s->parser)));
        parser_code = static_cast<int>(XML_GetErrorCode(s->parser));
    }
    Str255 name_p, line_p, column_p;
    set_pstring(name_p, s ? s->file_name : "");
    set_pstring(line_p, line);
    set_pstring(column_p, column);
    set_param_texts(name_p, line_p, column_p, nullptr);
    // Expanded before the next set_param_texts call, which replaces the name, line and column with
    // the finished line and the detail.
    const std::string first = expand_param_texts(format, std::strlen(format));
    char detail[256];
    // Code 0 stands for the parser's own error, looked up by expat's error number; other codes
    // index the category data list, whose entry 1 is the location format used above.
    if (code == 0)
        string_list_text(detail, sizeof detail, kParserErrorList, static_cast<int16_t>(parser_code));
    else
        string_list_text(detail, sizeof detail, kCategoryDataErrorList, code);
    Str255 first_p, detail_p;
    set_pstring(first_p, first.c_str());
    set_pstring(detail_p, detail);
    set_param_texts(first_p, detail_p, nullptr, nullptr);
    run_error_alert(kDefinitionErrorAlert);
}

bool read_category_data(TQXFile* file, uint8_t out_name[kCategoryVariantNameSize], const char* file_name) {
    if (!file) return false;
    // A file that was already open stays open on return; only one opened here is closed.
    const bool opened_here = !file->IsOpen();
    if (opened_here) {
        file->SetPermission(1);
        if (file->Open() != 0) return false;
    }
    CategoryDataReadState state;
    std::snprintf(state.file_name, sizeof state.file_name, "%s", file_name ? file_name : "");
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) {
        if (opened_here) file->Close();
        return false;
    }
    state.parser = parser;
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, start_element, end_element);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetStartDoctypeDeclHandler(parser, refuse_doctype);
    XML_SetEntityDeclHandler(parser, refuse_entity);

    // A negative length counts as 0, since the cast alone would turn -1 into an enormous size.
    const uint64_t size = static_cast<uint64_t>(std::max<int64_t>(0, file->GetLength()));
    // A stopped or failed parser fails every later chunk too: the first report is enough.
    const XmlFeedResult fed = feed_xml_file(parser, file, size);
    const bool parsed = fed == XmlFeedResult::parsed;
    if (fed == XmlFeedResult::read_failed || fed == XmlFeedResult::parse_failed)
        report_category_data_error(&state, 0);
    bool result = false;
    if (parsed) {
        if (state.found) {
            std::memcpy(out_name, state.stored_variant_name, kCategoryVariantNameSize);
            result = true;
        } else {
            // The document parsed but held no current-variant; out_name is left unchanged, as on
            // every false return.
            report_category_data_error(&state, 2);
        }
    }
    XML_ParserFree(parser);
    if (opened_here) file->Close();
    return result;
}
