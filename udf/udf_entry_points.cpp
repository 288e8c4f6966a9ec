// The legacy external-function entry points: C linkage, arguments by
// reference, CSTRING results from the server's allocator, blobs through the
// blob control record. Each only adapts the server's calling contract to the
// shared implementation, and catches whatever could escape (only allocation
// failure can): nothing may unwind into the server.

#include "blob_functions.h"
#include "number_functions.h"
#include "server_buffer.h"
#include "string_functions.h"
#include "vermo_udf.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

using MapFunction = void (*)(std::string_view, char*);

// Allocates the input length plus one from the server's allocator, lets map write exactly that
// many bytes, then adds the terminator: "abc" takes 4 bytes. A null text or a failed allocation
// gives null, which the server reads as SQL NULL.
char* mapped(const char* text, MapFunction map) noexcept
{
    if (text == nullptr)
        return nullptr;
    const std::string_view in(text);
    char* result = vermo::serverAlloc(in.size() + 1);
    if (result == nullptr)
        return nullptr;
    map(in, result);
    result[in.size()] = '\0';
    return result;
}

// An empty optional becomes a null CSTRING. Otherwise the text is copied into server memory, which
// may also give null.
char* toServer(const std::optional<std::string>& text) noexcept
{
    return text ? vermo::toServer(*text) : nullptr;
}

// A blob argument as the shared functions read it.
class CallbackReader final : public vermo::BlobReader {
public:
    explicit CallbackReader(blobcallback* b)
        : m_blob(b)
    {
    }

    // Negative lengths from the control record clamp to 0, so callers never see a huge size_t.
    std::size_t totalLength() override { return m_blob->blob_total_length > 0 ? m_blob->blob_total_length : 0; }
    std::size_t largestSegment() override { return m_blob->blob_max_segment > 0 ? m_blob->blob_max_segment : 0; }

    // Fetches one segment per call, with size passed as the callback's 16-bit length. When the
    // callback returns 0, more becomes false and the length reported is 0, which ends the caller's
    // loop.
    std::size_t read(unsigned char* buffer, std::size_t size, bool& more) override
    {
        ISC_USHORT length = 0;
        more = m_blob->blob_get_segment(m_blob->blob_handle, buffer, static_cast<ISC_USHORT>(size), &length) != 0;
        return more ? length : 0;
    }

private:
    blobcallback* m_blob;
};

// A blob argument: its reader, or null when absent (SQL NULL).
class BlobArg {
public:
    explicit BlobArg(blobcallback* b)
    {
        // The reader is made only when the record has both a handle and a read callback. Otherwise
        // get() returns null, and the shared functions take that as a NULL blob.
        if (b != nullptr && b->blob_handle != nullptr && b->blob_get_segment != nullptr)
            m_reader.emplace(b);
    }
    vermo::BlobReader* get() { return m_reader ? &*m_reader : nullptr; }

private:
    std::optional<CallbackReader> m_reader;
};

class CallbackWriter final : public vermo::BlobWriter {
public:
    explicit CallbackWriter(blobcallback* b)
        : m_blob(b)
    {
    }

    // False for an output record the server left without a blob.
    static bool usable(const blobcallback* b)
    {
        return b != nullptr && b->blob_handle != nullptr && b->blob_put_segment != nullptr;
    }

    void write(const unsigned char* bytes, std::size_t length) override
    {
        // Each call puts exactly one segment, with length passed as the callback's 16-bit size.
        m_blob->blob_put_segment(m_blob->blob_handle, bytes, static_cast<ISC_USHORT>(length));
    }

private:
    blobcallback* m_blob;
};

// Runs a blob function that writes into out, when out can take it.
template <typename Function>
void intoBlob(blobcallback* out, Function function) noexcept
{
    // Nothing is written when out cannot take a blob. If function throws partway, the segments
    // already put stay in the output blob.
    if (!CallbackWriter::usable(out))
        return;
    try {
        CallbackWriter writer(out);
        function(writer);
    } catch (...) {
    }
}

}  // namespace

