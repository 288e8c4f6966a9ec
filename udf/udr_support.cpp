/*
 * Gives the UDR entry points blobs through the current call's attachment and transaction, which
 * CallBlobs fetches once. BlobArg opens argument blobs and BlobResult creates result blobs through
 * them, and both raise errors through the call's throwing status. Their destructors use a separate
 * non-throwing status, so clean-up while unwinding cannot throw again.
 */
#include "udr_support.h"

#include <stdexcept>

namespace vermo::udr {
namespace {

// A status for clean-up in destructors, which must not throw.
class QuietStatus {
public:
    explicit QuietStatus(::Firebird::IMaster* master)
        : m_status(master->getStatus())
        , m_wrapper(m_status)
    {
    }
    ~QuietStatus() { m_status->dispose(); }
    ::Firebird::CheckStatusWrapper* get() { return &m_wrapper; }

private:
    ::Firebird::IStatus* m_status;
    ::Firebird::CheckStatusWrapper m_wrapper;
};

// A little-endian number of an info reply.
std::size_t infoNumber(const unsigned char* p, std::size_t length)
{
    // Bytes fold from last to first, so {0x10, 0x02} with length 2 gives 0x0210.
    std::size_t n = 0;
    for (std::size_t i = length; i > 0; --i)
        n = (n << 8) | p[i - 1];
    return n;
}

}  // namespace

void failTruncation(Status* status)
{
    const intptr_t errors[] = {isc_arg_gds, isc_arith_except, isc_arg_gds, isc_string_truncation, isc_arg_end};
    status->setErrors(errors);
    Status::checkException(status);
    throw std::logic_error("string truncation");  // not reached: the status holds an error
}

CallBlobs::CallBlobs(Status* status, ::Firebird::IExternalContext* context)
    : m_status(status)
    , m_master(context->getMaster())
{
    m_attachment = context->getAttachment(status);
    // A throw here skips the destructor of this half-built object, so the attachment is released
    // before rethrowing.
    try {
        m_transaction = context->getTransaction(status);
    } catch (...) {
        m_attachment->release();
        throw;
    }
}

CallBlobs::~CallBlobs()
{
    m_transaction->release();
    m_attachment->release();
}

BlobArg::BlobArg(CallBlobs& call, const ISC_QUAD& id, ISC_SHORT null)
    : m_call(call)
{
    if (!null) {
        // openBlob takes a non-const id pointer, so a local copy leaves the caller's id untouched.
        ISC_QUAD copy = id;
        m_blob = call.attachment()->openBlob(call.status(), call.transaction(), &copy, 0, nullptr);
    }
}

BlobArg::~BlobArg()
{
    if (m_blob == nullptr)
        return;
    QuietStatus status(m_call.master());
    m_blob->close(status.get());
    // In Firebird's API a successful close also releases the interface, so release is needed only
    // after a failed close.
    if (status.get()->getState() & ::Firebird::IStatus::STATE_ERRORS)
        m_blob->release();
}

void BlobArg::readInfo()
{
    const unsigned char items[] = {isc_info_blob_total_length, isc_info_blob_max_segment};
    unsigned char reply[64] = {};
    m_blob->getInfo(m_call.status(), sizeof items, items, sizeof reply, reply);
    std::size_t total = 0;
    // Each reply entry is an item byte, a two-byte little-endian length and the value. Parsing
    // stops at isc_info_end, when fewer than three bytes remain, or at a value that would run past
    // the buffer.
    for (std::size_t p = 0; p + 3 <= sizeof reply && reply[p] != isc_info_end;) {
        const unsigned char item = reply[p];
        const std::size_t length = infoNumber(reply + p + 1, 2);
        p += 3;
        if (p + length > sizeof reply)
            break;
        if (item == isc_info_blob_total_length)
            total = infoNumber(reply + p, length);
        else if (item == isc_info_blob_max_segment)
            m_largest = infoNumber(reply + p, length);
        p += length;
    }
    // This is set even when the reply lacked the item, which marks the info as read, so after one
    // successful read neither getter queries again.
    m_total = total;
}

std::size_t BlobArg::totalLength()
{
    if (!m_total)
        readInfo();
    return *m_total;
}

std::size_t BlobArg::largestSegment()
{
    if (!m_total)
        readInfo();
    return m_largest;
}

std::size_t BlobArg::read(unsigned char* buffer, std::size_t size, bool& more)
{
    unsigned length = 0;
    const int result = m_blob->getSegment(m_call.status(), static_cast<unsigned>(size), buffer, &length);
    // RESULT_SEGMENT means only part of a segment fit and the rest comes on the next call; any
    // other result ends reading and yields 0.
    more = result == ::Firebird::IStatus::RESULT_OK || result == ::Firebird::IStatus::RESULT_SEGMENT;
    return more ? length : 0;
}

BlobResult::BlobResult(CallBlobs& call)
    : m_call(call)
{
    m_blob = call.attachment()->createBlob(call.status(), call.transaction(), &m_id, 0, nullptr);
}

BlobResult::~BlobResult()
{
    if (m_blob == nullptr)
        return;
    QuietStatus status(m_call.master());
    // This is reached only when finish() was not, or when its close threw before clearing m_blob,
    // so the unfinished blob is discarded.
    m_blob->cancel(status.get());
    if (status.get()->getState() & ::Firebird::IStatus::STATE_ERRORS)
        m_blob->release();
}

void BlobResult::write(const unsigned char* bytes, std::size_t length)
{
    m_blob->putSegment(m_call.status(), static_cast<unsigned>(length), bytes);
}

void BlobResult::finish(ISC_QUAD& id, ISC_SHORT& null)
{
    m_blob->close(m_call.status());
    m_blob = nullptr;
    id = m_id;
    null = FB_FALSE;
}

}  // namespace vermo::udr
