/*
 * Drives a terminal program inside a private tmux server and reads back what its pane shows. The
 * constructor starts a detached session, and everything after that, from keys to screen captures
 * and status queries, is a tmux command line run through the shell against the same socket.
 * Nothing is cached: each query asks the server anew, so two calls in a row may see different
 * screens. Tests therefore wait for a text or for the exit before they compare rows, cells or a
 * status.
 */
#include "e2e/tmux.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace orvello::e2e {

namespace {

// Makes a word safe for the shell inside single quotes. A quote within it closes the string, adds
// an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Splits one capture-pane -e line into cells, following its SGR sequences.
// capture-pane writes only the changes from the cell before, across lines,
// so the attributes carry on from one line to the next.
std::vector<ShownCell> parseLine(const std::string& line, ShownCell& attributes) {
  std::vector<ShownCell> cells;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      const std::size_t end = line.find('m', i);
      // A sequence without its final m ends the parsing; the cells found so far are returned.
      if (end == std::string::npos) break;
      std::vector<int> codes;
      std::stringstream parameters(line.substr(i + 2, end - i - 2));
      std::string code;
      while (std::getline(parameters, code, ';')) codes.push_back(code.empty() ? 0 : std::stoi(code));
      // ESC[m has no parameters and means a reset, the same as code 0.
      if (codes.empty()) codes.push_back(0);
      for (std::size_t k = 0; k < codes.size(); ++k) {
        const int c = codes[k];
        if (c == 0) {
          // SGR leaves the character set as it is.
          const bool lineDrawing = attributes.lineDrawing;
          attributes = ShownCell{};
          attributes.lineDrawing = lineDrawing;
        } else if (c == 1) {
          attributes.bold = true;
        } else if (c == 5) {
          attributes.blink = true;
        } else if (c == 22) {
          attributes.bold = false;
        } else if (c == 25) {
          attributes.blink = false;
        } else if (c >= 30 && c <= 37) {
          attributes.foreground = c - 30;
        } else if (c >= 90 && c <= 97) {
          // Bright colours follow the eight plain ones: 93 gives 11, bright yellow.
          attributes.foreground = c - 90 + 8;
        } else if (c >= 40 && c <= 47) {
          attributes.background = c - 40;
        } else if (c >= 100 && c <= 107) {
          attributes.background = c - 100 + 8;
        } else if (c == 39) {
          // -1 stands for the terminal's default colour.
          attributes.foreground = -1;
        } else if (c == 49) {
          attributes.background = -1;
        } else if ((c == 38 || c == 48) && k + 2 < codes.size() && codes[k + 1] == 5) {
          (c == 38 ? attributes.foreground : attributes.background) = codes[k + 2];
          // Steps over the 5 and the colour index. Otherwise 38;5;1 would also be read as blink
          // and bold.
          k += 2;
        }
      }
      i = end + 1;
      continue;
    }
    // tmux marks the cells drawn in the line-drawing set with SO and SI.
    if (line[i] == '\x0e' || line[i] == '\x0f') {
      attributes.lineDrawing = line[i] == '\x0e';
      ++i;
      continue;
    }
    // One UTF-8 character.
    std::size_t length = 1;
    // The first byte tells the length: U+FF2F is EF BC AF, and 0xEF gives 3.
    const auto lead = static_cast<unsigned char>(line[i]);
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    // One cell for each character, so after a double-width character the index falls behind the
    // terminal column.
    ShownCell cell = attributes;
    cell.text.clear();
    cell.text = line.substr(i, length);
    cells.push_back(cell);
    i += length;
  }
  return cells;
}

}  // namespace

// Returns standard output only and drops the exit status; a caller that needs it has the command
// echo $?.
std::string shell(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("popen failed: " + command);
  std::array<char, 4096> buffer{};
  std::size_t got = 0;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), got);
  pclose(pipe);
  return output;
}

