#include "files/field_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "files/failure.h"
#include "files/whole_file.h"

namespace orvello {

namespace {

// Longer than any name or number the program writes (a typed answer has at
// most 255 characters): a field, or a run of blanks, beyond it is no field
// of a file of ours, and the read fails there rather than go on through
// whatever the file holds.
constexpr std::size_t kFieldLimit = 255;
// The console's own file writes could leave a Ctrl+Z at the end of a file;
// it ends the file, as it ends the console's input.
constexpr int kEndOfFileMark = 0x1A;
// A UTF-8 byte-order mark at the start of a file is no part of its fields.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Files of ours are far smaller.
constexpr std::size_t kWholeReadLimit = 1u << 20;
constexpr std::size_t kStreamChunk = 1u << 16;

bool isLineEnd(int c) { return c == '\r' || c == '\n'; }

[[noreturn]] void fieldTooLong() { throw Failure("Field too long"); }

}  // namespace

FieldReader::FieldReader(const std::string& name) {
  OpenedFile file = openOrdinaryFile(name);
  if (static_cast<std::size_t>(file.status.st_size) <= kWholeReadLimit) {
    if (auto bytes = readUnderSharedLock(file, kWholeReadLimit)) {
      buffer_ = std::move(*bytes);
      if (buffer_.starts_with(kByteOrderMark)) position_ = kByteOrderMark.size();
      return;
    }
  }
  stream_ = std::move(file.fd);
  refill();
  if (buffer_.starts_with(kByteOrderMark)) position_ = kByteOrderMark.size();
}

void FieldReader::refill() {
  if (!stream_) return;
  buffer_.erase(0, position_);
  position_ = 0;
  const std::size_t had = buffer_.size();
  buffer_.resize(had + kStreamChunk);
  ssize_t got;
  do {
    got = ::read(stream_.get(), buffer_.data() + had, kStreamChunk);
  } while (got < 0 && errno == EINTR);
  if (got < 0) posix::fail(EIO);
  buffer_.resize(had + static_cast<std::size_t>(got));
  if (got == 0) stream_.reset();
}

int FieldReader::peek() {
  if (position_ == buffer_.size()) refill();
  if (position_ == buffer_.size()) return EOF;
  const int c = static_cast<unsigned char>(buffer_[position_]);
  return c == kEndOfFileMark ? EOF : c;
}

int FieldReader::get() {
  const int c = peek();
  if (c != EOF) ++position_;
  return c;
}

void FieldReader::skipBlanks() {
  for (std::size_t skipped = 0; peek() == ' '; ++skipped) {
    if (skipped == kFieldLimit) fieldTooLong();
    get();
  }
}

// CR LF, or a lone CR or LF from files made elsewhere.
void FieldReader::takeLineEnd() {
  if (get() == '\r' && peek() == '\n') get();
}

// What ends a field: blanks, then one comma or one line end.
void FieldReader::finishField() {
  skipBlanks();
  const int c = peek();
  if (c == ',') {
    get();
  } else if (isLineEnd(c)) {
    takeLineEnd();
  }
}

void FieldReader::checkNotAtEnd() {
  if (peek() == EOF) throw Failure("Input past end of file");
}

std::string FieldReader::readText() {
  checkNotAtEnd();
  skipBlanks();
  std::string field;
  auto keep = [&field](int c) {
    if (field.size() == kFieldLimit) fieldTooLong();
    field += static_cast<char>(c);
  };
  if (peek() == '"') {
    get();
    for (int c = get(); c != EOF && c != '"'; c = get()) keep(c);
  } else {
    for (int c = peek(); c != EOF && c != ',' && !isLineEnd(c); c = peek()) keep(get());
    while (!field.empty() && field.back() == ' ') field.pop_back();
  }
  finishField();
  return field;
}

std::string FieldReader::readNumber() {
  checkNotAtEnd();
  skipBlanks();
  std::string field;
  for (int c = peek(); c != EOF && c != ' ' && c != ',' && !isLineEnd(c); c = peek()) {
    if (field.size() == kFieldLimit) fieldTooLong();
    field += static_cast<char>(get());
  }
  finishField();
  return field;
}

bool FieldReader::atEnd() { return peek() == EOF; }

}  // namespace orvello
