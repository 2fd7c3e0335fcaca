// A monkey at the keyboard of the real program: random keys in batches,
// from the main menu on, wandering into every screen. After each batch the
// program must still run (or have ended through "X", when it is started
// again) and must take the keys typed; now and then it must find its way
// back to the main menu. The keys come from a fixed seed, so that every
// run types the same keys; ORVELLO_MONKEY_SEED=N takes another seed, =random
// a new one each run (the seed is printed, to repeat the run), and
// ORVELLO_MONKEY_KEYS makes a longer run.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string_view>

#include "e2e/e2e_process.h"
#include "e2e/e2e_support.h"
#include "support/setups.h"

namespace orvello::e2e {
namespace {

using testing::kLottoSetup;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int setting(const char* name, int otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoi(value) : otherwise;
}

constexpr unsigned kFixedSeed = 1412;

unsigned monkeySeed() {
  const char* value = std::getenv("ORVELLO_MONKEY_SEED");
  if (value == nullptr || *value == '\0') return kFixedSeed;
  if (std::string_view(value) == "random") return std::random_device{}();
  return static_cast<unsigned>(std::strtoul(value, nullptr, 10));
}

// The keys, in tmux's words. No "." or "/": an answer to the directory
// screen could then take the program, and every file it writes, out of
// its temporary directory.
class Monkey {
 public:
  explicit Monkey(unsigned seed) : random_(seed) {}

  std::string key() {
    static const std::vector<std::string> extended = {
        "PPage", "NPage", "Home", "End", "Up", "Down", "Left", "Right", "IC", "DC", "Tab",
        "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    const int pick = below(100);
    if (pick < 42) {
      // Letters of both cases; "X" quits from the main menu, so it comes
      // up less often than the others, to let the monkey get somewhere.
      char letter = static_cast<char>('a' + below(26));
      while (letter == 'x' && below(6) != 0) letter = static_cast<char>('a' + below(26));
      return std::string(1, below(2) != 0 ? letter : static_cast<char>(letter - 'a' + 'A'));
    }
    if (pick < 62) return std::string(1, static_cast<char>('0' + below(10)));
    if (pick < 74) return "Enter";
    if (pick < 81) return "Escape";
    if (pick < 94) return extended[static_cast<std::size_t>(below(static_cast<int>(extended.size())))];
    if (pick < 98) return "BSpace";
    return below(2) != 0 ? "Space" : ",";
  }

 private:
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  std::mt19937 random_;
};

// The screen the program shows, by the texts that only it has.
std::string screenOf(const std::vector<std::string>& rows) {
  auto shows = [&](const std::string& text) {
    for (const auto& row : rows) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  };
  if (shows("DISK DRIVE NOT READY")) return "save failure prompt";
  if (shows("PRINTER NOT READY")) return "printer failure prompt";
  if (shows("Press ESCape to End")) return "generation run";
  if (shows("ARE YOU SURE? (Y/N)")) return "deletion question";
  // The draw entry's line input scrolls its title away when it asks again.
  if (shows("IS THE ABOVE CORRECT? (Y/N)")) return "draw confirmation";
  if (shows("INPUT ANOTHER? (Y/N)")) return "another draw question";
  if (shows("DATABASE UPDATE") || shows("INPUT ONE GAMES WINNING NUMBERS")) return "draw entry";
  if (shows("PgDn = Next Record")) return "record browser";
  if (shows(" CHANGE? (Y/N) ") || shows("Bytes free") || shows(" CURRENT DIRECTORY IS ")) return "directory screen";
  if (shows(" ENTER THE NAME FOR THIS GAME ")) return "new-game dialog";
  if (shows(" CHOOSE A GAME.... ")) return "choose-game screen";
  if (shows("HOW DO YOU LIKE YOUR NUMBERS?")) return "method screen";
  if (shows("OUTPUT CONTROL")) return "output control";
  if (shows("DATABASES")) return "databases menu";
  if (shows("How Many Plays Do You Fancy")) return "plays question";
  if (shows(" Select Another Game? (Y/N) ")) return "game question";
  if (shows("MAIN MENU")) return "main menu";
  if (shows("FILE NOT FOUND") || shows("FILE CANNOT BE READ") || shows("NEW DATABASE")) return "file notice";
  return "other";
}

class MonkeyE2eTest : public E2eTest {
 protected:
  void TearDown() override {
    if (tty_ >= 0) close(tty_);
    E2eTest::TearDown();
  }

