#include "commands/shown_output.h"

#include <algorithm>
#include <string_view>

#include "text/shown_text.h"

namespace orvello::commands {

namespace {

// A line this long is written before its end, so memory stays bounded.
constexpr std::size_t kLongestHeld = 1u << 16;

}  // namespace

bool ShownOutput::pass(std::string_view text) {
  // Printable ASCII and tabs are shown as they are.
  if (std::all_of(text.begin(), text.end(), [](char c) { return (c >= 0x20 && c < 0x7F) || c == '\t'; })) {
    return to_.sputn(text.data(), static_cast<std::streamsize>(text.size())) == static_cast<std::streamsize>(text.size());
  }
  std::string shown;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at == text.size() || text[at] == '\t') {
      shown += shownText(text.substr(start, at - start), as_);
      if (at < text.size()) shown += '\t';
      start = at + 1;
    }
  }
  return to_.sputn(shown.data(), static_cast<std::streamsize>(shown.size())) ==
         static_cast<std::streamsize>(shown.size());
}

ShownOutput::int_type ShownOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return sync() == 0 ? traits_type::not_eof(c) : c;
  const char byte = traits_type::to_char_type(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize ShownOutput::xsputn(const char* bytes, std::streamsize count) {
  std::string_view rest(bytes, static_cast<std::size_t>(count));
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
      pending_.append(rest);
      if (pending_.size() >= kLongestHeld) {
        failed_ = failed_ || !pass(pending_);
        pending_.clear();
      }
      break;
    }
    drawn_ = 0;
    if (pending_.empty()) {
      failed_ = failed_ || !pass(rest.substr(0, end)) || to_.sputc('\n') == traits_type::eof();
    } else {
      pending_.append(rest.substr(0, end));
      failed_ = failed_ || !pass(pending_) || to_.sputc('\n') == traits_type::eof();
      pending_.clear();
    }
    rest.remove_prefix(end + 1);
  }
  return failed_ ? 0 : count;
}

void ShownOutput::redrawLine(std::string_view text) {
  sync();
  std::string line = shownText(text);
  const std::size_t length = line.size();
  if (length < drawn_) line.append(drawn_ - length, ' ');
  drawn_ = length;
  line.insert(line.begin(), '\r');
  failed_ = failed_ || to_.sputn(line.data(), static_cast<std::streamsize>(line.size())) !=
                           static_cast<std::streamsize>(line.size());
  to_.pubsync();
}

void redrawLine(std::ostream& stream, std::string_view text) {
  if (auto* shown = dynamic_cast<ShownOutput*>(stream.rdbuf())) {
    stream.flush();
    shown->redrawLine(text);
  } else {
    stream << text << "\n" << std::flush;
  }
}

int ShownOutput::sync() {
  if (!pending_.empty()) {
    failed_ = failed_ || !pass(pending_);
    pending_.clear();
  }
  return failed_ || to_.pubsync() != 0 ? -1 : 0;
}

}  // namespace orvello::commands
