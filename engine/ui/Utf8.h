#pragma once

#include <string>
#include <string_view>

namespace qv {

// UTF-8 to code points and back. Bytes that are not valid UTF-8 become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t codepoint);

} // namespace qv
