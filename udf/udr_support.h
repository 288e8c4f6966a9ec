#pragma once

// What the UDR entry points share: the status type of Firebird's C++ UDR
// helpers, text in and out of message fields, and blobs through the
// attachment the routine runs in.

#include "blob_functions.h"

// The engine turns an exception of this wrapper (and any other) into an SQL
// error; nothing unwinds further than its call of the routine.
#define FB_UDR_STATUS_TYPE ::Firebird::ThrowStatusWrapper
#include <firebird/UdrCppEngine.h>

#include <cstring>
#include <optional>
#include <string_view>

namespace vermo::udr {

using Status = ::Firebird::ThrowStatusWrapper;

// Firebird's id of the Windows-1250 character set: every text field is
// declared in it, so the engine converts whatever the caller passes.
inline constexpr unsigned kWin1250 = 51;

// Raises the engine's "string right truncation" error.
[[noreturn]] void failTruncation(Status* status);

// A text field's value read as a CSTRING would be: up to its first zero byte,
// so both entry layers see the same text.
template <unsigned N>
std::string_view textOf(const ::Firebird::FbVarChar<N>& field)
{
    const std::size_t length = std::min<std::size_t>(field.length, N);
    const void* zero = std::memchr(field.str, '\0', length);
    return {field.str, zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - field.str) : length};
}

template <unsigned N>
std::optional<std::string_view> textOf(const ::Firebird::FbVarChar<N>& field, ISC_SHORT null)
{
    return null ? std::nullopt : std::optional<std::string_view>(textOf(field));
}

// A result text, or NULL for none.
template <unsigned N>
void setText(Status* status, ::Firebird::FbVarChar<N>& field, ISC_SHORT& null, std::optional<std::string_view> text)
{
    null = text ? FB_FALSE : FB_TRUE;
    if (!text)
        return;
    if (text->size() > N)
        failTruncation(status);
    std::memcpy(field.str, text->data(), text->size());
    field.length = static_cast<ISC_USHORT>(text->size());
}

// The attachment and transaction of the call, held for its blobs.
class CallBlobs {
public:
    CallBlobs(Status* status, ::Firebird::IExternalContext* context);
    ~CallBlobs();
    CallBlobs(const CallBlobs&) = delete;
    CallBlobs& operator=(const CallBlobs&) = delete;

    ::Firebird::IMaster* master() const { return m_master; }
    ::Firebird::IAttachment* attachment() const { return m_attachment; }
    ::Firebird::ITransaction* transaction() const { return m_transaction; }
    Status* status() const { return m_status; }

private:
    Status* m_status;
    ::Firebird::IMaster* m_master;
    ::Firebird::IAttachment* m_attachment = nullptr;
    ::Firebird::ITransaction* m_transaction = nullptr;
};

// A blob argument opened for reading, or nothing for SQL NULL.
class BlobArg final : public BlobReader {
public:
    BlobArg(CallBlobs& call, const ISC_QUAD& id, ISC_SHORT null);
    ~BlobArg() override;
    BlobArg(const BlobArg&) = delete;
    BlobArg& operator=(const BlobArg&) = delete;

    // This reader, or null for an absent blob.
    BlobReader* get() { return m_blob != nullptr ? this : nullptr; }

    std::size_t totalLength() override;
    std::size_t largestSegment() override;
    std::size_t read(unsigned char* buffer, std::size_t size, bool& more) override;

private:
    void readInfo();

    CallBlobs& m_call;
    ::Firebird::IBlob* m_blob = nullptr;
    std::optional<std::size_t> m_total;
    std::size_t m_largest = 0;
};

// The blob a function returns: created empty, written in segments, and
// handed to the engine by finish().
class BlobResult final : public BlobWriter {
public:
    explicit BlobResult(CallBlobs& call);
    ~BlobResult() override;
    BlobResult(const BlobResult&) = delete;
    BlobResult& operator=(const BlobResult&) = delete;

    void write(const unsigned char* bytes, std::size_t length) override;
    void finish(ISC_QUAD& id, ISC_SHORT& null);

private:
    CallBlobs& m_call;
    ::Firebird::IBlob* m_blob = nullptr;
    ISC_QUAD m_id{};
};

}  // namespace vermo::udr
