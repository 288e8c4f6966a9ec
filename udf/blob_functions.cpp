// The blob functions. Copies go segment by segment through one buffer; the
// functions that need the whole text read it in full first.

#include "blob_functions.h"

#include "wrap_text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vermo {
namespace {

constexpr std::size_t kMinCopyBuffer = 80;

std::size_t largestSegment(BlobReader* b) { return b != nullptr ? b->largestSegment() : 0; }

// One more byte than the largest segment of the inputs, at least 81, and never
// more than a read may ask for.
std::size_t copyBufferSize(BlobReader* a, BlobReader* b = nullptr)
{
    const std::size_t n = std::max({kMinCopyBuffer, largestSegment(a), largestSegment(b)});
    return std::min(n + 1, kMaxSegment);
}

std::size_t readSome(BlobReader& b, unsigned char* buffer, std::size_t size, bool& more)
{
    // Never trust a length beyond what was asked for.
    return std::min(b.read(buffer, size, more), size);
}

void copySegments(BlobReader& in, BlobWriter& out, std::vector<unsigned char>& buffer)
{
    bool more = true;
    while (more) {
        const std::size_t length = readSome(in, buffer.data(), buffer.size(), more);
        if (length > 0)
            out.write(buffer.data(), length);
    }
}

void writeText(BlobWriter& out, std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size(); pos += kMaxSegment)
        out.write(reinterpret_cast<const unsigned char*>(text.data() + pos), std::min(kMaxSegment, text.size() - pos));
}

// The whole text: as many bytes as the blob says it holds, up to the first zero.
std::string readText(BlobReader& b)
{
    const std::size_t total = b.totalLength();
    std::string text(total, '\0');
    std::size_t got = 0;
    bool more = true;
    while (got < total && more) {
        const std::size_t ask = std::min(kMaxSegment, total - got);
        got += readSome(b, reinterpret_cast<unsigned char*>(text.data() + got), ask, more);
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
    ByteStream(BlobReader& b, std::size_t bufferSize)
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
            m_length = readSome(m_blob, m_buffer.data(), m_buffer.size(), m_more);
            m_pos = 0;
        }
        return m_buffer[m_pos++];
    }

private:
    BlobReader& m_blob;
    std::vector<unsigned char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_length = 0;
    bool m_more = true;
};

int asciiUpper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

template <typename Equal>
bool compareBlobs(BlobReader* a, BlobReader* b, Equal equal)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    if (a->totalLength() != b->totalLength())
        return false;
    const std::size_t size = copyBufferSize(a, b);
    ByteStream sa(*a, size);
    ByteStream sb(*b, size);
    for (;;) {
        const int ca = sa.next();
        const int cb = sb.next();
        if (ca < 0 || cb < 0)
            return ca == cb;
        if (!equal(ca, cb))
            return false;
    }
}

}  // namespace

void blobCat(BlobReader* a, BlobReader* b, BlobWriter& out)
{
    std::vector<unsigned char> buffer(copyBufferSize(a, b));
    if (a != nullptr)
        copySegments(*a, out, buffer);
    if (b != nullptr)
        copySegments(*b, out, buffer);
}

void blobCatStr(BlobReader* a, std::optional<std::string_view> s, BlobWriter& out)
{
    if (a != nullptr) {
        std::vector<unsigned char> buffer(copyBufferSize(a));
        copySegments(*a, out, buffer);
    }
    if (s)
        writeText(out, *s);
}

void blobUpper(BlobReader* a, BlobWriter& out)
{
    if (a == nullptr)
        return;
    std::string text = readText(*a);
    // Only a-z: accented letters keep their case here, unlike UpperKvo.
    for (char& c : text)
        c = static_cast<char>(asciiUpper(static_cast<unsigned char>(c)));
    writeText(out, text);
}

bool blobComp(BlobReader* a, BlobReader* b)
{
    return compareBlobs(a, b, [](int x, int y) { return x == y; });
}

bool blobIComp(BlobReader* a, BlobReader* b)
{
    return compareBlobs(a, b, [](int x, int y) { return asciiUpper(x) == asciiUpper(y); });
}

void strBlob(std::string_view s, BlobWriter& out) { writeText(out, s); }

void blobWrap(BlobReader* a, std::int32_t width, BlobWriter& out)
{
    if (a == nullptr)
        return;
    writeText(out, wrapText(readText(*a), width));
}

}  // namespace vermo
