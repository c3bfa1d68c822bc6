/*
 * Keeps the buffer's bytes in one private anonymous mapping, which grow() creates or enlarges and
 * the destructor unmaps.
 */
#include "ByteBuffer.h"

#include <sys/mman.h>

#include <algorithm>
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

void ByteBuffer::grow(std::size_t need) {
    std::size_t cap = std::max({need, cap_ * 2, kMinCapacity});
    // Rounded up to whole 4096-byte steps: a first need of 70000 gives 73728.
    cap = (cap + 4095) & ~std::size_t(4095);
    void* p = data_ ? ::mremap(data_, cap_, cap, MREMAP_MAYMOVE)
                    : ::mmap(nullptr, cap, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // data_ and cap_ are still untouched here, so the old contents survive a failed growth.
    if (p == MAP_FAILED) throw std::bad_alloc();
    // Only a hint: without huge pages the buffer works the same, only slower.
    if (cap >= kHugePage) (void)::madvise(p, cap, MADV_HUGEPAGE);
    data_ = static_cast<char*>(p);
    cap_ = cap;
}

}  // namespace platform