extern "C" {

ISC_LONG Modulo(const ISC_LONG* dividend, const ISC_LONG* divisor)
{
    // A missing argument gives 0 rather than NULL, since the result is returned by value.
    if (dividend == nullptr || divisor == nullptr)
        return 0;
    return vermo::modulo(*dividend, *divisor);
}

char* UpperKvo(const char* text) { return mapped(text, vermo::upperKvo); }
char* LowerKvo(const char* text) { return mapped(text, vermo::lowerKvo); }
char* UpperKvo2(const char* text) { return mapped(text, vermo::upperKvo2); }

// A NULL counts as empty.
ISC_LONG IsEmptyString(const char* text) { return text == nullptr || vermo::isEmptyString(text) ? 1 : 0; }

// Gives null when the server allocator fails.
char* Version() { return vermo::toServer(vermo::version()); }

char* Num2Text(const double* value, const ISC_LONG* decimals)
{
    if (value == nullptr)
        return nullptr;
    try {
        // A null decimals pointer counts as 0 decimals.
        return toServer(vermo::num2Text(*value, decimals != nullptr ? *decimals : 0));
    } catch (...) {
        return nullptr;
    }
}

char* NumInWords(const double* value, const ISC_LONG* /*ignored*/, const char* language)
{
    try {
        // A missing value goes on as nullopt. A missing language goes on as empty text, which
        // matches no language.
        return toServer(vermo::numInWords(value != nullptr ? std::optional<double>(*value) : std::nullopt,
                                          language != nullptr ? language : ""));
    } catch (...) {
        return nullptr;
    }
}

void BlobCat(BLOBCALLBACK a, BLOBCALLBACK b, BLOBCALLBACK out)
{
    intoBlob(out, [&](vermo::BlobWriter& w) {
        // The readers are built inside the lambda, so they are never made when the output record
        // is unusable.
        BlobArg ra(a), rb(b);
        vermo::blobCat(ra.get(), rb.get(), w);
    });
}

void BlobCatStr(BLOBCALLBACK a, const char* s, BLOBCALLBACK out)
{
    intoBlob(out, [&](vermo::BlobWriter& w) {
        BlobArg ra(a);
        vermo::blobCatStr(ra.get(), s != nullptr ? std::optional<std::string_view>(s) : std::nullopt, w);
    });
}

void BlobUpper(BLOBCALLBACK a, BLOBCALLBACK out)
{
    intoBlob(out, [&](vermo::BlobWriter& w) {
        BlobArg ra(a);
        vermo::blobUpper(ra.get(), w);
    });
}

ISC_LONG BlobComp(BLOBCALLBACK a, BLOBCALLBACK b)
{
    try {
        BlobArg ra(a), rb(b);
        return vermo::blobComp(ra.get(), rb.get()) ? 1 : 0;
    } catch (...) {
        // A failure reads as 0, the same answer as two blobs that differ.
        return 0;
    }
}

ISC_LONG BlobIComp(BLOBCALLBACK a, BLOBCALLBACK b)
{
    try {
        BlobArg ra(a), rb(b);
        return vermo::blobIComp(ra.get(), rb.get()) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

void StrBlob(const char* s, BLOBCALLBACK out)
{
    // A null text leaves the output blob untouched.
    if (s == nullptr)
        return;
    intoBlob(out, [&](vermo::BlobWriter& w) { vermo::strBlob(s, w); });
}

void BlobWrap(BLOBCALLBACK a, const ISC_LONG* width, BLOBCALLBACK out)
{
    // A null width leaves the output blob untouched.
    if (width == nullptr)
        return;
    intoBlob(out, [&](vermo::BlobWriter& w) {
        BlobArg ra(a);
        vermo::blobWrap(ra.get(), *width, w);
    });
}

}  // extern "C"
