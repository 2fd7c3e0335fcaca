// The print service's client functions the printer uses, each passed on to
// the library once it is loaded. Without the library every call fails as
// with no print service to reach, so printing ends in "Printer not ready".
#include <cups/cups.h>

#include "devices/on_demand_library.h"

// Defines CUPS client functions under their own names, so CupsPrinter calls them as the CUPS
// header declares them. They share one library object, made at first use, and each keeps the
// outcome of its first lookup, found or not, for the rest of the process. Where a function is not
// found, the fallback is a value CupsPrinter already treats as failure, or a usable default for
// the connection settings; functions without a result do nothing. Without the library a job
// therefore stops at httpConnect2, before any destination or job exists.
orvello::OnDemandLibrary& orvello::printServiceLibrary() {
  static OnDemandLibrary library("libcups.so.2", "printing needs the print service's library");
  return library;
}

namespace {

orvello::OnDemandLibrary& cups() { return orvello::printServiceLibrary(); }

}  // namespace

// Null is also the answer for a destination that is not found, so startJob needs no separate case
// for a missing library.
cups_dest_t* cupsGetNamedDest(http_t* http, const char* name, const char* instance) {
  static const auto real = cups().find<decltype(cupsGetNamedDest)>("cupsGetNamedDest");
  return real ? real(http, name, instance) : nullptr;
}

void cupsFreeDests(int num_dests, cups_dest_t* dests) {
  static const auto real = cups().find<decltype(cupsFreeDests)>("cupsFreeDests");
  if (real) real(num_dests, dests);
}

cups_dinfo_t* cupsCopyDestInfo(http_t* http, cups_dest_t* dest) {
  static const auto real = cups().find<decltype(cupsCopyDestInfo)>("cupsCopyDestInfo");
  return real ? real(http, dest) : nullptr;
}

void cupsFreeDestInfo(cups_dinfo_t* dinfo) {
  static const auto real = cups().find<decltype(cupsFreeDestInfo)>("cupsFreeDestInfo");
  if (real) real(dinfo);
}

// The fallback leaves *job_id unwritten: jobId_ stays 0, and abandonJob then has no job to cancel.
// Its status lies above IPP_STATUS_OK_EVENTS_COMPLETE, so refused() is true for it.
ipp_status_t cupsCreateDestJob(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, int* job_id, const char* title,
                               int num_options, cups_option_t* options) {
  static const auto real = cups().find<decltype(cupsCreateDestJob)>("cupsCreateDestJob");
  return real ? real(http, dest, info, job_id, title, num_options, options) : IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

http_status_t cupsStartDestDocument(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, int job_id,
                                    const char* docname, const char* format, int num_options,
                                    cups_option_t* options, int last_document) {
  static const auto real = cups().find<decltype(cupsStartDestDocument)>("cupsStartDestDocument");
  return real ? real(http, dest, info, job_id, docname, format, num_options, options, last_document)
              : HTTP_STATUS_ERROR;
}

// CupsPrinter::send takes HTTP_STATUS_CONTINUE as success, so the fallback must be some other
// status.
http_status_t cupsWriteRequestData(http_t* http, const char* buffer, size_t length) {
  static const auto real = cups().find<decltype(cupsWriteRequestData)>("cupsWriteRequestData");
  return real ? real(http, buffer, length) : HTTP_STATUS_ERROR;
}

ipp_status_t cupsFinishDestDocument(http_t* http, cups_dest_t* dest, cups_dinfo_t* info) {
  static const auto real = cups().find<decltype(cupsFinishDestDocument)>("cupsFinishDestDocument");
  return real ? real(http, dest, info) : IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

ipp_status_t cupsCancelDestJob(http_t* http, cups_dest_t* dest, int job_id) {
  static const auto real = cups().find<decltype(cupsCancelDestJob)>("cupsCancelDestJob");
  return real ? real(http, dest, job_id) : IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

// lastError() in the printer turns this fallback status into "Printer not ready" without reading
// the error text.
ipp_status_t cupsLastError(void) {
  static const auto real = cups().find<decltype(cupsLastError)>("cupsLastError");
  return real ? real() : IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

// Null means no text; a caller must test for it before building a string, as lastError() does.
const char* cupsLastErrorString(void) {
  static const auto real = cups().find<decltype(cupsLastErrorString)>("cupsLastErrorString");
  return real ? real() : nullptr;
}

// connect() evaluates this, ippPort and cupsEncryption as arguments before httpConnect2 can fail,
// so all three need a valid value even without the library.
const char* cupsServer(void) {
  static const auto real = cups().find<decltype(cupsServer)>("cupsServer");
  return real ? real() : "localhost";
}

void cupsSetServer(const char* server) {
  static const auto real = cups().find<decltype(cupsSetServer)>("cupsSetServer");
  if (real) real(server);
}

http_encryption_t cupsEncryption(void) {
  static const auto real = cups().find<decltype(cupsEncryption)>("cupsEncryption");
  return real ? real() : HTTP_ENCRYPTION_IF_REQUESTED;
}

// 631 is the standard port of the Internet Printing Protocol.
int ippPort(void) {
  static const auto real = cups().find<decltype(ippPort)>("ippPort");
  return real ? real() : 631;
}

http_t* httpConnect2(const char* host, int port, http_addrlist_t* addrlist, int family,
                     http_encryption_t encryption, int blocking, int msec, int* cancel) {
  static const auto real = cups().find<decltype(httpConnect2)>("httpConnect2");
  return real ? real(host, port, addrlist, family, encryption, blocking, msec, cancel) : nullptr;
}

// The callback and user_data go to the library as they are, and it calls back during later waits
// on the connection, so what user_data points to must outlive that connection; CupsPrinter passes
// its own deadline_ member.
void httpSetTimeout(http_t* http, double timeout, http_timeout_cb_t cb, void* user_data) {
  static const auto real = cups().find<decltype(httpSetTimeout)>("httpSetTimeout");
  if (real) real(http, timeout, cb, user_data);
}

void httpClose(http_t* http) {
  static const auto real = cups().find<decltype(httpClose)>("httpClose");
  if (real) real(http);
}
