#include "platform/win32/picture.h"

#include <gdiplus.h>
#include <objidl.h>
#include <shlwapi.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "platform/app/app.h"

namespace platform::win32 {
namespace {

// GDI+'s flat calls, looked up in the system's gdiplus.dll rather than imported: an imported
// DLL is looked for beside the program before the program's code runs, where a gdiplus.dll that
// someone left there would be loaded in its place.
struct GdiplusCalls {
  decltype(&Gdiplus::GdiplusStartup) GdiplusStartup = nullptr;
  decltype(&Gdiplus::GdiplusShutdown) GdiplusShutdown = nullptr;
  decltype(&Gdiplus::DllExports::GdipCreateBitmapFromScan0) GdipCreateBitmapFromScan0 = nullptr;
  decltype(&Gdiplus::DllExports::GdipCreateBitmapFromStream) GdipCreateBitmapFromStream = nullptr;
  decltype(&Gdiplus::DllExports::GdipCreateHBITMAPFromBitmap) GdipCreateHBITMAPFromBitmap = nullptr;
  decltype(&Gdiplus::DllExports::GdipCreateImageAttributes) GdipCreateImageAttributes = nullptr;
  decltype(&Gdiplus::DllExports::GdipDeleteGraphics) GdipDeleteGraphics = nullptr;
  decltype(&Gdiplus::DllExports::GdipDisposeImage) GdipDisposeImage = nullptr;
  decltype(&Gdiplus::DllExports::GdipDisposeImageAttributes) GdipDisposeImageAttributes = nullptr;
  decltype(&Gdiplus::DllExports::GdipDrawImageRectRectI) GdipDrawImageRectRectI = nullptr;
  decltype(&Gdiplus::DllExports::GdipGetImageGraphicsContext) GdipGetImageGraphicsContext = nullptr;
  decltype(&Gdiplus::DllExports::GdipGetImageHeight) GdipGetImageHeight = nullptr;
  decltype(&Gdiplus::DllExports::GdipGetImageWidth) GdipGetImageWidth = nullptr;
  decltype(&Gdiplus::DllExports::GdipSetImageAttributesWrapMode) GdipSetImageAttributesWrapMode =
      nullptr;
  decltype(&Gdiplus::DllExports::GdipSetInterpolationMode) GdipSetInterpolationMode = nullptr;
  decltype(&Gdiplus::DllExports::GdipSetPixelOffsetMode) GdipSetPixelOffsetMode = nullptr;
};

HMODULE GdiplusLibrary() {
  static const HMODULE library =
      LoadLibraryExW(L"gdiplus.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return library;
}

template <typename Call>
bool Find(Call& call, const char* name) {
  // The entry's true type is the one its header declares; GetProcAddress hides it.
  call = reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(GdiplusLibrary(), name)));
  return call != nullptr;
}

// The calls, or null where the system has no GDI+.
const GdiplusCalls* LoadedGdiplus() {
  static const GdiplusCalls* const loaded = [] {
    static GdiplusCalls calls;
    const bool found =
        GdiplusLibrary() != nullptr && Find(calls.GdiplusStartup, "GdiplusStartup") &&
        Find(calls.GdiplusShutdown, "GdiplusShutdown") &&
        Find(calls.GdipCreateBitmapFromScan0, "GdipCreateBitmapFromScan0") &&
        Find(calls.GdipCreateBitmapFromStream, "GdipCreateBitmapFromStream") &&
        Find(calls.GdipCreateHBITMAPFromBitmap, "GdipCreateHBITMAPFromBitmap") &&
        Find(calls.GdipCreateImageAttributes, "GdipCreateImageAttributes") &&
        Find(calls.GdipDeleteGraphics, "GdipDeleteGraphics") &&
        Find(calls.GdipDisposeImage, "GdipDisposeImage") &&
        Find(calls.GdipDisposeImageAttributes, "GdipDisposeImageAttributes") &&
        Find(calls.GdipDrawImageRectRectI, "GdipDrawImageRectRectI") &&
        Find(calls.GdipGetImageGraphicsContext, "GdipGetImageGraphicsContext") &&
        Find(calls.GdipGetImageHeight, "GdipGetImageHeight") &&
        Find(calls.GdipGetImageWidth, "GdipGetImageWidth") &&
        Find(calls.GdipSetImageAttributesWrapMode, "GdipSetImageAttributesWrapMode") &&
        Find(calls.GdipSetInterpolationMode, "GdipSetInterpolationMode") &&
        Find(calls.GdipSetPixelOffsetMode, "GdipSetPixelOffsetMode");
    return found ? &calls : nullptr;
  }();
  return loaded;
}

// GDI+ is needed only while the picture is decoded: the result is a plain GDI bitmap.
class GdiplusSession {
 public:
  explicit GdiplusSession(const GdiplusCalls& gdiplus) : gdiplus_(gdiplus) {
    Gdiplus::GdiplusStartupInput input;
    ok_ = gdiplus.GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
  }
  ~GdiplusSession() {
    if (ok_) gdiplus_.GdiplusShutdown(token_);
  }
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  bool Ok() const { return ok_; }

