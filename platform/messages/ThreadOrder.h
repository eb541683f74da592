// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells the thread sanitizer about an ordering that Qt's own synchronisation
// gives (queued events, blocking queued calls) but that it cannot see, since
// Qt is not built with it. Does nothing in other builds.

#if defined(__SANITIZE_THREAD__)
#define LKV_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LKV_THREAD_SANITIZER 1
#endif
#endif

#ifdef LKV_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace lkv::detail {

// Everything this thread did so far happens before a later Acquire(tag).
inline void Release([[maybe_unused]] const void* tag) {
#ifdef LKV_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(tag));
#endif
}

inline void Acquire([[maybe_unused]] const void* tag) {
#ifdef LKV_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(tag));
#endif
}

}  // namespace lkv::detail
