#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvello {

// A ticket of a wheel: positions 0..numbers-1 among the player's numbers,
// ascending.
using Ticket = std::vector<int>;

struct Construction {
  std::string name;
  std::vector<Ticket> tickets;
};

// A Steiner system S(t,k,v): every t of the v points in exactly one block.
struct Design {
  int t, k, v;
  std::string family;  // how it is made: "the inversive plane of order 5"
  std::vector<Ticket> blocks;
};

// Those built here: S(5,8,24) and S(5,6,12) from the Golay codes, the
// inversive planes S(3,6,26) and S(3,5,17) over GF(25) and GF(16), the
// projective planes S(2,q+1,q^2+q+1) for q = 2, 3, 4, 5, 7 and the affine
// planes S(2,q,q^2) for q = 3, 4, 5, 7, 8 (up to 64 points), and each one
// derived from these at a point, down to pairs: S(4,7,23), S(3,6,22),
// S(4,5,11), S(3,4,10), S(2,5,25), S(2,4,16) among them.
const std::vector<Design>& knownDesigns();

// The smallest wheel built here without a search for v numbers in tickets
// of k holding t of any m, if one is known: a design that fits, or one on
// more numbers, of smaller blocks or holding more, cut down to the v
// numbers and its blocks filled up to k; or the numbers shared out between
// tickets so that a draw must put t into one of them.
std::optional<Construction> knownConstruction(int v, int k, int t, int m);

// The blocks of the Steiner systems, from the codewords of the extended
// Golay codes.
std::vector<Ticket> steiner5612();   // hexads of the ternary code
std::vector<Ticket> steiner4511();   // those through point 11, less it
std::vector<Ticket> steiner3622();   // octads through points 22 and 23, less them

}  // namespace orvello
