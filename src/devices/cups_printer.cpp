#include "devices/cups_printer.h"

#include <cups/cups.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "files/failure.h"

namespace orvello {
namespace {

// How often the library asks whether to go on waiting, at most.
constexpr std::chrono::milliseconds kWaitSlice{250};
constexpr std::size_t kLongestText = 60;
constexpr const char* kNotReady = "Printer not ready";

// The print service's reason, where it gave one a user can read. Trouble
// reaching it comes with the system's error text, which says little here.
std::string lastError() {
  const ipp_status_t status = cupsLastError();
  const char* text = cupsLastErrorString();
  if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL || !text ||
      !*text) {
    return kNotReady;
  }
  std::string reason(text);
  if (reason.ends_with('.')) reason.pop_back();
  if (reason.size() > kLongestText) reason.resize(kLongestText);
  return reason;
}

bool refused(ipp_status_t status) { return status > IPP_STATUS_OK_EVENTS_COMPLETE; }

}  // namespace

// Every request goes over a connection of the printer's own to the
// scheduler the client library uses (cupsConnectDest would go to the host
// in the queue's address, which need not be that scheduler), so that each
// of its waits can be bounded.
http_t* CupsPrinter::connect() {
  startCall();
  const int limitMs = static_cast<int>(callLimit_.count());
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, limitMs, nullptr);
  if (!http) return nullptr;
  const std::chrono::duration<double> slice = std::min(callLimit_, kWaitSlice);
  httpSetTimeout(
      http, slice.count(),
      [](http_t*, void* data) {
        auto& deadline = *static_cast<Deadline*>(data);
        if (std::chrono::steady_clock::now() < deadline.until) return 1;
        deadline.passed = true;
        return 0;
      },
      &deadline_);
  return http;
}

void CupsPrinter::startCall() { deadline_.until = std::chrono::steady_clock::now() + callLimit_; }

CupsPrinter::~CupsPrinter() { endJob(); }

void CupsPrinter::write(std::string_view bytes) {
  if (jobId_ != 0 && send(bytes)) {
    document_.append(bytes);
    return;
  }
  // No job yet, or the job has failed (the scheduler also drops a job left
  // idle for long, as while a run waits for a key): a new job begins with
  // everything the run has printed so far, so the listing comes out whole.
  abandonJob();
  startJob();
  if (!send(document_) || !send(bytes)) fail(kNotReady);
  document_.append(bytes);
}

void CupsPrinter::endJob() {
  document_.clear();
  if (jobId_ == 0) return;
  startCall();
  if (refused(cupsFinishDestDocument(connection_, destination_, info_))) {
    abandonJob();
    return;
  }
  release();
}

// Writing nothing would end the document, so nothing is not written.
bool CupsPrinter::send(std::string_view bytes) {
  if (bytes.empty()) return true;
  startCall();
  return cupsWriteRequestData(connection_, bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE;
}

void CupsPrinter::startJob() {
  deadline_.passed = false;
  connection_ = connect();
  if (!connection_) fail(kNotReady);
  startCall();
  destination_ = cupsGetNamedDest(connection_, nullptr, nullptr);
  if (!destination_) fail(deadline_.passed ? kNotReady : nullptr);
  startCall();
  info_ = cupsCopyDestInfo(connection_, destination_);
  if (!info_) fail(nullptr);
  startCall();
  if (refused(cupsCreateDestJob(connection_, destination_, info_, &jobId_, "orvello", 0, nullptr))) {
    fail(nullptr);
  }
  startCall();
  if (cupsStartDestDocument(connection_, destination_, info_, jobId_, "selections", CUPS_FORMAT_RAW, 0, nullptr,
                            1) != HTTP_STATUS_CONTINUE) {
    fail(nullptr);
  }
}

// A call cut short by its limit says nothing the user can read: the
// printer is not ready.
void CupsPrinter::fail(const char* text) {
  const std::string reason = text ? text : deadline_.passed ? kNotReady : lastError();
  abandonJob();
  throw Failure(reason);
}

// The job's connection may be stuck in the middle of a request, so the
// cancel goes over a new one.
void CupsPrinter::abandonJob() {
  if (connection_) {
    httpClose(connection_);
    connection_ = nullptr;
  }
  if (jobId_ > 0) {
    if (http_t* cancel = connect()) {
      startCall();
      cupsCancelDestJob(cancel, destination_, jobId_);
      httpClose(cancel);
    }
  }
  release();
}

void CupsPrinter::release() {
  if (connection_) httpClose(connection_);
  if (info_) cupsFreeDestInfo(info_);
  if (destination_) cupsFreeDests(1, destination_);
  connection_ = nullptr;
  info_ = nullptr;
  destination_ = nullptr;
  jobId_ = 0;
}

}  // namespace orvello
