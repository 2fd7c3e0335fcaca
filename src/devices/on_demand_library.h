#pragma once

#include <mutex>
#include <string>

namespace orvello {

// A shared library loaded when one of its functions is first wanted rather
// than when the program starts: the print service's library brings some
// forty libraries with it, which would more than double the time to the
// first screen, and a program without a tone to play needs no sound
// library. The program links the forwarding functions in
// alsa_on_demand.cpp and cups_on_demand.cpp instead of the libraries.
class OnDemandLibrary {
 public:
  // `need` begins the note on a missing library: "printing needs the print
  // service's library".
  OnDemandLibrary(const char* soname, const char* need) : soname_(soname), need_(need) {}

  // The library's function of that name; nothing when the library or the
  // function is not there, so that its users can go on without it.
  template <typename Function>
  Function* find(const char* name) {
    return reinterpret_cast<Function*>(address(name));
  }

  // Why the library was wanted and could not be loaded, as one line for
  // standard error: "printing needs the print service's library
  // libcups.so.2: cannot open shared object file: ..."; empty when it was
  // loaded or never wanted.
  std::string missingNote() const;

 private:
  void* address(const char* name);

  const char* soname_;
  const char* need_;
  std::once_flag loaded_;
  void* handle_ = nullptr;
  std::string error_;
};

// The libraries the devices load (cups_on_demand.cpp, alsa_on_demand.cpp).
// The screens can only show PRINTER NOT READY or keep silent without them,
// so main asks them why once the terminal is restored.
OnDemandLibrary& printServiceLibrary();
OnDemandLibrary& soundLibrary();

}  // namespace orvello
