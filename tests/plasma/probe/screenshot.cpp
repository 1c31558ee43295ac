/*
 * Takes a picture of a screen area from KWin's ScreenShot2 service and returns it as a binary PPM.
 * ScreenArea makes a pipe and hands its write end to CaptureArea along with the area and an empty
 * options dictionary. From the reply's a{sv}, UnsignedResults takes width, height, stride and
 * format. Those numbers size the read in ReadPixels and choose, through OrderOf, where red, green
 * and blue lie in each 4-byte pixel. Every path that throws after the pipe exists closes the read
 * end first.
 */
#include "tests/plasma/probe/screenshot.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <map>

namespace kwin_probe {
namespace {

constexpr const char* kService = "org.kde.KWin.ScreenShot2";

// CaptureArea takes an a{sv} options dictionary after the four numbers; an open and close with no
// entries gives an empty one.
void AppendEmptyOptions(DBusMessage* call) {
  DBusMessageIter args;
  DBusMessageIter dict;
  dbus_message_iter_init_append(call, &args);
  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &dict);
  dbus_message_iter_close_container(&args, &dict);
}

// The unsigned numbers of an a{sv} reply: width, height, stride, format.
std::map<std::string, std::uint32_t> UnsignedResults(DBusMessage* reply) {
  // Entries whose value is not a uint32 are skipped. A key that appears twice keeps its last
  // value.
  std::map<std::string, std::uint32_t> results;
  DBusMessageIter args;
  // 'a' is the D-Bus type code of an array; the reply must start with the dictionary.
  if (!dbus_message_iter_init(reply, &args) || dbus_message_iter_get_arg_type(&args) != 'a') {
    throw ProbeError("ScreenShot2 gave no results");
  }
  DBusMessageIter entries;
  dbus_message_iter_recurse(&args, &entries);
  while (dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY) {
    DBusMessageIter entry;
    DBusMessageIter value;
    const char* key = nullptr;
    dbus_message_iter_recurse(&entries, &entry);
    dbus_message_iter_get_basic(&entry, &key);
    dbus_message_iter_next(&entry);
    // Each value is a variant, so the iterator steps into it to see the real type.
    dbus_message_iter_recurse(&entry, &value);
    if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_UINT32) {
      dbus_uint32_t number = 0;
      dbus_message_iter_get_basic(&value, &number);
      results[key] = number;
    }
    dbus_message_iter_next(&entries);
  }
  return results;
}

// Reads `size` bytes from the pipe. KWin writes it only once it has painted a frame; one that
// never comes (a locked screen) must not hang the caller.
std::string ReadPixels(int fd, std::size_t size) {
  std::string bytes;
  char chunk[65536];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCallLimitMs);
  // Time left is recomputed on every pass, so kCallLimitMs bounds the whole read, not each chunk.
  while (bytes.size() < size) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{.fd = fd, .events = POLLIN, .revents = 0};
    // poll returns 0 when the time runs out with nothing to read.
    if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) == 0) {
      throw ProbeError("KWin sent " + std::to_string(bytes.size()) + " of " + std::to_string(size) +
                       " bytes of the screenshot");
    }
    // Reads at most 64 KiB a pass. An EINTR leaves bytes as they are and the loop tries again.
    const ssize_t count = read(fd, chunk, sizeof chunk);
    if (count > 0) {
      bytes.append(chunk, static_cast<std::size_t>(count));
    } else if (count == 0) {
      throw ProbeError("the screenshot's pipe ended after " + std::to_string(bytes.size()) +
                       " of " + std::to_string(size) + " bytes");
    } else if (errno != EINTR) {
      throw ProbeError("cannot read the screenshot's pipe");
    }
  }
  return bytes;
}