  void launch() {
    std::filesystem::remove(directory / ".status");
    std::filesystem::remove(directory / ".stty");
    if (tty_ >= 0) close(tty_);
    tty_ = -1;
    start(isolatedDevices(directory));
    ASSERT_TRUE(session->waitFor("CHOOSE ONE OPTION....", 20s)) << screenText();
    pid_ = findDescendant(session->panePid(), "orvello");
    ASSERT_GT(pid_, 0);
    std::string tty = session->tmux("display-message -p -t 0 '#{pane_tty}'");
    tty.erase(tty.find_last_not_of("\n") + 1);
    tty_ = open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(tty_, 0) << tty;
  }

  // Bytes typed that the program has not read yet.
  int unread() const {
    int waiting = 0;
    return ioctl(tty_, TIOCINQ, &waiting) == 0 ? waiting : -1;
  }

  enum class Answer { Took, Ended, Deaf };

  // Waits (up to a generous limit) until the program has read every key
  // typed, or has ended.
  Answer takesTheKeys() {
    const auto until = Clock::now() + 30s;
    while (Clock::now() < until) {
      if (processEnded(pid_)) return Answer::Ended;
      if (unread() == 0) return Answer::Took;
      std::this_thread::sleep_for(5ms);
    }
    return Answer::Deaf;
  }

  // The program ended: through "X" with status 0 is the one good way.
  void expectQuit(const std::string& context) {
    const auto status = exitStatus();
    ASSERT_TRUE(status.has_value()) << context;
    ASSERT_EQ(*status, 0) << context << "\n" << screenText();
  }

  // The keys that lead back from a screen towards the main menu; none
  // when waiting is enough.
  std::vector<std::string> wayBack(const std::string& screen, const std::vector<std::string>& rows) {
    if (screen == "save failure prompt" || screen == "printer failure prompt") return {"a"};
    if (screen == "record browser" && rows.size() > 9 && rows[9].find("NEW INPUT") != std::string::npos) {
      return {"Enter"};  // keeps the value of the position being edited
    }
    if (screen == "generation run" || screen == "record browser" || screen == "other") return {"Escape"};
    if (screen == "deletion question" || screen == "game question") return {"n"};
    if (screen == "draw confirmation") return {"Escape"};
    if (screen == "another draw question") return {"n"};
    if (screen == "draw entry") {
      // The game's numbers in turn until a draw is complete (a lotto game
      // refuses repeats); Esc erases what the monkey left in the line.
      return {"Escape", std::to_string(entryNumber_++ % highestOfTheGame() + 1), "Enter"};
    }
    if (screen == "directory screen") {
      if (cursorRow() == lastPromptRow(rows)) {
        return {"Escape", "Enter"};  // an empty answer: refused, and the screen starts again
      }
      return {"n"};
    }
    if (screen == "new-game dialog") {
      // The question answered is the one whose row the cursor is on or
      // below (a refused answer asks again lower down).
      const int row = cursorRow() + 1;
      const char* answer = row >= 14 ? "0" : row >= 11 ? "49" : row >= 8 ? "6" : "MONKEY";
      return {"Escape", answer, "Enter"};
    }
    if (screen == "choose-game screen") return {"b"};
    if (screen == "plays question") return {"Escape", "1", "Enter"};
    if (screen == "method screen" || screen == "output control" || screen == "databases menu") return {"r"};
    return {};  // the main menu, or a notice that goes by itself
  }

  // A draw of the current game holds numbers from 1 to this. The game is
  // the one SETUP holds: every choice of a game is written there.
  int highestOfTheGame() const {
    const std::string setup = read("SETUP").value_or("");
    const auto comma = setup.find(',');
    std::istringstream fields(comma == std::string::npos ? "" : setup.substr(comma + 1));
    float picks = 0, highest = 0, kind = 0;
    fields >> picks >> highest >> kind;
    const bool digits = kind == 1;
    return digits || !(highest >= 1 && highest <= 99) ? 9 : static_cast<int>(highest);
  }

  // The cursor's row, from 0.
  int cursorRow() { return std::atoi(session->tmux("display-message -p -t 0 '#{cursor_y}'").c_str()); }

