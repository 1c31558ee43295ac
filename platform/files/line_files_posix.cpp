// The POSIX side of numbered line files: whole-file reads and unbuffered writes through file
// descriptors.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files/line_files_os.h"
#include "platform/files/os_error.h"

namespace platform {
namespace {

class DescriptorCloser {
 public:
  explicit DescriptorCloser(int descriptor) : descriptor_(descriptor) {}
  DescriptorCloser(const DescriptorCloser&) = delete;
  DescriptorCloser& operator=(const DescriptorCloser&) = delete;
  ~DescriptorCloser() { close(descriptor_); }

 private:
  int descriptor_;
};

// Opens without waiting: a named pipe would otherwise block the open until another program
// comes to its other end, freezing the sign on the screen. Once open, the descriptor blocks
// again as usual.
int OpenWithoutWaiting(const std::string& os_path, int flags, std::string_view detail) {
  const int descriptor = open(os_path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    struct stat status {};
    if (errno == ENXIO && stat(os_path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode)) {
      ThrowFileError("Cannot open", os_path, detail,
                     "it is a named pipe that no program is reading from");
    }
    ThrowFileError("Cannot open", os_path, detail, errno);
  }
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}

std::string ReadWholeFile(const std::string& os_path) {
  const int descriptor = OpenWithoutWaiting(os_path, O_RDONLY, " for reading");
  DescriptorCloser closer(descriptor);
  struct stat status {};
  if (fstat(descriptor, &status) != 0)
    ThrowFileError("Cannot open", os_path, " for reading", errno);
  // Linux lets a folder be opened for reading; only read() would then fail.
  if (S_ISDIR(status.st_mode)) ThrowFileError("Cannot open", os_path, " for reading", EISDIR);

  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      ThrowFileError("Cannot read", os_path, "", errno);
    }
    if (count == 0) break;
    content.append(buffer, static_cast<std::size_t>(count));
  }
  return content;
}

void WriteAll(int descriptor, const std::string& os_path, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(descriptor, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      ThrowFileError("Cannot write", os_path, "", errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

}  // namespace

namespace line_files {

std::string ReadWholeFile(const Text& /*path*/, const std::string& os_path) {
  return platform::ReadWholeFile(os_path);
}

OutputHandle CreateForWriting(const Text& /*path*/, const std::string& os_path,
                              std::string_view detail) {
  return OpenWithoutWaiting(os_path, O_WRONLY | O_CREAT | O_TRUNC, detail);
}

void WriteAll(OutputHandle file, const std::string& os_path, std::string_view bytes) {
  platform::WriteAll(static_cast<int>(file), os_path, bytes);
}

void CloseOutput(OutputHandle file, const std::string& os_path) {
  // Some file systems (NFS among them) report a failed write only here. Linux frees the
  // descriptor even when close fails, so the file number is free either way.
  if (close(static_cast<int>(file)) != 0 && errno != EINTR) {
    ThrowFileError("Cannot close", os_path, "", errno);
  }
}

}  // namespace line_files
}  // namespace platform
