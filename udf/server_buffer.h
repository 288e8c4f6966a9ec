#pragma once

// Results handed to the server: buffers from its own allocator, which it frees
// after use (FREE_IT). The library never keeps or frees them.

#include <ib_util.h>

#include <cstring>
#include <string_view>

namespace vermo {

// A buffer of size bytes from the server's allocator, or null when it has none.
inline char* serverAlloc(std::size_t size) noexcept
{
    return static_cast<char*>(ib_util_malloc(static_cast<long>(size)));
}

// A zero-terminated copy of text for the server, or null when it has no memory.
inline char* toServer(std::string_view text) noexcept
{
    char* buffer = serverAlloc(text.size() + 1);
    if (buffer == nullptr)
        return nullptr;
    if (!text.empty())
        std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return buffer;
}

}  // namespace vermo
