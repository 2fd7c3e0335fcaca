#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picks/big_unsigned.h"
#include "picks/odds.h"

namespace orvello {

// An exact fraction in lowest terms.
struct Fraction {
  BigUnsigned numerator;
  BigUnsigned denominator{1};
  double value() const { return numerator.toDouble() / denominator.toDouble(); }
  std::string text() const;  // "36/49", or "3" when whole
};

// The matches of one play made at random against a fair draw, every pool's
// matches added up (pass the main pool alone to count it alone).
struct RandomMatches {
  std::vector<BigUnsigned> ways;  // ways[m]: the draws that give m matches, m = 0..most
  BigUnsigned total;              // every draw
  Fraction mean;
  Fraction variance;
};
RandomMatches randomMatches(const std::vector<TicketPool>& pools);

// One play's numbers, pool by pool as the pools are given.
using PooledPlay = std::vector<std::vector<int>>;

// The moments of the matches of a draw's plays added up, had the draw been a
// fair random draw.
struct FairMoments {
  double mean = 0;
  double variance = 0;
  double thirdCumulant = 0;  // the skew: a few plays' total is seldom far above its mean
};

// Exact, from how many of the plays share each number: plays made from the
// same hot numbers rise and fall together. Throws std::invalid_argument for
// a number outside its pool or twice in a play.
FairMoments fairMoments(const std::vector<TicketPool>& pools, const std::vector<PooledPlay>& plays);

// What one method made over the draws tested: for each draw, the matches
// of each of its plays (made from the draws before it only; every pool's
// added up, as randomMatches counts them), and the fairMoments of those
// plays.
struct MethodSample {
  std::string name;
  std::vector<std::vector<int>> matches;
  std::vector<FairMoments> fair;
  bool control = false;  // shown beside the others, never among the claims
};

struct MethodReport {
  std::string name;
  std::vector<std::uint64_t> distribution;  // distribution[m]: plays with m matches
  std::uint64_t plays = 0;
  double mean = 0;  // matches per play: the mean of the draws' means
  double low = 0;   // its 95% confidence interval
  double high = 0;
  double z = 0;       // how far above random, in standard deviations of a fair draw
  double pValue = 1;  // one-sided: of doing this well or better by chance
  bool betterThanRandom = false;
  bool control = false;
  std::size_t draws = 0;  // tested
  // The smallest effect these draws could show: the share by which the
  // method's mean matches per play would have to exceed random's for the
  // test to find it kDetectionPower of the time (0 for the control).
  double detectableShare = 0;
};

// Nine times in ten.
inline constexpr double kDetectionPower = 0.9;

// The error rate of the whole family of claims "this method beats random".
// A fair lottery gives none, so a claim needs strong evidence: at 1%, a
// player backtesting on a fair history is misled about once in a hundred.
inline constexpr double kBacktestFamilyLevel = 0.01;

// The test, for each method: a draw's plays share that draw, so a draw
// counts once, with the total matches X_d of its plays. Under a fair draw,
// independent of the draws before it that the plays were made from, X_d has
// the fairMoments given whatever the method, and so their sum T has the
// sums of them. p = P(T >= the total seen) is one-sided, since only doing
// better is claimed: the normal tail with the continuity correction and
// the first Edgeworth term for the skew (without it a few draws' worth of
// plays would be called lucky too often). Holm's step-down procedure over
// the methods keeps the chance of any false claim at most familyLevel,
// whatever the dependence between the methods. The confidence interval
// describes the method as it did: Student's t on the D draws' mean matches
// per play. A control (random plays) is reported the same way but is no
// claim: the family is the other methods. The detectable share is the
// normal approximation's: a mean shift of (z(1 - level/k) + z(power))
// fair standard deviations of T, k the claims, over the plays and
// random's mean.
// Throws std::invalid_argument for fewer than 2 draws, a draw without
// plays, a match count the game cannot give, or moments missing.
std::vector<MethodReport> backtestReports(const RandomMatches& random,
                                          const std::vector<MethodSample>& methods,
                                          double familyLevel = kBacktestFamilyLevel);

// Holm's step-down procedure: which of the p-values are rejected, keeping
// the family-wise error at most level.
std::vector<bool> holmRejections(const std::vector<double>& pValues, double level);

// The p-quantile (0 < p < 1) of the standard normal distribution.
double normalQuantile(double p);

// The p-quantile (0 < p < 1) of Student's t with `degrees` degrees of freedom.
double studentTQuantile(double p, int degrees);

}  // namespace orvello
