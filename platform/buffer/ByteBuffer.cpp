// A growable byte buffer in its own mapping, with huge pages for big contents.
#include "ByteBuffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

namespace platform {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kMinCapacity = std::size_t(64) << 10;

}  // namespace

ByteBuffer::~ByteBuffer() {
    if (data_) ::munmap(data_, cap_);
}

namespace {

// A fresh mapping of cap bytes; a big one starts at a huge-page boundary, so
// that the kernel can back it with huge pages (an unaligned one gets none).
void* mapFresh(std::size_t cap) {
    const std::size_t slack = cap >= kHugePage ? kHugePage : 0;
    void* p = ::mmap(nullptr, cap + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED || !slack) return p;
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = (at + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    if (aligned > at) ::munmap(p, aligned - at);
    ::munmap(reinterpret_cast<void*>(aligned + cap), at + slack - aligned);
    return reinterpret_cast<void*>(aligned);
}

}  // namespace

void ByteBuffer::grow(std::size_t need) {
    std::size_t cap = std::max({need, cap_ * 2, kMinCapacity});
    const std::size_t unit = cap >= kHugePage ? kHugePage : 4096;
    cap = (cap + unit - 1) & ~(unit - 1);
    void* p = MAP_FAILED;
    if (data_) {
        // In place where the addresses behind are free and the start suits
        // huge pages; otherwise the pages move (not copied) to a fresh aligned place.
        const bool aligned = reinterpret_cast<std::uintptr_t>(data_) % kHugePage == 0;
        if (cap < kHugePage || aligned) p = ::mremap(data_, cap_, cap, 0);
        if (p == MAP_FAILED) {
            void* to = mapFresh(cap);
            if (to == MAP_FAILED) throw std::bad_alloc();
            p = ::mremap(data_, cap_, cap, MREMAP_MAYMOVE | MREMAP_FIXED, to);
            if (p == MAP_FAILED) {
                ::munmap(to, cap);
                throw std::bad_alloc();
            }
        }
    } else {
        p = mapFresh(cap);
    }
    if (p == MAP_FAILED) throw std::bad_alloc();
    // Only a hint: without huge pages the buffer works the same, only slower.
    if (cap >= kHugePage) (void)::madvise(p, cap, MADV_HUGEPAGE);
    data_ = static_cast<char*>(p);
    cap_ = cap;
}

}  // namespace platform
