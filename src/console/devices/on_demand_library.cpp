#include "console/devices/on_demand_library.h"

#include <dlfcn.h>

namespace orvello {

void* OnDemandLibrary::address(const char* name) {
  std::call_once(loaded_, [this] { handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL); });
  return handle_ ? dlsym(handle_, name) : nullptr;
}

}  // namespace orvello
