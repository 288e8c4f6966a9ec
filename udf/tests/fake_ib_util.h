#pragma once

// The direct tests and the fuzzer link the entry points with this allocator in
// place of the server's: plain malloc, which a test can make fail on its thread.

#include <cstdlib>
#include <memory>
#include <string>

namespace vermotest {

// While one lives, ib_util_malloc returns null on this thread.
class AllocatorFailure {
public:
    AllocatorFailure();
    ~AllocatorFailure();
    AllocatorFailure(const AllocatorFailure&) = delete;
    AllocatorFailure& operator=(const AllocatorFailure&) = delete;
};

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

// A CSTRING result, freed as the server would after use.
using ServerText = std::unique_ptr<char, FreeDeleter>;

// The text of a result; "<null>" for SQL NULL.
inline std::string textOf(const ServerText& t) { return t ? std::string(t.get()) : std::string("<null>"); }

}  // namespace vermotest
