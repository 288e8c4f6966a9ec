#pragma once

// The blob functions: one implementation behind both entry layers, over a
// blob reader and writer that each layer supplies (the legacy blob control
// record, or the UDR's blob interface). A null reader is an absent blob (SQL
// NULL). No Firebird types here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vermo {

// The server's segment length is 16 bits wide.
inline constexpr std::size_t kMaxSegment = 65535;

class BlobReader {
public:
    virtual ~BlobReader() = default;
    virtual std::size_t totalLength() = 0;
    virtual std::size_t largestSegment() = 0;
    // Reads at most size bytes (size <= kMaxSegment) of the next segment, or
    // the next part of one larger than that. more turns false at the end.
    virtual std::size_t read(unsigned char* buffer, std::size_t size, bool& more) = 0;
};

class BlobWriter {
public:
    virtual ~BlobWriter() = default;
    // One segment of at most kMaxSegment bytes.
    virtual void write(const unsigned char* bytes, std::size_t length) = 0;
};

void blobCat(BlobReader* a, BlobReader* b, BlobWriter& out);
// A missing s (SQL NULL) adds nothing.
void blobCatStr(BlobReader* a, std::optional<std::string_view> s, BlobWriter& out);
void blobUpper(BlobReader* a, BlobWriter& out);
bool blobComp(BlobReader* a, BlobReader* b);
bool blobIComp(BlobReader* a, BlobReader* b);
void strBlob(std::string_view s, BlobWriter& out);
void blobWrap(BlobReader* a, std::int32_t width, BlobWriter& out);

}  // namespace vermo
