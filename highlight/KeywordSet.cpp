// Keyword lookup in open-addressing tables, with and without letter case.
#include "KeywordSet.h"

namespace highlight {

namespace {
inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
}  // namespace

KeywordSet::KeywordSet(const std::vector<std::string_view>& words, bool caseSensitive) : caseSensitive_(caseSensitive) {
    // build probes with contains, which reads caseSensitive_, so the flag has to be set before
    // this call.
    build(words);
}

std::uint32_t KeywordSet::hash(const char* p, std::size_t n, bool fold) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ std::uint8_t(fold ? lower(p[i]) : p[i])) * 16777619u;
    return h;
}

void KeywordSet::build(const std::vector<std::string_view>& words) {
    // The size stays a power of two so that mask_ can wrap an index, and at three slots or more
    // per word a probe always meets a free one. 20 words need 60, which gives 64 slots and mask
    // 63.
    std::size_t size = 16;
    while (size < words.size() * 3) size <<= 1;
    slots_.assign(size, std::string());
    mask_ = size - 1;
    for (std::string_view w : words) {
        // An empty string marks a free slot, so an empty word can't be stored.
        if (w.empty() || contains(w)) continue;
        std::string key(w);
        if (!caseSensitive_)
            for (char& c : key) c = lower(c);
        // The key is already lowered, so hashing without fold gives the value contains gets with
        // it.
        std::size_t i = hash(key.data(), key.size(), false) & mask_;
        while (!slots_[i].empty()) i = (i + 1) & mask_;
        slots_[i] = std::move(key);
        ++count_;
        minLen_ = std::min(minLen_, w.size());
        maxLen_ = std::max(maxLen_, w.size());
    }
}

bool KeywordSet::contains(const char* p, std::size_t n) const {
    // In an empty set minLen_ is the largest size, so this returns before slots_ is read.
    if (n < minLen_ || n > maxLen_) return false;
    const bool fold = !caseSensitive_;
    for (std::size_t i = hash(p, n, fold) & mask_;; i = (i + 1) & mask_) {
        const std::string& s = slots_[i];
        if (s.empty()) return false;
        if (s.size() != n) continue;
        std::size_t k = 0;
        if (fold) {
            while (k < n && s[k] == lower(p[k])) ++k;
        } else {
            while (k < n && s[k] == p[k]) ++k;
        }
        if (k == n) return true;
    }
}

}  // namespace highlight
