#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "console/printer.h"

// The print service's own types, kept out of everything that includes this.
typedef struct _http_s http_t;
typedef struct cups_dest_s cups_dest_t;
typedef struct _cups_dinfo_s cups_dinfo_t;

namespace orvello {

// Prints on the print service's default destination, which its own
// conventions choose (the LPDEST and PRINTER variables, lpoptions, the
// server's default). The first write after endJob starts a new job.
//
// Jobs are sent raw: the print service passes them on untouched, so the CR
// LF line ends and form feeds reach the printer as written, as they reached
// a line printer on its port. Sent as text, a filter would set the text out
// on pages of its own.
//
// Every call to the print service gives up after the call limit (the
// program's is kCallLimit), so that a service that never answers costs a few
// seconds and the printer prompt, not the library's own minute-long waits.
class CupsPrinter : public Printer {
 public:
  static constexpr std::chrono::milliseconds kCallLimit{5000};

  explicit CupsPrinter(std::chrono::milliseconds callLimit = kCallLimit) : callLimit_(callLimit) {}
  // Finishes a job still open, so that what was written gets printed.
  ~CupsPrinter() override;
  CupsPrinter(const CupsPrinter&) = delete;
  CupsPrinter& operator=(const CupsPrinter&) = delete;

  // Throws Failure when there is no print service, no default destination,
  // the job is refused or the bytes cannot be sent; the job is then
  // cancelled, and the next write starts a new one that begins with what
  // was written since the last endJob.
  void write(std::string_view bytes) override;
  void endJob() override;

 private:
  void startJob();
  bool send(std::string_view bytes);
  // Throws Failure with the text given, or the print service's reason.
  [[noreturn]] void fail(const char* text);
  void abandonJob();
  void release();
  // A connection to the scheduler whose every wait ends with the call's
  // time; nullptr when it cannot be reached within the limit.
  http_t* connect();
  // Starts the time of the next call.
  void startCall();

  // When the call under way must end, and whether one ended for it, read
  // by the library's timeout callback.
  struct Deadline {
    std::chrono::steady_clock::time_point until;
    bool passed = false;
  };
  Deadline deadline_;
  std::chrono::milliseconds callLimit_;

  cups_dest_t* destination_ = nullptr;
  http_t* connection_ = nullptr;
  cups_dinfo_t* info_ = nullptr;
  int jobId_ = 0;
  std::string document_;  // this job's bytes so far
};

}  // namespace orvello
