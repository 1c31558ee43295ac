#include "platform/wayland/desktop.h"

#include "platform/app/app.h"
#include "platform/fonts/font_faces.h"
#include "platform/view/paint_log.h"
#include "platform/wayland/glyph_painter.h"
#include "platform/wayland/wayland_backend.h"
#include "platform/wayland/wayland_view.h"

namespace platform::wayland {

namespace {

int RunOnWayland(WaylandGlobals& globals, Form& form) {
  fonts::FontFaces faces;
  GlyphPainter painter(faces);
  view::PaintLog paint_log;
  WaylandBackend backend(globals, faces, painter);
  AppBackend* previous = SetAppBackend(&backend);
  int status = 0;
  {
    WaylandView view(globals, form, faces, painter, paint_log);
    backend.SetView(&view);
    // Form_Load shows the form itself, through Form::Show(); the surface appears once the
    // loop runs, at the place Form_Load left the form at.
    RunHandler(form.Caption(), [&form] { form.Form_Load(); });
    status = view.Run();
    backend.SetView(nullptr);
  }
  SetAppBackend(previous);
  return status;
}

}  // namespace

DesktopRun RunOnDesktop(Form& form) {
  DesktopRun run;
  const std::unique_ptr<WaylandGlobals> globals = WaylandGlobals::Connect(run.why_not);
  if (!globals) return run;
  run.started = true;
  run.status = RunOnWayland(*globals, form);
  return run;
}

}  // namespace platform::wayland