 private:
  const GdiplusCalls& gdiplus_;
  ULONG_PTR token_ = 0;
  bool ok_ = false;
};

[[noreturn]] void PictureError(const char* reason) {
  throw RuntimeError(std::string("The sign picture cannot be shown: ") + reason);
}

// The decoded picture drawn anew at `width` x `height` pixels with a bicubic filter. The edges
// are continued by mirroring, so that the filter does not blend them with transparent black.
Gdiplus::GpBitmap* Resized(const GdiplusCalls& gdiplus, Gdiplus::GpBitmap* source,
                           UINT source_width, UINT source_height, int width, int height) {
  Gdiplus::GpBitmap* resized = nullptr;
  if (gdiplus.GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr,
                                        &resized) != Gdiplus::Ok) {
    return nullptr;
  }
  Gdiplus::GpGraphics* graphics = nullptr;
  Gdiplus::GpImageAttributes* edges = nullptr;
  bool drawn = gdiplus.GdipGetImageGraphicsContext(resized, &graphics) == Gdiplus::Ok &&
               gdiplus.GdipCreateImageAttributes(&edges) == Gdiplus::Ok;
  if (drawn) {
    gdiplus.GdipSetImageAttributesWrapMode(edges, Gdiplus::WrapModeTileFlipXY, 0, FALSE);
    gdiplus.GdipSetInterpolationMode(graphics, Gdiplus::InterpolationModeHighQualityBicubic);
    gdiplus.GdipSetPixelOffsetMode(graphics, Gdiplus::PixelOffsetModeHalf);
    drawn = gdiplus.GdipDrawImageRectRectI(graphics, source, 0, 0, width, height, 0, 0,
                                           static_cast<INT>(source_width),
                                           static_cast<INT>(source_height), Gdiplus::UnitPixel,
                                           edges, nullptr, nullptr) == Gdiplus::Ok;
  }
  if (edges != nullptr) gdiplus.GdipDisposeImageAttributes(edges);
  if (graphics != nullptr) gdiplus.GdipDeleteGraphics(graphics);
  if (!drawn) {
    gdiplus.GdipDisposeImage(resized);
    return nullptr;
  }
  return resized;
}

}  // namespace

