// Records the call stack of every C++ exception at the moment it is thrown,
// so the report can say where an error came from and not only where it was
// caught. The program's own __cxa_throw records and hands on to the runtime's.
#include "shell/exception_report.h"

#include <atomic>
#include <dlfcn.h>
#include <execinfo.h>

namespace {

std::atomic<bool> g_tracing{false};

struct RawTrace {
    void* frames[64];
    int count = 0;
    qint64 msecs = 0;
};

thread_local RawTrace t_lastThrow;

} // namespace

namespace shell {

void setThrowTracing(bool on)
{
    g_tracing = on;
}

ThrowTrace lastThrowTrace()
{
    ThrowTrace trace;
    const RawTrace& raw = t_lastThrow;
    // Frame 0 is __cxa_throw itself.
    for (int i = 1; i < raw.count; ++i)
        trace.frames.push_back(raw.frames[i]);
    if (raw.count > 0)
        trace.time = QDateTime::fromMSecsSinceEpoch(raw.msecs);
    return trace;
}

} // namespace shell

#ifndef VOVEZADUVA_NO_THROW_HOOK
extern "C" {

// The type argument is a std::type_info*; the compiler's own declaration says void*.
using CxaThrow = void (*)(void*, void*, void (*)(void*));

[[noreturn]] void __cxa_throw(void* object, void* type, void (*destructor)(void*))
{
    static const CxaThrow next = reinterpret_cast<CxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (g_tracing.load(std::memory_order_relaxed)) {
        RawTrace& raw = t_lastThrow;
        raw.count = backtrace(raw.frames, 64);
        raw.msecs = QDateTime::currentMSecsSinceEpoch();
    }
    next(object, type, destructor);
    __builtin_unreachable();
}

} // extern "C"
#endif
