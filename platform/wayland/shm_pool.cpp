/*
 * Creates shared memory for the compositor to read pixels from: a close-on-exec memory file is
 * sized, mapped shared for writing and wrapped in a wl_shm pool, and any failure leaves the pool
 * null with the system's error text.
 */
#include "platform/wayland/shm_pool.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform::wayland {

MappedPool MapPool(wl_shm* shm, std::size_t size, const char* name) {
  MappedPool mapped;
  const int fd = memfd_create(name, MFD_CLOEXEC);
  void* memory = MAP_FAILED;
  if (fd >= 0 && ftruncate(fd, static_cast<off_t>(size)) == 0) {
    memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  if (memory == MAP_FAILED) {
    mapped.error = std::strerror(errno);
  } else {
    // The request carries its own copy of the descriptor.
    mapped.pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size));
    mapped.memory = memory;
    mapped.size = size;
  }
  // Closed on every path, since a mapping made with mmap stays usable after its descriptor is
  // closed.
  if (fd >= 0) close(fd);
  return mapped;
}

}  // namespace platform::wayland
