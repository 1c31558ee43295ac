// Shared memory that the compositor reads pixels from: a new memory file, mapped for writing,
// with a wl_shm pool over it. The sign's frames and the pointer's arrow both draw into one.
#pragma once

#include <cstddef>
#include <string>

struct wl_shm;
struct wl_shm_pool;

namespace platform::wayland {

struct MappedPool {
  wl_shm_pool* pool = nullptr;  // null when the system gave no memory; `error` says why
  void* memory = nullptr;
  std::size_t size = 0;
  std::string error;
};

// A pool of `size` bytes, named `name` for the system's tools. The caller destroys the pool and
// unmaps the memory.
MappedPool MapPool(wl_shm* shm, std::size_t size, const char* name);

}  // namespace platform::wayland
