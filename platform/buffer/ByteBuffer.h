// A byte buffer for big texts: grows without copying, starts on a huge-page boundary.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

namespace platform {

// A growable byte buffer for whole files and exports. It lives in its own
// memory mapping with transparent huge pages, since touching fresh 4 KB pages
// one fault at a time costs more than the work on a big file, and it grows by
// remapping, which moves pages instead of copying them.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ByteBuffer(ByteBuffer&& other) noexcept { swap(other); }
    ByteBuffer& operator=(ByteBuffer&& other) noexcept {
        ByteBuffer gone(std::move(*this));
        swap(other);
        return *this;
    }
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    ~ByteBuffer();

    const char* data() const { return data_ ? data_ : ""; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view view() const { return std::string_view(data(), size_); }

    void clear() { size_ = 0; }
    void reserve(std::size_t capacity) {
        if (capacity > cap_) grow(capacity);
    }
    void append(const char* p, std::size_t n) {
        if (n > cap_ - size_) grow(size_ + n);
        std::memcpy(data_ + size_, p, n);
        size_ += n;
    }
    void append(std::string_view s) { append(s.data(), s.size()); }
    void push_back(char c) {
        if (size_ == cap_) grow(size_ + 1);
        data_[size_++] = c;
    }
    // Room for n more bytes to be filled in place (by a read); commit what was filled.
    char* room(std::size_t n) {
        reserve(size_ + n);
        return data_ + size_;
    }
    void commit(std::size_t n) { size_ += n; }

private:
    void grow(std::size_t need);
    void swap(ByteBuffer& o) noexcept {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(cap_, o.cap_);
    }

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t cap_ = 0;
};

}  // namespace platform
