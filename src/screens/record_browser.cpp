/*
 * Pages through the datafile's records in memory, where they can be edited or deleted, and writes
 * changes back on leaving. run() takes the change lock, opens and reads the records and shows the
 * first; browse() then handles keys until one of them ends the visit. The shown record is
 * records_.value[current_], so paging moves an index while edits and deletions change the array
 * itself.
 */
#include "screens/record_browser.h"

#include <string>

#include "files/failure.h"
#include "screens/datafile.h"
#include "screens/current_game.h"

namespace orvello {

namespace {

// Holds references into the Program it was built from and must not outlive it. Paging and deleting
// keep current_ between 1 and records_.count, given at least one record.
class RecordBrowser {
 public:
  explicit RecordBrowser(Program& program)
      : program_(program),
        console_(program.console),
        records_(program.state.records),
        drawSize_(program.state.game.drawSize()) {}

  // Everything up to the save runs under one handler: any failure there
  // loses the unsaved changes and shows the missing-file notice.
  Next run() {
    // Held until the browser ends, so that no other instance changes the
    // datafile between this one's loading and its save.
    ChangeLock lock;
    try {
      // Has its own handler so that a datafile in use gets a different notice from one that is
      // missing or cannot be read.
      lock = lockDatafileForChange(program_);
    } catch (const FileInUse&) {
      return showInUseNotice(console_);
    }
    try {
      if (!openRecords(program_)) return showMissingFileNotice(console_);
      showLegend();
      const int read = readRecords(program_);
      console_.setColours(colours::kLightRed, colours::kBlue);
      console_.placeCursor({.row = 12, .column = 40});
      console_.printText("NUMBER OF RECORDS: ");
      console_.printNumber(static_cast<float>(read), true);
      // The total printed above is what was read; paging and deleting are bounded by this limit
      // instead.
      records_.count = recordCountLimit(program_, read);
      current_ = 1;
      showRecord();
      return browse();
    } catch (const Failure&) {
      return showMissingFileNotice(console_);
    }
  }

 private:
  void showLegend() {
    console_.clearScreen();
    showGameHeader(program_);
    console_.setColours(colours::kLightRed, colours::kBlue);
    struct Line {
      int row;
      int colour;
      const char* text;
    };
    for (const Line& line : {Line{15, colours::kLightCyan, "PgDn = Next Record"},
                             Line{16, colours::kLightCyan, "PgUp = Previous Record"},
                             Line{17, colours::kLightCyan, "Home = First Record (Latest Entry)"},
                             Line{18, colours::kLightCyan, "End  = Last Record (Oldest Entry)"},
                             Line{19, colours::kYellow, " Y   = EDIT RECORD"},
                             Line{20, colours::kYellow, " D   = DELETE RECORD"},
                             Line{21, colours::kLightCyan, "Esc  = Exit and Save Changes"}}) {
      console_.setColours(line.colour, colours::kBlue);
      console_.placeCursor({.row = line.row, .column = 40});
      console_.printText(line.text, true);
    }
  }

  Next browse() {
    for (;;) {
      const Key key = console_.waitKey();
      if (isLetter(key, 'Y')) {
        edit();
      } else if (isLetter(key, 'D')) {
        // With one record left, deleting it would leave current_ nothing to point at, so the
        // datafile itself goes and the visit ends, whatever else was changed.
        if (records_.count == 1) {
          showWaitMarker(console_);
          return deleteDatafile(program_);
        }
        deleteShown();
      } else if (key == keys::kEsc) {
        return changed_ ? saveRecords(program_) : Next::MainMenu;
      } else if (key == keys::kHome) {
        current_ = 1;
        showRecord();
      } else if (key == keys::kEnd) {
        current_ = records_.count;
        showRecord();
      } else if (key == keys::kPgUp) {
        if (current_ > 1) --current_;
        showRecord();
      } else if (key == keys::kPgDn && current_ < records_.count) {
        ++current_;
        showRecord();
      }
    }
  }

  // Gives a reference, so assigning to it changes the shown record at once; positions count from
  // 1.
  float& value(int position) { return records_.value[current_][position]; }

  void showRecord() {
    console_.setColours(colours::kLightRed, colours::kBlue);
    console_.placeCursor({.row = 12, .column = 3});
    console_.printFormatted("\\         \\####", {"RECORD #: ", current_});
    showValueLines();
  }

  void showValueLines() {
    for (int position = 1; position <= drawSize_; ++position) {
      console_.placeCursor({.row = 12 + position, .column = 5});
      console_.printFormatted("##)  ###", {position, value(position)});
    }
  }

  // Wipes what an edit left and shows the record's values again.
  void redrawValueLines() {
    console_.setColours(colours::kLightRed, colours::kBlue);
    console_.placeCursor({.row = 10, .column = 15});
    console_.printText(std::string(9, ' '));
    for (int position = 1; position <= drawSize_; ++position) {
      console_.placeCursor({.row = 12 + position, .column = 16});
      console_.printText(std::string(5, ' '));
      console_.placeCursor({.row = 12 + position, .column = 5});
      console_.printFormatted("##)  ###", {position, value(position)});
    }
  }

  // A refused answer keeps the old value and the edit goes on.
  void edit() {
    const GameDefinition& game = program_.state.game;
    const bool digitGame = isDigitGame(game);
    // Set before anything is typed, so an edit whose answers are all refused still causes a save
    // on Esc.
    changed_ = true;
    console_.placeCursor({.row = 10, .column = 15});
    console_.setColours(colours::kLightGreen);
    console_.printText("NEW INPUT");
    for (int position = 1; position <= drawSize_; ++position) {
      const float old = value(position);
      console_.placeCursor({.row = 12 + position, .column = 16});
      value(position) = console_.lineInputTextValue("");
      // The answer is already in the record here, so a refusal must put the old value back. A
      // digit game refuses 12 with a beep; with a highestNumber of 49, both 50 and 0 are refused
      // without one.
      if (digitGame) {
        if (value(position) > 9) {
          value(position) = old;
          console_.beep();
        }
      } else if (value(position) > game.highestNumber || value(position) < 1) {
        value(position) = old;
      }
      console_.placeCursor({.row = 12 + position, .column = 17});
      console_.printNumber(value(position), true);
    }
    redrawValueLines();
  }

  // Only the draws move up; each record keeps its own end-marker position.
  void deleteShown() {
    showWaitMarker(console_);
    changed_ = true;
    // Runs upward so that each record is copied before it is overwritten: deleting 3 of 5 moves 4
    // to 3 and 5 to 4, and the count becomes 4.
    for (int record = current_ + 1; record <= records_.count; ++record) {
      for (int position = 1; position <= drawSize_; ++position) {
        records_.value[record - 1][position] = records_.value[record][position];
      }
    }
    --records_.count;
    clearWaitMarker(console_);
    // After deleting the last record, say 5 of 5, current_ steps back to 4 and the record number
    // is redrawn; otherwise the number still fits and redrawing the values is enough.
    if (current_ > records_.count) {
      current_ = records_.count;
      showRecord();
    } else {
      redrawValueLines();
    }
  }

  Program& program_;
  ConsoleServices& console_;
  HistoryRecords& records_;
  const int drawSize_;
  int current_ = 1;
  // Set by edit() and deleteShown(); decides whether Esc saves.
  bool changed_ = false;
};

}  // namespace

Next recordBrowser(Program& program) { return RecordBrowser(program).run(); }

}  // namespace orvello