// Where red, green and blue lie in a pixel of one of QImage's 32-bit formats: words 0xAARRGGBB
// in the machine's (little-endian) order, or bytes R, G, B, A.
struct ChannelOrder {
  // Byte offsets within one 4-byte pixel. For example, ARGB32 bytes {0x10, 0x20, 0x30, 0xFF} give
  // red 0x30, green 0x20 and blue 0x10.
  int red, green, blue;
};
ChannelOrder OrderOf(std::uint32_t qimage_format) {
  switch (qimage_format) {
    case 4:  // Format_RGB32
    case 5:  // Format_ARGB32
    case 6:  // Format_ARGB32_Premultiplied
      return {2, 1, 0};
    case 16:  // Format_RGBX8888
    case 17:  // Format_RGBA8888
    case 18:  // Format_RGBA8888_Premultiplied
      return {0, 1, 2};
    default:
      throw ProbeError("ScreenShot2 sent pixels of an unknown format " +
                       std::to_string(qimage_format));
  }
}

}  // namespace

std::string ScreenArea(const SessionBus& bus, int x, int y, int width, int height) {
  int pipe_ends[2];
  // O_CLOEXEC keeps both ends out of any program this process may start.
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) throw ProbeError("cannot make a pipe");
  std::map<std::string, std::uint32_t> results;
  try {
    MessageRef call(dbus_message_new_method_call(kService, "/org/kde/KWin/ScreenShot2", kService,
                                                 "CaptureArea"));
    const dbus_int32_t left = x;
    const dbus_int32_t top = y;
    const dbus_uint32_t w = static_cast<dbus_uint32_t>(width);
    const dbus_uint32_t h = static_cast<dbus_uint32_t>(height);
    dbus_message_append_args(call.message, DBUS_TYPE_INT32, &left, DBUS_TYPE_INT32, &top,
                             DBUS_TYPE_UINT32, &w, DBUS_TYPE_UINT32, &h, DBUS_TYPE_INVALID);
    AppendEmptyOptions(call.message);
    // The message holds its own duplicate of the descriptor. Closing this copy leaves KWin's as
    // the only write end, so the pipe ends once KWin closes it.
    dbus_message_append_args(call.message, DBUS_TYPE_UNIX_FD, &pipe_ends[1], DBUS_TYPE_INVALID);
    close(pipe_ends[1]);
    MessageRef reply(bus.Call(call.message));
    results = UnsignedResults(reply.message);
  } catch (...) {
    close(pipe_ends[0]);
    throw;
  }
  // A key missing from the reply reads as 0 through operator[], which the check below rejects.
  const std::uint32_t image_width = results["width"];
  const std::uint32_t image_height = results["height"];
  const std::uint32_t stride = results["stride"];
  const ChannelOrder order = OrderOf(results["format"]);
  // Each row must hold at least 4 bytes a pixel. For example, a 100x50 area at stride 400 passes
  // and means 20000 bytes to read.
  if (image_width == 0 || image_height == 0 || stride < image_width * 4) {
    close(pipe_ends[0]);
    throw ProbeError("ScreenShot2 described " + std::to_string(image_width) + "x" +
                     std::to_string(image_height) + " pixels at stride " + std::to_string(stride));
  }
  std::string pixels;
  try {
    // Reads whole rows, stride bytes each, including any padding past width*4.
    pixels = ReadPixels(pipe_ends[0], static_cast<std::size_t>(stride) * image_height);
  } catch (...) {
    close(pipe_ends[0]);
    throw;
  }
  close(pipe_ends[0]);
  // P6 header: width, height and the maximum value 255, then 3 bytes a pixel follow.
  std::string ppm =
      "P6\n" + std::to_string(image_width) + " " + std::to_string(image_height) + "\n255\n";
  ppm.reserve(ppm.size() + static_cast<std::size_t>(image_width) * image_height * 3);
  for (std::uint32_t row = 0; row < image_height; ++row) {
    // Each row starts at row*stride, which skips the padding at the end of the row before it.
    const char* line = pixels.data() + static_cast<std::size_t>(row) * stride;
    for (std::uint32_t column = 0; column < image_width; ++column) {
      const char* pixel = line + static_cast<std::size_t>(column) * 4;
      ppm += pixel[order.red];
      ppm += pixel[order.green];
      ppm += pixel[order.blue];
    }
  }
  return ppm;
}

}  // namespace kwin_probe
