// Tells cheaply whether a time zone file may have changed: inotify watches on the folders of the
// file and of every link on the way to it, and on the file itself, all in one queue. A tick then
// costs one read of an empty queue instead of a stat, whose walk along the path and through
// /etc/localtime's link is most of what an idle clock does in the kernel each second.
#pragma once

#include <string>

namespace platform {

class ZoneFileWatch {
 public:
  ZoneFileWatch() = default;
  ~ZoneFileWatch();
  ZoneFileWatch(const ZoneFileWatch&) = delete;
  ZoneFileWatch& operator=(const ZoneFileWatch&) = delete;

  // Watches `file` from now on, in place of whatever was watched before. Returns false when it
  // cannot (no inotify to be had, or a folder that is missing), and Quiet then stays false.
  bool Watch(const std::string& file);
  // True when nothing happened to the file or in the folders watched since Watch or the last
  // call: the file and the links to it are as they were. Any event at all, even for another file in
  // one of the folders, makes it false once; the caller looks at the file itself and watches it
  // again.
  bool Quiet();
  // Watches nothing.
  void Stop();

 private:
  int queue_ = -1;
  bool armed_ = false;
};

}  // namespace platform
