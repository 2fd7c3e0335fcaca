#include "picks/backtest_stats.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <set>
#include <stdexcept>

namespace orvello {

namespace {

Fraction reduced(const BigUnsigned& numerator, const BigUnsigned& denominator) {
  const BigUnsigned divisor = greatestCommonDivisor(numerator, denominator);
  if (divisor.isZero()) return {numerator, denominator};
  return {numerator / divisor, denominator / divisor};
}

// P(T <= t) for Student's t with an integer number of degrees of freedom,
// from the closed forms in Abramowitz and Stegun 26.7.3 and 26.7.4.
double studentTDistribution(double t, int degrees) {
  const double theta = std::atan(std::abs(t) / std::sqrt(static_cast<double>(degrees)));
  const double c2 = std::cos(theta) * std::cos(theta);
  double term = 1;
  double series = 1;
  for (int k = degrees % 2 == 0 ? 2 : 3; k <= degrees - 2; k += 2) {
    term *= static_cast<double>(k - 1) / k * c2;
    series += term;
  }
  // P(|T| <= |t|).
  double within = 0;
  if (degrees % 2 == 0) {
    within = std::sin(theta) * series;
  } else {
    within = 2 / std::numbers::pi *
             (theta + (degrees > 1 ? std::sin(theta) * std::cos(theta) * series : 0));
  }
  return t >= 0 ? (1 + within) / 2 : (1 - within) / 2;
}

struct Tail {
  double z = 0;  // of the total, plainly
  double p = 1;  // P(T >= total)
};

// For an integer total whose distribution has these moments.
Tail upperTail(double total, const FairMoments& fair) {
  if (fair.variance <= 0) return {.z = 0, .p = total > fair.mean ? 0.0 : 1.0};
  const double deviation = std::sqrt(fair.variance);
  const double corrected = (total - 0.5 - fair.mean) / deviation;
  const double skew = fair.thirdCumulant / (fair.variance * deviation);
  const double density = std::exp(-corrected * corrected / 2) / std::sqrt(2 * std::numbers::pi);
  const double tail = 0.5 * std::erfc(corrected / std::numbers::sqrt2) +
                      density * skew / 6 * (corrected * corrected - 1);
  return {.z = (total - fair.mean) / deviation, .p = std::clamp(tail, 0.0, 1.0)};
}

}  // namespace

std::string Fraction::text() const {
  if (denominator == BigUnsigned(1)) return numerator.toString();
  return numerator.toString() + "/" + denominator.toString();
}

RandomMatches randomMatches(const std::vector<TicketPool>& pools) {
  const GameOdds odds = gameOdds(pools);
  RandomMatches random;
  random.total = odds.total;
  BigUnsigned sum;      // of m over every draw
  BigUnsigned squares;  // of m squared
  for (const PrizeLine& line : odds.lines) {
    const int m = std::accumulate(line.matched.begin(), line.matched.end(), 0);
    if (static_cast<int>(random.ways.size()) <= m) random.ways.resize(static_cast<std::size_t>(m) + 1);
    random.ways[static_cast<std::size_t>(m)] += line.ways;
    const BigUnsigned count(static_cast<std::uint64_t>(m));
    sum += count * line.ways;
    squares += count * count * line.ways;
  }
  random.mean = reduced(sum, odds.total);
  // E[M^2] - E[M]^2 over the common denominator total^2.
  random.variance = reduced(odds.total * squares - sum * sum, odds.total * odds.total);
  return random;
}

FairMoments fairMoments(const std::vector<TicketPool>& pools, const std::vector<PooledPlay>& plays) {
  FairMoments moments;
  for (std::size_t p = 0; p < pools.size(); ++p) {
    const TicketPool& pool = pools[p];
    std::vector<double> holding(static_cast<std::size_t>(pool.highest - pool.lowest + 1), 0);
    for (const PooledPlay& play : plays) {
      if (play.size() != pools.size()) throw std::invalid_argument("a play without every pool");
      const std::set<int> numbers(play[p].begin(), play[p].end());
      if (numbers.size() != play[p].size()) throw std::invalid_argument("a number twice in a play");
      for (int number : numbers) {
        if (number < pool.lowest || number > pool.highest) {
          throw std::invalid_argument(std::to_string(number) + " is not a number of the pool");
        }
        holding[static_cast<std::size_t>(number - pool.lowest)] += 1;
      }
    }
    // The total is X = sum c_i I_i, c_i the plays holding i and I_i whether
    // i is drawn; any j distinct numbers are all drawn with chance
    // n (n - 1) ... (n - j + 1) / N (N - 1) ... (N - j + 1).
    const double size = static_cast<double>(holding.size());
    const double drawn = pool.drawn;
    const auto together = [&](int j) {
      double chance = 1;
      for (int i = 0; i < j; ++i) chance *= size > i ? (drawn - i) / (size - i) : 0;
      return chance;
    };
    double s1 = 0, s2 = 0, s3 = 0;
    for (double c : holding) {
      s1 += c;
      s2 += c * c;
      s3 += c * c * c;
    }
    const double m1 = together(1) * s1;
    const double m2 = together(1) * s2 + together(2) * (s1 * s1 - s2);
    const double m3 = together(1) * s3 + 3 * together(2) * (s1 * s2 - s3) +
                      together(3) * (s1 * s1 * s1 - 3 * s1 * s2 + 2 * s3);
    // The pools are drawn apart, so their cumulants add up.
    moments.mean += m1;
    moments.variance += std::max(0.0, m2 - m1 * m1);
    moments.thirdCumulant += m3 - 3 * m1 * m2 + 2 * m1 * m1 * m1;
  }
  return moments;
}

std::vector<bool> holmRejections(const std::vector<double>& pValues, double level) {
  std::vector<std::size_t> order(pValues.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return pValues[a] < pValues[b]; });
  std::vector<bool> rejected(pValues.size(), false);
  for (std::size_t rank = 0; rank < order.size(); ++rank) {
    if (pValues[order[rank]] > level / static_cast<double>(order.size() - rank)) break;
    rejected[order[rank]] = true;
  }
  return rejected;
}