TmuxSession::TmuxSession(const std::filesystem::path& directory, const std::string& command,
                         int columns, int rows,
                         const std::map<std::string, std::string>& environment) {
  // A folder of its own for each session: a session made where the last one
  // was must not reach its server while that is still going away, and the
  // socket a killed server leaves goes with the folder.
  std::string folder = (std::filesystem::temp_directory_path() / "orvello-e2e-tmux-XXXXXX").string();
  // mkdtemp replaces the X's in place, so folder holds the real name afterwards.
  if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + folder);
  folder_ = folder;
  socket_ = (folder_ / "socket").string();
  // The program shows what the locale's character set has: UTF-8 unless the
  // test names a locale of its own.
  std::map<std::string, std::string> variables = environment;
  if (!variables.contains("LC_ALL") && !variables.contains("LC_CTYPE") && !variables.contains("LANG")) {
    variables["LC_ALL"] = "C.UTF-8";
  }
  std::string removed, set;
  for (const auto& [name, value] : variables) {
    // An empty value removes the variable from the program's environment instead of setting it to
    // nothing.
    if (value.empty()) {
      removed += "-u " + name + " ";
    } else {
      // Quoted here for the shell in the pane; the whole command is quoted once more below for the
      // shell that runs tmux.
      set += name + "=" + quote(value) + " ";
    }
  }
  // env accepts its -u options only ahead of the assignments.
  const std::string env = removed + set;
  // remain-on-exit keeps the pane, so its last screen and status can be read.
  tmux("-f /dev/null new-session -d -x " + std::to_string(columns) + " -y " +
       std::to_string(rows) + " -c " + quote(directory.string()) + " " +
       quote("env " + env + command) + " \\; set-option -g remain-on-exit on \\; " +
       "set-option -g status off");
}

TmuxSession::~TmuxSession() {
  // The server goes first, while its socket can still be reached. The error code keeps remove_all
  // from throwing out of the destructor.
  tmux("kill-server");
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

// The arguments are shell text, so callers quote what they insert. With errors discarded, a failed
// command usually shows only as an empty result.
std::string TmuxSession::tmux(const std::string& arguments) {
  return shell("tmux -S " + quote(socket_) + " " + arguments + " 2>/dev/null");
}

// Takes tmux key names such as Enter or C-c, whereas type sends its text letter by letter.
void TmuxSession::send(const std::vector<std::string>& keys) {
  std::string words;
  for (const auto& key : keys) words += " " + quote(key);
  tmux("send-keys -t 0" + words);
}

void TmuxSession::type(const std::string& literal) { tmux("send-keys -t 0 -l " + quote(literal)); }

// -N keeps trailing blanks, so a row can be compared at its full width. Offsets in a row are
// bytes, not columns.
std::vector<std::string> TmuxSession::rows() {
  std::vector<std::string> lines;
  std::stringstream text(tmux("capture-pane -p -N -t 0"));
  std::string line;
  while (std::getline(text, line)) lines.push_back(line);
  return lines;
}

std::vector<std::vector<ShownCell>> TmuxSession::cells() {
  std::vector<std::vector<ShownCell>> lines;
  std::stringstream text(tmux("capture-pane -p -e -N -t 0"));
  std::string line;
  // Lives outside the loop because a colour set on one line holds on the next.
  ShownCell attributes;
  while (std::getline(text, line)) lines.push_back(parseLine(line, attributes));
  return lines;
}

// The text must lie within one row, and text already on the screen counts at once.
bool TmuxSession::waitFor(const std::string& text, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    for (const auto& line : rows()) {
      if (line.find(text) != std::string::npos) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// No answer from tmux counts as not running.
bool TmuxSession::running() {
  return tmux("display-message -p -t 0 '#{pane_dead}'").rfind("0", 0) == 0;
}

bool TmuxSession::waitForExit(std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (!running()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Call it after waitForExit has returned true, since tmux has a status only for a dead pane.
int TmuxSession::exitStatus() {
  const std::string status = tmux("display-message -p -t 0 '#{pane_dead_status}'");
  return status.empty() ? -1 : std::stoi(status);
}

void TmuxSession::resize(int columns, int rows) {
  tmux("resize-window -t 0 -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

// The process tmux started in the pane, which may be a shell with the program below it.
int TmuxSession::panePid() {
  const std::string pid = tmux("display-message -p -t 0 '#{pane_pid}'");
  return pid.empty() ? -1 : std::stoi(pid);
}

}  // namespace orvello::e2e
