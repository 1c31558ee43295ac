// Two buffers in shared memory that the compositor shows in turn: one is drawn while the other
// may still be on the screen. Each remembers which areas changed since it was last drawn, so
// that bringing it up to date copies only those.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/wayland/pixel_view.h"

struct wl_shm;
struct wl_buffer;

namespace platform::wayland {

class ShmBuffers {
 public:
  struct Buffer {
    wl_buffer* buffer = nullptr;
    PixelView pixels;
    bool held = false;                // the compositor reads it until it releases it
    std::vector<PixelRect> outdated;  // areas that changed since it was last brought up to date
  };

  explicit ShmBuffers(wl_shm* shm) : shm_(shm) {}
  ~ShmBuffers();
  ShmBuffers(const ShmBuffers&) = delete;
  ShmBuffers& operator=(const ShmBuffers&) = delete;

  // A buffer of that size that the compositor does not hold, or null when both are held. A new
  // size makes new buffers, outdated everywhere. Throws platform::RuntimeError when the shared
  // memory cannot be had.
  Buffer* Free(int width, int height);
  // Every buffer is out of date in `area`.
  void Changed(const PixelRect& area);

 private:
  void Make(int width, int height);
  void Drop();
  static void Released(void* data, wl_buffer* buffer);

  wl_shm* shm_;
  int width_ = 0;
  int height_ = 0;
  void* memory_ = nullptr;
  std::size_t size_ = 0;
  std::array<Buffer, 2> buffers_;
};

}  // namespace platform::wayland
