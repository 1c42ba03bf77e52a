// Text from a scene made safe to stand inside markup, and bytes made text.
#ifndef HOST_VIEW_TEXT_ESCAPES_H
#define HOST_VIEW_TEXT_ESCAPES_H

#include <string>
#include <string_view>

namespace host::view {

// "&", "<", ">", '"' and "'" as character references: the text reads as
// itself in HTML and XML content and attribute values, and in Graphviz's
// HTML-like labels.
std::string escapeMarkup(std::string_view text);

// Standard base64 with padding, for data: URLs.
std::string base64(std::string_view bytes);

}  // namespace host::view

#endif
