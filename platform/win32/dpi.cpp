/*
 * Gives the desktop's DPIs, with each per-monitor call looked up at run time. When a lookup fails,
 * the functions fall back step by step: monitor DPI, then system DPI, then the main screen's
 * device DPI, then USER_DEFAULT_SCREEN_DPI. Each lookup sits in a function-local static, so it is
 * made once, on the first call, and a missing entry stays null for the program's life.
 */
#include "platform/win32/dpi.h"

namespace platform::win32 {
namespace {

template <typename Call>
Call Find(HMODULE module, const char* name) {
  // A library that is not loaded reads as a missing call, so callers need only one null check.
  if (module == nullptr) return nullptr;
  // The entry's true type is the one its header declares; GetProcAddress hides it.
  return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

HMODULE User32() { return GetModuleHandleW(L"user32.dll"); }

int MainScreenDpi() {
  HDC screen = GetDC(nullptr);
  // A failed screen DC or a zero reading gives the default DPI, so no caller ever divides by zero.
  if (screen == nullptr) return USER_DEFAULT_SCREEN_DPI;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

int SystemDpi() {
  using DpiForSystem = UINT(WINAPI*)();
  static const auto dpi_for_system = Find<DpiForSystem>(User32(), "GetDpiForSystem");
  const UINT dpi = dpi_for_system != nullptr ? dpi_for_system() : 0;
  return dpi > 0 ? static_cast<int>(dpi) : MainScreenDpi();
}

int MonitorDpiAt(int x, int y) {
  // MONITOR_DPI_TYPE's MDT_EFFECTIVE_DPI; shcore's header is not needed for one call.
  constexpr int kEffectiveDpi = 0;
  using DpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  // shcore is loaded on the first call and kept for the program's life; it is never freed.
  static const auto dpi_for_monitor = Find<DpiForMonitor>(
      LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), "GetDpiForMonitor");
  // Nearest: a point off every monitor still gets a monitor's DPI.
  HMONITOR monitor = MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST);
  UINT dpi_x = 0;
  UINT dpi_y = 0;
  if (dpi_for_monitor != nullptr && monitor != nullptr &&
      SUCCEEDED(dpi_for_monitor(monitor, kEffectiveDpi, &dpi_x, &dpi_y)) && dpi_x > 0) {
    return static_cast<int>(dpi_x);
  }
  return SystemDpi();
}

int WindowDpi(HWND window) {
  using DpiForWindow = UINT(WINAPI*)(HWND);
  static const auto dpi_for_window = Find<DpiForWindow>(User32(), "GetDpiForWindow");
  const UINT dpi = dpi_for_window != nullptr ? dpi_for_window(window) : 0;
  return dpi > 0 ? static_cast<int>(dpi) : SystemDpi();
}

int MetricForDpi(int index, int dpi) {
  using MetricsForDpi = int(WINAPI*)(int, UINT);
  static const auto metrics_for_dpi = Find<MetricsForDpi>(User32(), "GetSystemMetricsForDpi");
  if (metrics_for_dpi != nullptr) return metrics_for_dpi(index, static_cast<UINT>(dpi));
  // Scales the metric from the main screen's DPI to `dpi` with rounding: 32 at 96 DPI becomes
  // MulDiv(32, 144, 96) = 48 at 144 DPI.
  return MulDiv(GetSystemMetrics(index), dpi, MainScreenDpi());
}

}  // namespace platform::win32
