#pragma once

// How the screen's glyphs reach a terminal whose character set is not
// UTF-8: each one as that character set has it, else as the terminal's line
// drawing, else as a printable ASCII character; always as many columns wide
// as the glyph, so that no position on the screen moves.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orvello {

// What stands for a glyph where the character set lacks it: its letter in
// the VT100 line-drawing set, as terminfo's acsc names them (0: none; a
// double line is drawn single, as those terminals can), and a printable
// ASCII character for terminals without that line drawing.
struct StandIn {
  char lineDrawing = 0;
  char ascii = ' ';
  bool operator==(const StandIn&) const = default;
};

// For the glyphs of code page 437 and the full-width forms of ASCII; '?'
// for any other.
StandIn standIn(char32_t glyph);

struct GlyphBytes {
  std::string bytes;
  bool lineDrawing = false;  // to be sent in the terminal's line-drawing set
  bool operator==(const GlyphBytes&) const = default;
};

// The bytes of every glyph the screens show, worked out once.
class GlyphTable {
 public:
  // The character set's bytes for a glyph that many columns wide; nothing
  // where it has none.
  using Encode = std::function<std::optional<std::string>(char32_t glyph, int columns)>;

  // The terminal's acsc (pairs of a VT100 letter and the terminal's own
  // character for it) and the strings that go into its line-drawing set and
  // back (smacs, rmacs): without both, no line drawing.
  GlyphTable(const Encode& encode, std::string_view acsc, std::string enter, std::string leave);

  // A glyph beyond the code page and the full-width forms is worked out
  // at each call, without its line drawing.
  GlyphBytes operator[](char32_t glyph) const;

  // Appends the glyph, going into or out of the line-drawing set as it
  // needs; inLineDrawing carries where the terminal is from one to the next.
  void append(std::string& out, char32_t glyph, bool& inLineDrawing) const;
  void leaveLineDrawing(std::string& out, bool& inLineDrawing) const;

 private:
  GlyphBytes formsOf(char32_t glyph, int columns, std::string_view acsc) const;

  Encode encode_;
  std::unordered_map<char32_t, GlyphBytes> glyphs_;
  std::string enter_, leave_;
};

}  // namespace orvello
