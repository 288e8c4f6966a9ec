// The blob functions. Blobs come and go through the server's blob control
// record; results are written into the output blob the server passes last, so
// nothing is allocated for the server. A blob is absent when its record or its
// handle is null (SQL NULL).

#include "vermo_udf.h"
#include "wrap_text.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The server's segment length is 16 bits wide.
constexpr std::size_t kMaxSegment = 65535;
constexpr std::size_t kMinCopyBuffer = 80;

bool present(const blobcallback* b)
{
    return b != nullptr && b->blob_handle != nullptr && b->blob_get_segment != nullptr;
}

bool writable(const blobcallback* b)
{
    return b != nullptr && b->blob_handle != nullptr && b->blob_put_segment != nullptr;
}

std::size_t largestSegment(const blobcallback* b)
{
    return present(b) && b->blob_max_segment > 0 ? static_cast<std::size_t>(b->blob_max_segment) : 0;
}

// One more byte than the largest segment of the inputs, at least 81, and never
// more than a read may ask for.
std::size_t copyBufferSize(const blobcallback* a, const blobcallback* b = nullptr)
{
    const std::size_t n = std::max({kMinCopyBuffer, largestSegment(a), largestSegment(b)});
    return std::min(n + 1, kMaxSegment);
}

// Reads the next segment, or the next part of one larger than the buffer.
// Returns the bytes read, 0 at the end.
std::size_t readSegment(blobcallback* b, unsigned char* buffer, std::size_t size, bool& more)
{
    ISC_USHORT length = 0;
    more = b->blob_get_segment(b->blob_handle, buffer, static_cast<ISC_USHORT>(size), &length) != 0;
    // Never trust a length beyond what was asked for.
    return more ? std::min<std::size_t>(length, size) : 0;
}

void copySegments(blobcallback* in, blobcallback* out, std::vector<unsigned char>& buffer)
{
    bool more = true;
    while (more) {
        const std::size_t length = readSegment(in, buffer.data(), buffer.size(), more);
        if (length > 0)
            out->blob_put_segment(out->blob_handle, buffer.data(), static_cast<ISC_USHORT>(length));
    }
}

void writeText(blobcallback* out, std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size(); pos += kMaxSegment) {
        const std::size_t length = std::min(kMaxSegment, text.size() - pos);
        out->blob_put_segment(out->blob_handle, reinterpret_cast<const ISC_UCHAR*>(text.data() + pos),
                              static_cast<ISC_USHORT>(length));
    }
}

// The whole text: as many bytes as the blob says it holds, up to the first zero.
std::string readText(blobcallback* b)
{
    const std::size_t total = b->blob_total_length > 0 ? static_cast<std::size_t>(b->blob_total_length) : 0;
    std::string text(total, '\0');
    std::size_t got = 0;
    bool more = true;
    while (got < total && more) {
        const std::size_t ask = std::min(kMaxSegment, total - got);
        got += readSegment(b, reinterpret_cast<unsigned char*>(text.data() + got), ask, more);
    }
    text.resize(got);
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return text;
}

// A blob read byte by byte, segment after segment.
class ByteStream {
public:
    ByteStream(blobcallback* b, std::size_t bufferSize)
        : m_blob(b)
        , m_buffer(bufferSize)
    {
    }

    // The next byte, or -1 at the end.
    int next()
    {
        while (m_pos == m_length) {
            if (!m_more)
                return -1;
            m_length = readSegment(m_blob, m_buffer.data(), m_buffer.size(), m_more);
            m_pos = 0;
        }
        return m_buffer[m_pos++];
    }

private:
    blobcallback* m_blob;
    std::vector<unsigned char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_length = 0;
    bool m_more = true;
};

int asciiUpper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

template <typename Equal>
ISC_LONG compareBlobs(blobcallback* a, blobcallback* b, Equal equal)
{
    const bool hasA = present(a);
    const bool hasB = present(b);
    if (!hasA || !hasB)
        return hasA == hasB ? 1 : 0;
    if (a->blob_total_length != b->blob_total_length)
        return 0;
    const std::size_t size = copyBufferSize(a, b);
    ByteStream sa(a, size);
    ByteStream sb(b, size);
    for (;;) {
        const int ca = sa.next();
        const int cb = sb.next();
        if (ca < 0 || cb < 0)
            return ca == cb ? 1 : 0;
        if (!equal(ca, cb))
            return 0;
    }
}

}  // namespace

extern "C" {

void BlobCat(BLOBCALLBACK a, BLOBCALLBACK b, BLOBCALLBACK out)
{
    if (!writable(out))
        return;
    try {
        std::vector<unsigned char> buffer(copyBufferSize(a, b));
        if (present(a))
            copySegments(a, out, buffer);
        if (present(b))
            copySegments(b, out, buffer);
    } catch (...) {
    }
}

void BlobCatStr(BLOBCALLBACK a, const char* s, BLOBCALLBACK out)
{
    if (!writable(out))
        return;
    try {
        if (present(a)) {
            std::vector<unsigned char> buffer(copyBufferSize(a));
            copySegments(a, out, buffer);
        }
        if (s != nullptr)
            writeText(out, s);
    } catch (...) {
    }
}

void BlobUpper(BLOBCALLBACK a, BLOBCALLBACK out)
{
    if (!present(a) || !writable(out))
        return;
    try {
        std::string text = readText(a);
        // Only a-z: accented letters keep their case here, unlike UpperKvo.
        for (char& c : text)
            c = static_cast<char>(asciiUpper(static_cast<unsigned char>(c)));
        writeText(out, text);
    } catch (...) {
    }
}

ISC_LONG BlobComp(BLOBCALLBACK a, BLOBCALLBACK b)
{
    try {
        return compareBlobs(a, b, [](int x, int y) { return x == y; });
    } catch (...) {
        return 0;
    }
}

ISC_LONG BlobIComp(BLOBCALLBACK a, BLOBCALLBACK b)
{
    try {
        return compareBlobs(a, b, [](int x, int y) { return asciiUpper(x) == asciiUpper(y); });
    } catch (...) {
        return 0;
    }
}

void StrBlob(const char* s, BLOBCALLBACK out)
{
    if (s == nullptr || !writable(out))
        return;
    writeText(out, s);
}

void BlobWrap(BLOBCALLBACK a, const ISC_LONG* width, BLOBCALLBACK out)
{
    if (!present(a) || width == nullptr || !writable(out))
        return;
    try {
        writeText(out, vermo::wrapText(readText(a), *width));
    } catch (...) {
    }
}

}  // extern "C"
