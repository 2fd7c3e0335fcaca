#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace orvello::e2e {

// One character cell as tmux shows it: the text and its colours (terminal
// colour numbers; -1 for the terminal's default).
struct ShownCell {
  std::string text;
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool lineDrawing = false;  // the text is a VT100 line-drawing letter
};

// A tmux server of its own (a private socket in a temporary folder) running one command in one
// pane, typed at with send-keys and read with capture-pane.
class TmuxSession {
 public:
  // The environment's variables are set for the command, or removed where
  // empty; without a locale among them the command runs in C.UTF-8.
  TmuxSession(const std::filesystem::path& directory, const std::string& command, int columns = 80,
              int rows = 25, const std::map<std::string, std::string>& environment = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Keys in tmux's send-keys words: "A", "Enter", "Escape", "NPage", ...
  void send(const std::vector<std::string>& keys);
  void type(const std::string& literal);

  std::vector<std::string> rows();
  std::vector<std::vector<ShownCell>> cells();

  // Waits (up to a generous limit) until the pane shows the text, or the
  // command has ended; false when it never did.
  bool waitFor(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(10));
  bool waitForExit(std::chrono::seconds limit = std::chrono::seconds(10));
  // The command's exit status, once it has ended.
  int exitStatus();
  bool running();
  void resize(int columns, int rows);
  int panePid();

  std::string tmux(const std::string& arguments);

 private:
  std::filesystem::path folder_;
  std::string socket_;
};

// Output of a shell command.
std::string shell(const std::string& command);

}  // namespace orvello::e2e
