#include "platform/wayland/shm_buffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/app/app.h"

namespace platform::wayland {

ShmBuffers::~ShmBuffers() { Drop(); }

void ShmBuffers::Drop() {
  for (Buffer& buffer : buffers_) {
    if (buffer.buffer != nullptr) wl_buffer_destroy(buffer.buffer);
    buffer = Buffer{};
  }
  if (memory_ != nullptr) munmap(memory_, size_);
  memory_ = nullptr;
  size_ = 0;
}

void ShmBuffers::Make(int width, int height) {
  Drop();
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  const std::size_t one = stride * static_cast<std::size_t>(height);
  size_ = one * buffers_.size();
  const int fd = memfd_create("orvanta-sign", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size_)) != 0) {
    const std::string reason = std::strerror(errno);
    if (fd >= 0) close(fd);
    size_ = 0;
    throw RuntimeError("Out of memory: no shared memory for the sign's picture (" + reason + ")");
  }
  memory_ = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory_ == MAP_FAILED) {
    memory_ = nullptr;
    size_ = 0;
    close(fd);
    throw RuntimeError("Out of memory: the sign's picture cannot be mapped");
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<std::int32_t>(size_));
  static const wl_buffer_listener listener{.release = Released};
  for (std::size_t n = 0; n < buffers_.size(); ++n) {
    Buffer& buffer = buffers_[n];
    buffer.buffer =
        wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(one * n), width, height,
                                  static_cast<std::int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
    wl_buffer_add_listener(buffer.buffer, &listener, &buffer);
    buffer.pixels =
        PixelView(reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(memory_) + one * n),
                  width, height);
    buffer.outdated = {buffer.pixels.Whole()};
  }
  // The pool and the file stay alive through the buffers made from them.
  wl_shm_pool_destroy(pool);
  close(fd);
  width_ = width;
  height_ = height;
}

ShmBuffers::Buffer* ShmBuffers::Free(int width, int height) {
  if (width != width_ || height != height_ || memory_ == nullptr) {
    // A buffer the compositor still holds stays valid after it is destroyed; the new ones are
    // free.
    Make(width, height);
  }
  for (Buffer& buffer : buffers_) {
    if (!buffer.held) return &buffer;
  }
  return nullptr;
}

void ShmBuffers::Changed(const PixelRect& area) {
  // A buffer that the compositor holds for long would gather the areas of every tick; past a
  // few, their union is as cheap to copy and keeps the list short.
  constexpr std::size_t kMostAreas = 16;
  for (Buffer& buffer : buffers_) {
    if (buffer.outdated.size() < kMostAreas) {
      buffer.outdated.push_back(area);
      continue;
    }
    PixelRect all = area;
    for (const PixelRect& other : buffer.outdated) all = view::Union(all, other);
    buffer.outdated = {all};
  }
}

void ShmBuffers::Released(void* data, wl_buffer*) { static_cast<Buffer*>(data)->held = false; }

}  // namespace platform::wayland
