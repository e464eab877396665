#pragma once
// A vector whose resize leaves new elements of a plain type unset instead of zeroing
// them: for buffers that are filled whole right after, on several threads, so that the
// pages are touched first by the threads that fill them and not by one that zeroes them.

#include <memory>
#include <vector>

namespace kelv::rt::index {

template <typename T>
struct UnfilledAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnfilledAllocator<U>;
  };
  UnfilledAllocator() = default;
  template <typename U>
  UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

template <typename T>
using UnfilledVector = std::vector<T, UnfilledAllocator<T>>;

}  // namespace kelv::rt::index
