// Services a caller may hand in: when it does not, the holder makes the real one and keeps it.
#pragma once

#include <memory>
#include <utility>

namespace core {

template <typename Real, typename Service, typename... Args>
void ownUnlessGiven(Service*& given, std::unique_ptr<Service>& own, Args&&... args) {
    if (given) return;
    own = std::make_unique<Real>(std::forward<Args>(args)...);
    given = own.get();
}

}  // namespace core
