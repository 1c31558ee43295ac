// The process's one shared directory listing.
//
// A listing is taken in whole when it starts and then handed out name by name. Files that
// appear or vanish while a caller walks it therefore do not disturb the walk, and the folder is
// not held open between calls.

#include <vector>

#include "platform/files/files.h"
#include "platform/files/listing_os.h"
#include "platform/files/user_store.h"

namespace platform {
namespace {

struct Listing {
  std::vector<Text> names;
  std::size_t next = 0;
};

Listing& SharedListing() {
  static Listing listing;
  return listing;
}

}  // namespace

Text Dir(const Text& pattern) {
  Listing& listing = SharedListing();
  listing = Listing{};
  listing.names = ListWithUserCopies(pattern, ListMatchingFiles);
  return Dir();
}

Text Dir() {
  Listing& listing = SharedListing();
  if (listing.next >= listing.names.size()) return Text();
  return listing.names[listing.next++];
}

}  // namespace platform