Picture::Picture(std::span<const std::uint8_t> gif, const view::FormPixels& drawing) {
  if (gif.empty()) return;
  if (gif.size() > UINT_MAX) PictureError("the picture data are too large");
  const GdiplusCalls* calls = LoadedGdiplus();
  if (calls == nullptr) PictureError("the system has no GDI+");
  const GdiplusCalls& gdiplus = *calls;
  const GdiplusSession session(gdiplus);
  if (!session.Ok()) PictureError("GDI+ did not start");
  // The stream copies the bytes; nothing is read from disk.
  IStream* stream = SHCreateMemStream(gif.data(), static_cast<UINT>(gif.size()));
  if (stream == nullptr) PictureError("out of memory");
  Gdiplus::GpBitmap* decoded = nullptr;
  const Gdiplus::Status status = gdiplus.GdipCreateBitmapFromStream(stream, &decoded);
  stream->Release();
  if (status != Gdiplus::Ok || decoded == nullptr) PictureError("GDI+ cannot decode it");
  UINT width = 0;
  UINT height = 0;
  gdiplus.GdipGetImageWidth(decoded, &width);
  gdiplus.GdipGetImageHeight(decoded, &height);
  // The picture's pixels are those of a 96 DPI screen; at another scale it is drawn anew at
  // the size it has there, once, so that painting only copies it.
  const view::PixelSize scaled =
      drawing.PictureSize(static_cast<int>(width), static_cast<int>(height));
  const int scaled_width = scaled.w;
  const int scaled_height = scaled.h;
  if (scaled_width != static_cast<int>(width) || scaled_height != static_cast<int>(height)) {
    Gdiplus::GpBitmap* resized =
        Resized(gdiplus, decoded, width, height, scaled_width, scaled_height);
    gdiplus.GdipDisposeImage(decoded);
    if (resized == nullptr) PictureError("GDI+ cannot scale it");
    decoded = resized;
    width = static_cast<UINT>(scaled_width);
    height = static_cast<UINT>(scaled_height);
  }
  // Pixels that the picture might leave transparent show the white ground.
  const Gdiplus::ARGB white = 0xFFFFFFFF;
  const Gdiplus::Status made = gdiplus.GdipCreateHBITMAPFromBitmap(decoded, &bitmap_, white);
  gdiplus.GdipDisposeImage(decoded);
  if (made != Gdiplus::Ok || bitmap_ == nullptr) {
    bitmap_ = nullptr;
    PictureError("GDI+ cannot make a bitmap of it");
  }
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
}

Picture::~Picture() {
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

Picture::Picture(Picture&& other) noexcept
    : bitmap_(std::exchange(other.bitmap_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

Picture& Picture::operator=(Picture&& other) noexcept {
  if (this != &other) {
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    bitmap_ = std::exchange(other.bitmap_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
  }
  return *this;
}

HICON IconFromIco(std::span<const std::uint8_t> ico, int size) {
  // An ICO file: a 6-byte header (reserved 0, type 1, count), then 16 bytes per image: width,
  // height (0 means 256), colours, reserved, planes, bit count, byte size and file offset.
  constexpr std::size_t kHeader = 6;
  constexpr std::size_t kEntry = 16;
  auto word = [&](std::size_t at) { return static_cast<unsigned>(ico[at] | ico[at + 1] << 8); };
  auto dword = [&](std::size_t at) {
    return static_cast<std::size_t>(word(at)) | static_cast<std::size_t>(word(at + 2)) << 16;
  };
  if (ico.size() < kHeader || word(0) != 0 || word(2) != 1) return nullptr;
  const std::size_t count = word(4);
  if (ico.size() < kHeader + count * kEntry) return nullptr;

  std::size_t best = count;
  int best_distance = INT_MAX;
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t entry = kHeader + n * kEntry;
    const int width = ico[entry] == 0 ? 256 : ico[entry];
    const std::size_t bytes = dword(entry + 8);
    const std::size_t offset = dword(entry + 12);
    if (offset > ico.size() || bytes > ico.size() - offset || bytes == 0) continue;
    const int distance = std::abs(width - size);
    if (distance < best_distance) {
      best = n;
      best_distance = distance;
    }
  }
  if (best == count) return nullptr;
  const std::size_t entry = kHeader + best * kEntry;
  // The system takes the image's bytes as a resource would hold them; it copies them.
  auto* image = const_cast<std::uint8_t*>(ico.data() + dword(entry + 12));
  return CreateIconFromResourceEx(image, static_cast<DWORD>(dword(entry + 8)), TRUE, 0x00030000,
                                  size, size, LR_DEFAULTCOLOR);
}

}  // namespace platform::win32
