/* The yardstick orvello is measured against: about the least a full-screen
 * ncursesw program can do. It draws one coloured 80x25 screen ending in the
 * same wide "TM" as orvello's title, then redraws every cell for each key
 * (each cell changes, so all of them are sent); "q" ends it. */
#define _XOPEN_SOURCE_EXTENDED 1
#include <curses.h>
#include <locale.h>

static void drawScreen(int round) {
  for (int y = 0; y < LINES; ++y) {
    attrset(COLOR_PAIR(1 + (y + round) % 7));
    for (int x = 0; x < COLS; ++x) mvaddch(y, x, (chtype)('A' + (x + y + round) % 26));
  }
  mvaddwstr(12, 58, L"\uFF34\uFF2D");
  refresh();
}

int main(void) {
  setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  nonl();
  curs_set(0);
  start_color();
  for (short pair = 1; pair <= 7; ++pair) init_pair(pair, (short)(8 + pair), (short)(pair % 8));
  int round = 0;
  drawScreen(round);
  for (;;) {
    const int key = getch();
    if (key == 'q' || key == ERR) break;
    drawScreen(++round);
  }
  endwin();
  return 0;
}
