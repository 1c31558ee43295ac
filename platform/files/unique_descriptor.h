// A POSIX file descriptor that closes itself.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <memory>

namespace platform {

struct DescriptorCloser {
  // What the unique_ptr holds: a descriptor, with -1 for none.
  struct pointer {
    int descriptor = -1;
    pointer() = default;
    pointer(std::nullptr_t) {}  // NOLINT: the empty state that unique_ptr asks for
    explicit pointer(int value) : descriptor(value) {}
    explicit operator bool() const { return descriptor >= 0; }
    friend bool operator==(pointer, pointer) = default;
  };
  void operator()(pointer file) const { close(file.descriptor); }
};

using UniqueDescriptor = std::unique_ptr<int, DescriptorCloser>;

inline UniqueDescriptor AdoptDescriptor(int descriptor) {
  return UniqueDescriptor(DescriptorCloser::pointer(descriptor));
}

}  // namespace platform
