#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/files/file_owner.h"

namespace platform {
namespace {

// As many links as Linux follows in one path before it gives up with ELOOP.
constexpr int kMostLinks = 40;

std::string ReadLink(const std::string& os_path, std::size_t size_hint) {
  std::string target(size_hint + 1, '\0');
  for (;;) {
    const ssize_t length = readlink(os_path.c_str(), target.data(), target.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < target.size()) {
      target.resize(static_cast<std::size_t>(length));
      return target;
    }
    target.resize(target.size() * 2);  // the link changed since lstat: try with more room
  }
}

// A relative link target counts from the folder that holds the link.
std::string Resolve(const std::string& link_path, const std::string& target) {
  if (target.empty() || target[0] == '/') return target;
  const std::size_t cut = link_path.rfind('/');
  if (cut == std::string::npos) return target;
  return link_path.substr(0, cut + 1) + target;
}

}  // namespace

OwnedPath FindOwner(const std::string& os_path) {
  const uid_t user = geteuid();
  std::string current = os_path;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat status {};
    if (lstat(current.c_str(), &status) != 0) return {FileOwner::kNone, current};
    if (S_ISLNK(status.st_mode)) {
      if (status.st_uid != user) {
        return {FileOwner::kOther, current, "it is a symbolic link that another user owns"};
      }
      const std::string target = ReadLink(current, static_cast<std::size_t>(status.st_size));
      if (target.empty()) return {FileOwner::kNone, current};
      current = Resolve(current, target);
      continue;
    }
    // Device nodes belong to the system, whoever the node's owner is; only the user's own link
    // or path leads to one.
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
      return {FileOwner::kNotRegular, current};
    }
    if (status.st_uid != user) {
      return {FileOwner::kOther, current,
              S_ISREG(status.st_mode) ? "it is another user's file"
                                      : "it is another user's, and not a file"};
    }
    if (!S_ISREG(status.st_mode)) return {FileOwner::kNotRegular, current};
    if (status.st_nlink > 1) {
      return {FileOwner::kOther, current,
              "it is a file with other names (hard links), which another user may have made"};
    }
    return {FileOwner::kUser, current};
  }
  // A loop of links: the OS names it when the file is opened.
  return {FileOwner::kNotRegular, os_path};
}

}  // namespace platform
