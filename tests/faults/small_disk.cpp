/*
 * Mounts a size-limited tmpfs on a test folder and lets a test use it up, either its bytes through
 * one growing filler file or its file slots through empty files. The constructor never throws on a
 * failed mount; it records the reason in why_not_, so a test checks Mounted() before calling
 * FillUp or UseUpFiles, and the destructor unmounts only what was mounted.
 */
#include "tests/faults/small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace faults {

SmallDisk::SmallDisk(std::filesystem::path folder, std::size_t bytes, std::size_t files)
    : folder_(std::move(folder)) {
  std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  // nr_inodes caps the inode count; a files of 0 leaves tmpfs's own default.
  if (files != 0) options += ",nr_inodes=" + std::to_string(files);
  if (mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    why_not_ = "cannot mount a tmpfs on " + folder_.string() + ": " + std::strerror(errno) +
               " (needs root)";
    return;
  }
  mounted_ = true;
}

SmallDisk::~SmallDisk() {
  // MNT_DETACH detaches at once even while something still uses the mount, so the destructor does
  // not fail as busy.
  if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
}

void SmallDisk::FillUp() const {
  const std::string filler = (folder_ / "filler").string();
  const int descriptor = open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (descriptor < 0) throw std::runtime_error("cannot create " + filler);
  // Large pieces first, then single bytes, until the disk refuses even one.
  const std::vector<char> block(4096, 'f');
  // The 4096-byte writes fill most space quickly; after their ENOSPC, one-byte writes take the
  // last partly used block.
  for (const std::size_t piece : {block.size(), std::size_t{1}}) {
    for (;;) {
      const ssize_t count = write(descriptor, block.data(), piece);
      if (count > 0) continue;
      if (count < 0 && errno == EINTR) continue;
      // ENOSPC only ends the current piece size; a zero count or any other error closes the file
      // and throws.
      if (count < 0 && errno == ENOSPC) break;
      const int error = errno;
      close(descriptor);
      throw std::runtime_error("filling " + filler + ": " + std::strerror(error));
    }
  }
  close(descriptor);
}

void SmallDisk::UseUpFiles() const {
  for (int count = 0;; ++count) {
    const std::string name = (folder_ / ("empty-" + std::to_string(count))).string();
    // O_EXCL makes a name left from earlier fail with EEXIST and throw rather than be reused.
    const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor >= 0) {
      close(descriptor);
      continue;
    }
    // ENOSPC from open means no inode is left, which is the end this loop waits for.
    if (errno == ENOSPC) return;
    throw std::runtime_error("making " + name + ": " + std::strerror(errno));
  }
}

}  // namespace faults
