/*
 * Stands in for the server's ib_util_malloc with plain malloc, which returns null for non-positive
 * sizes or while an AllocatorFailure lives on the calling thread.
 */
#include "fake_ib_util.h"

#include <ib_util.h>

namespace vermotest {
namespace {
thread_local bool t_failing = false;
}

AllocatorFailure::AllocatorFailure() { t_failing = true; }
AllocatorFailure::~AllocatorFailure() { t_failing = false; }

}  // namespace vermotest

extern "C" void* ib_util_malloc(long size)
{
    if (vermotest::t_failing || size <= 0)
        return nullptr;
    return std::malloc(static_cast<std::size_t>(size));
}
