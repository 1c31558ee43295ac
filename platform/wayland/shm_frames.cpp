#include "platform/wayland/shm_frames.h"

#include <sys/mman.h>
#include <wayland-client.h>

#include <string>

#include "platform/app/app.h"
#include "platform/wayland/shm_pool.h"

namespace platform::wayland {

ShmFrames::~ShmFrames() { Drop(); }

void ShmFrames::Drop() {
  if (pool_ != nullptr) wl_shm_pool_destroy(pool_);
  if (memory_ != nullptr) munmap(memory_, size_);
  pool_ = nullptr;
  memory_ = nullptr;
  size_ = 0;
  width_ = 0;
  height_ = 0;
  slots_ = {};
  begun_ = -1;
}

void ShmFrames::Make(int width, int height, std::uint32_t ground) {
  // The frame on the screen stays there: the compositor keeps its own hold on the old pool.
  Drop();
  const std::size_t one = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  const std::size_t size = one * slots_.size();
  const MappedPool mapped = MapPool(shm_, size, "orvanta-sign");
  if (mapped.pool == nullptr) {
    throw RuntimeError("Out of memory: no shared memory for the sign's picture (" + mapped.error +
                       ")");
  }
  pool_ = mapped.pool;
  memory_ = mapped.memory;
  size_ = size;
  width_ = width;
  height_ = height;
  for (std::size_t n = 0; n < slots_.size(); ++n) {
    Slot& slot = slots_[n];
    slot.pixels =
        PixelView(reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(memory_) + one * n),
                  width, height);
    slot.pixels.Fill(slot.pixels.Whole(), ground);
  }
  shown_ = static_cast<int>(slots_.size()) - 1;
}

void ShmFrames::AddStale(Slot& slot, const PixelRect& area) {
  // A slot left out of many frames would gather the damage of each; past a few areas, their
  // union is as cheap to copy and keeps the list short.
  constexpr std::size_t kMostAreas = 16;
  if (slot.stale.size() < kMostAreas) {
    slot.stale.push_back(area);
    return;
  }
  PixelRect all = area;
  for (const PixelRect& other : slot.stale) all = view::Union(all, other);
  slot.stale = {all};
}

PixelView ShmFrames::Begin(int width, int height, std::uint32_t ground,
                           std::vector<PixelRect>& areas) {
  continues_ = memory_ != nullptr && width == width_ && height == height_;
  if (!continues_) Make(width, height, ground);
  const int next = (shown_ + 1) % static_cast<int>(slots_.size());
  Slot& slot = slots_[static_cast<std::size_t>(next)];
  // A frame begun again before it was shown may have been drawn anywhere.
  if (begun_ == next) slot.stale = {slot.pixels.Whole()};
  // The stale areas are painted again rather than copied from the frame on the screen: a tick
  // changes nearly the same pixels as the one before, so painting them reads rows of the
  // picture that the tick reads anyway, where a copy would read as many rows of the other slot.
  // An idle sign's cost is mostly memory touched cold after a second asleep.
  for (const PixelRect& area : slot.stale) view::AddWithoutOverlap(areas, area);
  slot.stale.clear();
  begun_ = next;
  return slot.pixels;
}

void ShmFrames::Show(wl_surface* surface, const std::vector<PixelRect>& damage) {
  if (begun_ < 0) return;
  const int stride = width_ * 4;
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool_, begun_ * stride * height_, width_, height_,
                                                stride, WL_SHM_FORMAT_XRGB8888);
  wl_surface_attach(surface, buffer, 0, 0);
  for (const PixelRect& area : damage) {
    wl_surface_damage_buffer(surface, area.x, area.y, area.w, area.h);
  }
  wl_surface_commit(surface);
  wl_buffer_destroy(buffer);
  // The other slots now differ from the frame shown wherever it was painted.
  for (std::size_t n = 0; n < slots_.size(); ++n) {
    if (static_cast<int>(n) == begun_) continue;
    for (const PixelRect& area : damage) AddStale(slots_[n], area);
  }
  shown_ = begun_;
  begun_ = -1;
}

}  // namespace platform::wayland
