#pragma once
// The remote console's page, style sheet and file-list head, embedded in the binary. The
// page loads no script from outside; the server splices its WebSocket port between
// index_html and index_html2, and puts this start's token in place of TokenMark (the
// style sheet's address), so the page's first fetch already carries it.
#include <string>

namespace Vesk::VeskConsole {

struct HttpFiles {
    static const std::string console_css;
    static constexpr const char* TokenMark = "{{token}}";
    static const std::string index_html;
    static const std::string index_html2;
    static const std::string fileList_header;
};

}  // namespace Vesk::VeskConsole
