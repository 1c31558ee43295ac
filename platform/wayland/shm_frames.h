// The frames the sign shows, drawn in turn in three slots of one shared-memory pool. Each frame
// gets a wl_buffer of its own that is destroyed as soon as the commit that shows it is sent, so
// the compositor has no release to send: with buffers kept until released, the release of each
// frame would wake an idle sign a second time each second, a moment after its tick. The
// protocol allows this. A slot is written again only after two later frames have been
// committed: the compositor, which takes commits in order, has then been handed a newer frame
// twice over, and has let go of the slot unless it lags two whole frames behind. With two slots
// the one written would be the frame the compositor had only just been told to replace, and one
// that had not yet taken the commit could show the sign half painted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/wayland/pixel_view.h"

struct wl_shm;
struct wl_shm_pool;
struct wl_surface;

namespace platform::wayland {

class ShmFrames {
 public:
  explicit ShmFrames(wl_shm* shm) : shm_(shm) {}
  ~ShmFrames();
  ShmFrames(const ShmFrames&) = delete;
  ShmFrames& operator=(const ShmFrames&) = delete;

  // Starts a frame of that size to draw in, in the slot that was shown longest ago. When the
  // last frame had the same size, the slot holds that frame's pixels except where the frames
  // shown since the slot was last drawn changed them: those areas are added to `areas`, which
  // the caller paints whole. Otherwise the slot is all `ground` and `Continues()` is false.
  // Throws platform::RuntimeError when the shared memory cannot be had.
  PixelView Begin(int width, int height, std::uint32_t ground, std::vector<PixelRect>& areas);
  // Whether the frame begun carries on the last one's pixels.
  bool Continues() const { return continues_; }
  // Attaches the frame begun to `surface`, marks `damage` (buffer pixels) and commits.
  void Show(wl_surface* surface, const std::vector<PixelRect>& damage);

 private:
  struct Slot {
    PixelView pixels;
    // Where it differs from the last frame shown: the damage of the frames shown since it was.
    std::vector<PixelRect> stale;
  };
  void Make(int width, int height, std::uint32_t ground);
  void Drop();
  static void AddStale(Slot& slot, const PixelRect& area);

  wl_shm* shm_;
  wl_shm_pool* pool_ = nullptr;
  void* memory_ = nullptr;
  std::size_t size_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::array<Slot, 3> slots_;
  int shown_ = 0;   // the slot last shown
  int begun_ = -1;  // the slot drawn in, until it is shown
  bool continues_ = false;
};

}  // namespace platform::wayland