  // The row (from 0) of the directory screen's answer prompt, or -1.
  static int lastPromptRow(const std::vector<std::string>& rows) {
    for (int r = static_cast<int>(rows.size()) - 1; r >= 0; --r) {
      if (rows[static_cast<std::size_t>(r)].find("ENTER NEW DIRECTORY STRING: ?") != std::string::npos) return r;
    }
    return -1;
  }

  // Takes the program back to the main menu, a screen at a time.
  void findTheMainMenu(const std::string& context) {
    for (int step = 0; step < 400; ++step) {
      const auto rows = session->rows();
      const std::string screen = screenOf(rows);
      if (screen == "main menu" && rows.size() > 21 && rows[21].find("CHOOSE ONE OPTION....") != std::string::npos) return;
      auto keys = wayBack(screen, rows);
      if (keys.size() > 1 && keys.front() == "Escape") {
        // Esc and a key within the escape delay would be Alt with that key:
        // Esc alone first, read, and the delay let pass.
        session->send({"Escape"});
        if (takesTheKeys() == Answer::Took) std::this_thread::sleep_for(100ms);
        keys.erase(keys.begin());
      }
      if (!keys.empty()) session->send(keys);
      const Answer answer = takesTheKeys();
      if (answer == Answer::Ended) {
        expectQuit(context);
        return;
      }
      ASSERT_NE(answer, Answer::Deaf) << context << ": the program stopped taking keys\n" << screenText();
      // Let the screen catch up with the keys; a notice that pauses is
      // simply seen again at the next step.
      for (int i = 0; i < 10 && session->rows() == rows; ++i) std::this_thread::sleep_for(25ms);
    }
    FAIL() << context << ": the main menu was not found again\n" << screenText();
  }

  int pid_ = -1;
  int tty_ = -1;
  int entryNumber_ = 0;
};

TEST_F(MonkeyE2eTest, TenThousandRandomKeys) {
  const unsigned seed = monkeySeed();
  const int total = setting("ORVELLO_MONKEY_KEYS", 10'000);
  constexpr int kBatch = 50;
  constexpr int kBatchesBetweenReturns = 20;
  Monkey monkey(seed);
  const std::string replay = "ORVELLO_MONKEY_SEED=" + std::to_string(seed);
  SCOPED_TRACE(replay);
  std::cout << "[ FIGURE   ] monkey seed " << seed << " (" << replay << " repeats it)\n";

  // A game with a few draws, so that the monkey finds the method screen's
  // counting and the record browser open to it from the start.
  write("SETUP", kLottoSetup);
  write("LOTTO.DAT", " 3 \r\n 7 \r\n 12 \r\n 25 \r\n 31 \r\n 44 \r\n 5 \r\n 99 \r\n"
                     " 7 \r\n 9 \r\n 12 \r\n 20 \r\n 33 \r\n 48 \r\n 1 \r\n 99 \r\n");
  launch();
  int typed = 0;
  int restarts = 0;
  std::map<std::string, int> seen;
  std::vector<std::string> lastBatch;
  for (int batch = 0; typed < total && !HasFatalFailure(); ++batch) {
    lastBatch.clear();
    for (int i = 0; i < kBatch && typed < total; ++i, ++typed) lastBatch.push_back(monkey.key());
    session->send(lastBatch);
    std::string context = "after key " + std::to_string(typed) + ", batch:";
    for (const auto& key : lastBatch) context += " " + key;

    const Answer answer = takesTheKeys();
    if (answer == Answer::Ended) {
      expectQuit(context);
      if (HasFatalFailure()) break;
      ++restarts;
      launch();
      continue;
    }
    ASSERT_NE(answer, Answer::Deaf) << context << "\nthe program stopped taking keys\n" << screenText();
    ++seen[screenOf(session->rows())];
    if (batch % kBatchesBetweenReturns == kBatchesBetweenReturns - 1) {
      findTheMainMenu(context);
      if (!HasFatalFailure() && processEnded(pid_)) {
        ++restarts;
        launch();
      }
    }
  }
  if (!HasFatalFailure() && !processEnded(pid_)) findTheMainMenu("at the end");
  EXPECT_FALSE(temporaryFileLeft(directory));

  std::cout << "[ FIGURE   ] monkey: " << typed << " keys typed, " << restarts << " restarts after X, "
            << seen.size() << " screens seen:";
  for (const auto& [screen, times] : seen) std::cout << " " << screen << " " << times << ";";
  std::cout << "\n";
}

}  // namespace
}  // namespace orvello::e2e
