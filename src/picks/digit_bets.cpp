#include "picks/digit_bets.h"

#include <algorithm>
#include <map>

namespace orvello {

int boxWays(const std::vector<int>& digits) {
  std::map<int, int> repeats;
  for (int digit : digits) ++repeats[digit];
  long long ways = 1;
  for (std::size_t i = 2; i <= digits.size(); ++i) ways *= static_cast<long long>(i);
  for (const auto& [digit, count] : repeats) {
    for (int i = 2; i <= count; ++i) ways /= i;
  }
  return static_cast<int>(ways);
}

std::string boxKindText(const std::vector<int>& digits) {
  const int ways = boxWays(digits);
  if (ways <= 1) return {};
  std::string text = std::to_string(ways);
  text += "-way box";
  return text;
}

std::vector<int> boxOf(std::vector<int> digits) {
  std::sort(digits.begin(), digits.end());
  return digits;
}

long long distinctBoxes(int available, int digits) {
  if (available < 1 || digits < 1) return 0;
  // C(available + digits - 1, digits), one factor at a time, each step whole.
  long long multisets = 1;
  for (int i = 1; i <= digits; ++i) multisets = multisets * (available - 1 + i) / i;
  return multisets - available;
}

DigitBets digitBets(const std::vector<int>& ticket, const std::vector<int>& draw) {
  DigitBets bets;
  const std::size_t n = ticket.size();
  if (n == 0 || draw.size() != n) return bets;
  bets.straight = ticket == draw;
  bets.box = boxWays(ticket) > 1 && boxOf(ticket) == boxOf(draw);
  if (n >= 2) {
    bets.frontPair = ticket[0] == draw[0] && ticket[1] == draw[1];
    bets.backPair = ticket[n - 2] == draw[n - 2] && ticket[n - 1] == draw[n - 1];
  }
  return bets;
}

std::string digitBetsText(const DigitBets& bets, const std::vector<int>& ticket) {
  std::string text;
  const auto add = [&](bool won, const std::string& name) {
    if (!won) return;
    if (!text.empty()) text += ", ";
    text += name;
  };
  add(bets.straight, "straight");
  add(bets.box, boxKindText(ticket));
  add(bets.frontPair, "front pair");
  add(bets.backPair, "back pair");
  return text;
}

}  // namespace orvello
