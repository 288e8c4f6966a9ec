#pragma once

// Expected texts are written in UTF-8 and turned into the Windows-1250 bytes
// that the library works on by the system's converter, not by our own tables.

#include <string>
#include <string_view>

namespace vermotest {

// UTF-8 to Windows-1250; aborts on a character the code page lacks.
std::string w1250(std::string_view utf8);
// Windows-1250 to UTF-8, for readable failure messages.
std::string utf8(std::string_view win1250);

}  // namespace vermotest
