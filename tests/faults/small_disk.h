// A small tmpfs mounted on a folder for one test, to see what a full disk does. Mounting needs
// root (CAP_SYS_ADMIN); without it the disk is not mounted and WhyNot() says why, so the test
// can skip with that reason.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace faults {

class SmallDisk {
 public:
  // `files`, where not 0, limits how many files and folders the disk holds, its root included.
  SmallDisk(std::filesystem::path folder, std::size_t bytes, std::size_t files = 0);
  // Detaches the disk even while a program still runs from it; its files go with it.
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& WhyNot() const { return why_not_; }

  // Writes a filler file until not one more byte fits.
  void FillUp() const;
  // Makes empty files until not one more fits: the disk then takes no new file, with room to
  // spare for the bytes of those it holds.
  void UseUpFiles() const;

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string why_not_;
};

}  // namespace faults
