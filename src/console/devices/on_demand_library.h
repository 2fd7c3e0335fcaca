#pragma once

#include <mutex>

namespace orvello {

// A shared library loaded when one of its functions is first wanted rather
// than when the program starts: SDL2 and the print service's library bring
// some seventy libraries with them, which would more than double the time
// to the first screen. The program links the forwarding functions in
// sdl_on_demand.cpp and cups_on_demand.cpp instead of the libraries.
class OnDemandLibrary {
 public:
  explicit OnDemandLibrary(const char* soname) : soname_(soname) {}

  // The library's function of that name; nothing when the library or the
  // function is not there, so that its users can go on without it.
  template <typename Function>
  Function* find(const char* name) {
    return reinterpret_cast<Function*>(address(name));
  }

 private:
  void* address(const char* name);

  const char* soname_;
  std::once_flag loaded_;
  void* handle_ = nullptr;
};

}  // namespace orvello
