#pragma once

// What may be trusted in a directory that other users can write. In a
// directory writable by its group or by everyone (/tmp, a group folder,
// sticky or not) a name can be planted by anyone who may write there: a
// link there is followed only where the kernel's own protection of sticky
// directories would follow it, whether that protection is switched on or
// not; a file there that someone else made in a sticky folder everyone
// writes is not written over; and a file with other names is written only
// where no one else can have linked it there.

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "files/posix.h"

namespace orvello {

// Whether users other than its owner may make names in a directory: it is
// writable by its group or by everyone.
bool othersMayWrite(const struct stat& directory);

// A link found in a directory may be followed by this process: outside a
// directory others may write always; inside one only when this user or
// the directory's owner made it.
bool mayFollowLink(const struct stat& directory, const struct stat& link);

// A file with more than one name found in a directory may be written
// through: outside a directory others may write always; inside one only
// when it is this user's own and the kernel lets no one link a file they
// may not write (fs.protected_hardlinks), so that no other name of it can
// be a file someone planted the link to.
bool mayWriteThroughLinks(const struct stat& directory, const struct stat& file);

// A file found in a directory may be written over: outside a sticky
// directory writable by everyone always; inside one only when this user or
// the directory's owner owns it; and, with more than one name, only as
// mayWriteThroughLinks allows. A sticky folder writable by its group alone
// is shared on purpose, and its members may write each other's files.
bool mayWriteOver(const struct stat& directory, const struct stat& file);

// A name relative to the current directory, followed through symbolic
// links (each hop by the rule above) to the entry it ends on: the
// directory that holds that entry and its name there. The entry itself
// need not exist; when it is a link that leads nowhere, the last link is
// given back as found.
struct ResolvedName {
  posix::Descriptor directory;
  struct stat directoryStatus {};
  std::string name;
  bool exists = false;
  struct stat status {};  // the entry's, when it exists
};

// Throws Failure: "Path/File access error" for a link that may not be
// followed, or too many links; the usual texts otherwise.
ResolvedName resolveName(std::string_view name);

// The user's name where the system knows it, else the number.
std::string userName(uid_t user);

// Who holds a lock on the file, as the kernel's lock table tells:
// "process 4242 (flock) of user nobody"; empty when the table does not say.
std::string lockHolder(const struct stat& file);

}  // namespace orvello
