// A set of keywords the lexers look words up in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace highlight {

// A fixed set of words looked up by byte range, with or without regard to
// ASCII letter case; open addressing so that a miss costs one hash and a probe.
class KeywordSet {
public:
    KeywordSet() = default;
    KeywordSet(const std::vector<std::string_view>& words, bool caseSensitive);

    bool contains(const char* p, std::size_t n) const;
    bool contains(std::string_view w) const { return contains(w.data(), w.size()); }
    bool empty() const { return count_ == 0; }

private:
    static std::uint32_t hash(const char* p, std::size_t n, bool fold);
    void build(const std::vector<std::string_view>& words);

    std::vector<std::string> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
    std::size_t minLen_ = ~std::size_t(0);
    std::size_t maxLen_ = 0;
    bool caseSensitive_ = true;
};

}  // namespace highlight