double normalQuantile(double p) {
  if (!(p > 0 && p < 1)) throw std::invalid_argument("no such quantile");
  double low = -40, high = 40;
  for (int step = 0; step < 200 && high - low > 1e-13; ++step) {
    const double middle = (low + high) / 2;
    (0.5 * std::erfc(-middle / std::numbers::sqrt2) < p ? low : high) = middle;
  }
  return (low + high) / 2;
}

double studentTQuantile(double p, int degrees) {
  if (!(p > 0 && p < 1) || degrees < 1) throw std::invalid_argument("no such quantile");
  if (p < 0.5) return -studentTQuantile(1 - p, degrees);
  double low = 0;
  double high = 1;
  while (studentTDistribution(high, degrees) < p) high *= 2;
  for (int step = 0; step < 200 && high - low > 1e-12 * high; ++step) {
    const double middle = (low + high) / 2;
    (studentTDistribution(middle, degrees) < p ? low : high) = middle;
  }
  return (low + high) / 2;
}

std::vector<MethodReport> backtestReports(const RandomMatches& random,
                                          const std::vector<MethodSample>& methods,
                                          double familyLevel) {
  const int most = static_cast<int>(random.ways.size()) - 1;
  std::vector<MethodReport> reports;
  std::vector<double> pValues;
  for (const MethodSample& method : methods) {
    const std::size_t draws = method.matches.size();
    if (draws < 2) throw std::invalid_argument("a backtest needs at least 2 draws");
    if (method.fair.size() != draws) throw std::invalid_argument("the fair moments of every draw");
    MethodReport report;
    report.name = method.name;
    report.distribution.assign(static_cast<std::size_t>(most) + 1, 0);
    std::vector<double> means;
    double total = 0;
    FairMoments fair;
    for (std::size_t d = 0; d < draws; ++d) {
      const std::vector<int>& matches = method.matches[d];
      if (matches.empty()) throw std::invalid_argument("a draw without plays");
      double sum = 0;
      for (int m : matches) {
        if (m < 0 || m > most) throw std::invalid_argument(std::to_string(m) + " matches cannot happen");
        report.distribution[static_cast<std::size_t>(m)] += 1;
        sum += m;
      }
      report.plays += matches.size();
      means.push_back(sum / static_cast<double>(matches.size()));
      total += sum;
      fair.mean += method.fair[d].mean;
      fair.variance += method.fair[d].variance;
      fair.thirdCumulant += method.fair[d].thirdCumulant;
    }
    const double n = static_cast<double>(draws);
    report.mean = std::accumulate(means.begin(), means.end(), 0.0) / n;
    double squares = 0;
    for (double mean : means) squares += (mean - report.mean) * (mean - report.mean);
    const double halfWidth =
        studentTQuantile(0.975, static_cast<int>(draws) - 1) * std::sqrt(squares / (n - 1) / n);
    report.low = report.mean - halfWidth;
    report.high = report.mean + halfWidth;
    const Tail tail = upperTail(total, fair);
    report.z = tail.z;
    report.pValue = tail.p;
    report.control = method.control;
    report.draws = draws;
    report.detectableShare = std::sqrt(std::max(0.0, fair.variance)) /
                             (static_cast<double>(report.plays) * random.mean.value());
    if (!method.control) pValues.push_back(report.pValue);
    reports.push_back(std::move(report));
  }
  const std::vector<bool> rejected = holmRejections(pValues, familyLevel);
  // The first of Holm's steps, at level / k, is the one a single true
  // effect must pass.
  const double claims = static_cast<double>(std::max<std::size_t>(pValues.size(), 1));
  const double shifts = normalQuantile(1 - familyLevel / claims) + normalQuantile(kDetectionPower);
  for (std::size_t i = 0, claim = 0; i < reports.size(); ++i) {
    if (reports[i].control) {
      reports[i].detectableShare = 0;
      continue;
    }
    reports[i].betterThanRandom = rejected[claim++];
    reports[i].detectableShare *= shifts;
  }
  return reports;
}

}  // namespace orvello
