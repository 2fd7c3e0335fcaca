#pragma once

#include <dirent.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orvello::e2e {

// What /proc says of a process: its name, state letter and parent.
struct ProcessStatus {
  std::string name;
  char state = '?';
  int parent = -1;
};

inline std::optional<ProcessStatus> processStatus(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(in, text)) return std::nullopt;
  // "pid (name) state parent ...": the name may hold blanks and parentheses.
  const auto open = text.find('(');
  const auto close = text.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return std::nullopt;
  ProcessStatus status;
  status.name = text.substr(open + 1, close - open - 1);
  std::istringstream rest(text.substr(close + 1));
  rest >> status.state >> status.parent;
  return status;
}

// The first process of that name among the descendants of ancestor; -1
// when there is none.
inline int findDescendant(int ancestor, const std::string& name) {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return -1;
  std::vector<std::pair<int, ProcessStatus>> all;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (*end != '\0' || pid <= 0) continue;
    if (auto status = processStatus(static_cast<int>(pid))) all.emplace_back(static_cast<int>(pid), *status);
  }
  closedir(proc);
  std::vector<int> family = {ancestor};
  for (std::size_t i = 0; i < family.size(); ++i) {
    for (const auto& [pid, status] : all) {
      if (status.parent != family[i]) continue;
      if (status.name == name && status.state != 'Z') return pid;
      family.push_back(pid);
    }
  }
  return -1;
}

// Gone, or ended and not yet reaped.
inline bool processEnded(int pid) {
  const auto status = processStatus(pid);
  return !status || status->state == 'Z' || status->state == 'X';
}

// Waits (up to a generous limit) until the process has ended; the time it
// took, or nothing when it never did.
inline std::optional<std::chrono::microseconds> waitUntilEnded(
    int pid, std::chrono::steady_clock::time_point since,
    std::chrono::seconds limit = std::chrono::seconds(10)) {
  while (std::chrono::steady_clock::now() < since + limit) {
    if (processEnded(pid)) {
      return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - since);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return std::nullopt;
}

// ALSA's configuration, in place of the machine's, for a default sound
// device that takes the tones and plays none (tests/e2e/null_sound.conf).
inline std::pair<std::string, std::string> nullSound() {
  return {"ALSA_CONFIG_PATH", E2E_SOURCE_DIR "/null_sound.conf"};
}

// Keeps the program off the machine's own sound and print service: no
// tones in the room, no pages on a real printer (printing then fails).
inline std::map<std::string, std::string> isolatedDevices(const std::filesystem::path& directory) {
  return {nullSound(), {"CUPS_SERVER", (directory / "no-print-service.sock").string()}};
}

inline bool temporaryFileLeft(const std::filesystem::path& directory) {
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    // ".LOTTO.DAT.orvello-PID-XXXXXX", or the older ".orvello-XXXXXX".
    const std::string name = entry.path().filename().string();
    if (name.starts_with('.') && name.find(".orvello-") != std::string::npos) return true;
  }
  return false;
}

}  // namespace orvello::e2e
