// The services of the message loop on a Wayland desktop.
#pragma once

#include "platform/app/app.h"
#include "platform/wayland/glyph_painter.h"
#include "platform/wayland/wayland_globals.h"
#include "platform/wayland/wayland_view.h"

namespace platform::wayland {

class WaylandBackend final : public AppBackend {
 public:
  WaylandBackend(WaylandGlobals& globals, fonts::FontFaces& faces, GlyphPainter& painter)
      : globals_(globals), faces_(faces), painter_(painter) {}

  // view_ stays null until this is called, and DoEvents does nothing until then; the caller keeps
  // the view alive while it is set.
  void SetView(WaylandView* view) { view_ = view; }

  void DoEvents() override;
  [[noreturn]] void End(int status) override;
  int MsgBox(const Text& prompt, int style, const Text& title) override;
  std::vector<ScreenArea> Screens() override;

 private:
  // The backend only refers to the globals, faces and painter; their owner must keep them alive
  // longer than the backend.
  WaylandGlobals& globals_;
  fonts::FontFaces& faces_;
  GlyphPainter& painter_;
  WaylandView* view_ = nullptr;
};

}  // namespace platform::wayland
