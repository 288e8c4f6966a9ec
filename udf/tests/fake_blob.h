#pragma once

// A blob control record as the server hands it to the library, over segments
// in memory. It reads as the server does (a segment larger than the buffer
// comes in parts) and records what the library asks for and what it writes.

#include <ibase.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace vermotest {

class FakeBlob {
public:
    // An input blob holding these segments.
    explicit FakeBlob(std::vector<std::string> segments)
        : m_segments(std::move(segments))
    {
        m_record.blob_get_segment = &FakeBlob::getSegment;
        m_record.blob_put_segment = &FakeBlob::putSegment;
        m_record.blob_handle = this;
        m_record.blob_number_segments = static_cast<ISC_LONG>(m_segments.size());
        for (const std::string& s : m_segments) {
            m_record.blob_total_length += static_cast<ISC_LONG>(s.size());
            m_record.blob_max_segment = std::max(m_record.blob_max_segment, static_cast<ISC_LONG>(s.size()));
        }
    }

    // An empty blob, e.g. the output blob the server creates.
    FakeBlob()
        : FakeBlob(std::vector<std::string>{})
    {
    }

    // The blob of a SQL NULL: a record without a handle.
    static FakeBlob null()
    {
        FakeBlob b;
        b.m_nullHandle = true;
        return b;
    }

    FakeBlob(const FakeBlob& other) = delete;
    FakeBlob& operator=(const FakeBlob&) = delete;
    FakeBlob(FakeBlob&& other) noexcept
        : m_record(other.m_record)
        , m_segments(std::move(other.m_segments))
        , m_nullHandle(other.m_nullHandle)
    {
    }

    // The record to pass; valid while this object stays where it is.
    blobcallback* record()
    {
        m_record.blob_handle = m_nullHandle ? nullptr : this;
        return &m_record;
    }

    // What the library wrote, all segments joined, and the segments one by one.
    std::string written() const
    {
        std::string all;
        for (const std::string& s : writtenSegments)
            all += s;
        return all;
    }

    std::vector<std::string> writtenSegments;
    // The buffer sizes of every read.
    std::vector<unsigned> requests;

    // Text cut into segments of the given sizes, cycling through them.
    static std::vector<std::string> split(const std::string& text, const std::vector<std::size_t>& sizes)
    {
        std::vector<std::string> parts;
        std::size_t pos = 0;
        for (std::size_t i = 0; pos < text.size(); ++i) {
            const std::size_t n = std::max<std::size_t>(1, sizes[i % sizes.size()]);
            parts.push_back(text.substr(pos, n));
            pos += n;
        }
        return parts;
    }

private:
    static short getSegment(void* handle, ISC_UCHAR* buffer, ISC_USHORT size, ISC_USHORT* length)
    {
        auto* self = static_cast<FakeBlob*>(handle);
        self->requests.push_back(size);
        *length = 0;
        // A zero-sized read (a size that overflowed 16 bits) would never end.
        if (size == 0 || self->m_segment >= self->m_segments.size())
            return 0;
        const std::string& s = self->m_segments[self->m_segment];
        const std::size_t n = std::min<std::size_t>(size, s.size() - self->m_offset);
        if (n > 0)
            std::memcpy(buffer, s.data() + self->m_offset, n);
        *length = static_cast<ISC_USHORT>(n);
        self->m_offset += n;
        if (self->m_offset < s.size())
            return -1;  // a part of a segment longer than the buffer
        ++self->m_segment;
        self->m_offset = 0;
        return 1;
    }

    static void putSegment(void* handle, const ISC_UCHAR* buffer, ISC_USHORT length)
    {
        auto* self = static_cast<FakeBlob*>(handle);
        self->writtenSegments.emplace_back(reinterpret_cast<const char*>(buffer), length);
    }

    blobcallback m_record{};
    std::vector<std::string> m_segments;
    std::size_t m_segment = 0;
    std::size_t m_offset = 0;
    bool m_nullHandle = false;
};

}  // namespace vermotest
