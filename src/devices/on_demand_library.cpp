/*
 * The first lookup loads the library and keeps its handle, or the loader's error for the note.
 */
#include "devices/on_demand_library.h"

#include <dlfcn.h>

namespace orvello {

void* OnDemandLibrary::address(const char* name) {
  // A failed load also counts as done and is not tried again.
  std::call_once(loaded_, [this] {
    handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    if (handle_) return;
    const char* error = dlerror();
    error_ = error ? error : "not loaded";
    // glibc begins with the name the note gives already.
    const std::string prefix = std::string(soname_) + ": ";
    if (error_.starts_with(prefix)) error_.erase(0, prefix.size());
  });
  return handle_ ? dlsym(handle_, name) : nullptr;
}

std::string OnDemandLibrary::missingNote() const {
  // A function missing from a loaded library sets no error here.
  if (error_.empty()) return {};
  return std::string(need_) + " " + soname_ + ": " + error_;
}

}  // namespace orvello
