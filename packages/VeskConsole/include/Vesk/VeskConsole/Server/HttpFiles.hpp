#pragma once
// The remote console's page, style sheet and file-list head, embedded in the binary. The
// page loads no script from outside; the server splices its WebSocket port between
// index_html and index_html2.
#include <string>

namespace Vesk::VeskConsole {

struct HttpFiles {
    static const std::string console_css;
    static const std::string index_html;
    static const std::string index_html2;
    static const std::string fileList_header;
};

}  // namespace Vesk::VeskConsole
