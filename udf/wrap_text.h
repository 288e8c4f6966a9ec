#pragma once

#include <string>
#include <string_view>

namespace vermo {

// BlobWrap's line wrapping: breaks after a space, hyphen or tab once a line
// passes `width` columns, with CR LF; keeps a line break already in the text,
// never breaks inside 'quotes' or "quotes", leaves a longer word whole.
std::string wrapText(std::string_view text, long long width);

}  // namespace vermo
