#include "files/failure.h"
#include "screens/datafile.h"
#include "screens/current_game.h"
#include "support/test_program.h"

// Any bytes as SETUP and as the game's datafile, through every reader.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  orvello::testing::TestProgram t;
  t.writeFile("SETUP", bytes);
  try {
    orvello::loadCurrentGame(t.program);
  } catch (const orvello::Failure&) {
  }
  // Whatever SETUP gave, read the datafile as a 6+1 and as a 3-digit game.
  for (const auto& game : {orvello::GameDefinition{"LOTTO", 6, 49, orvello::GameKind::LottoOrKeno, 1},
                           orvello::GameDefinition{"3-DIGIT", 3, 10, orvello::GameKind::DigitNumber, 0}}) {
    t.state().game = game;
    t.writeFile(orvello::datafileName(game), bytes);
    try {
      if (orvello::openAllValues(t.program)) orvello::readAllValues(t.program);
    } catch (const orvello::Failure&) {
    }
    try {
      orvello::loadForAppend(t.program);
    } catch (const orvello::Failure&) {
    }
    try {
      if (orvello::openRecords(t.program)) {
        const int count = orvello::readRecords(t.program);
        if (orvello::recordCountLimit(t.program, count) > orvello::kMaxRecords) __builtin_trap();
      }
    } catch (const orvello::Failure&) {
    }
  }
  return 0;
}
