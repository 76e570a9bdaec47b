#include "screen/menu.h"

#include <cctype>

#include "screen/prompts.h"
#include "screen/status_panel.h"

namespace zedoraze {

namespace {
constexpr std::uint8_t kDoubleLine = 205;  // ═
constexpr std::uint8_t kDoubleTee = 203;   // ╦
constexpr std::uint8_t kDoubleBar = 186;   // ║
constexpr std::uint8_t kDegree = 248;      // °
constexpr std::uint8_t kMinute = 39;       // '
constexpr int kRowWidth = 79;              // column 80 is never painted
}  // namespace

const MenuEntry kMenu[16] = {
    {16, 1, "N. AMERICA (Kansas)   ", 16},  {17, 1, "C. AMERICA (Belize)   ", 1},
    {18, 1, "S. AMERICA (Brasila)  ", 2},   {19, 1, "SCAND. (Stockholm)    ", 4},
    {20, 1, "N. EUROPE (Warsaw)    ", 14},  {21, 1, "S. EUROPE (Athens)    ", 13},
    {22, 1, "W. EUROPE (London)    ", 3},   {23, 1, "E. EUROPE (Moscow)    ", 5},
    {16, 41, "N.AF. (Tunis)         ", 15}, {17, 41, "C. AFRICA (Zaire)     ", 7},
    {18, 41, "S.AF.(Johannesburg)   ", 8},  {19, 41, "MID. EAST (Kuwait)    ", 6},
    {20, 41, "INDIA (New Delhi)     ", 9},  {21, 41, "SE ASIA (Singapore)   ", 12},
    {22, 41, "FAR EAST (Tokyo)      ", 10}, {23, 41, "AUSTRALIA (Melbourne) ", 11},
};

RegionTable make_region_table() {
  RegionTable t;
  t[1] = {" 88  45  W", " 17  00  N"};
  t[2] = {" 47  55  W", " 15  47  S"};
  t[3] = {" 00  07  W", " 51  30  N"};
  t[4] = {" 18  00  E", " 59  16  N"};
  t[5] = {" 37  35  E", " 55  45  N"};
  t[6] = {" 47  45  E", " 29  30  N"};
  t[7] = {" 24  00  E", " 02  00  S"};
  t[8] = {" 28  03  E", " 26  12  S"};
  t[9] = {" 77  15  E", " 28  19  N"};
  t[10] = {"139  46  E", " 35  42  N"};
  t[11] = {"145  00  E", " 37  50  S"};
  t[12] = {"103  51  E", " 01  17  N"};
  t[13] = {" 36  44  E", " 37  59  N"};
  t[14] = {" 21  00  E", " 52  10  N"};
  t[15] = {" 10  10  E", " 36  48  N"};
  t[16] = {" 94  38  W", " 39  06  N"};
  return t;
}

std::string region_display_line(const RegionEntry& region) {
  // Characters 1-3, 5-7 and 9-10 of each string: the degree and minute separators go,
  // the menu draw puts its own degree sign and minute mark in their places.
  auto part = [](const std::string& s) { return s.substr(0, 3) + s.substr(4, 3) + s.substr(8, 2); };
  return part(region.Long) + " " + part(region.Lat);
}

void draw_frame(Program& p) {
  platform::TextScreen& s = p.console.text();
  s.set_color(7, 1);
  s.print_at(1, 1, "                     VORTANE: COMMUNICATIONS RECEIVER");
  s.print_at(2, 1, "         TERMINAL CONTROL PROGRAM AND SHORTWAVE BROADCAST DATABASE");
  s.print_at(5, 1, "FREQUENCY  NB   AGC  RF   NOTCH  ANT");
  s.print_at(5, 37, "  MODE  BAND   VFO  SYNCHRO  SCAN  CHANNEL");
  s.set_color(0, 6);
  s.fill(6, 1, kRowWidth, kDoubleLine);
  s.set_color(14, 6);
  s.fill(7, 1, kRowWidth, ' ');
  s.set_color(0, 6);
  s.fill(8, 1, kRowWidth, kDoubleLine);
  decode_status(p.main.StatusText, p.main.Fields);
  show_status(s, p.main.Fields);
  s.set_color(7, 1);
  s.fill(14, 1, kRowWidth, kDoubleLine);
}

void build_menu(Program& p) {
  platform::TextScreen& s = p.console.text();
  s.locate(9, 1, true);
  for (int row = 9; row <= 13; ++row) s.fill(row, 1, kRowWidth, ' ');
  s.print_at(13, 1, "                                 PROPAGATION MENU");
  s.fill(14, 1, kRowWidth, kDoubleLine);
  s.fill(24, 1, kRowWidth, ' ');
  s.fill(25, 1, kRowWidth, ' ');
  s.set_color(12, 1);
  const struct {
    int row, col;
    const char* text;
  } legend[] = {{24, 1, "<ENTER>"},        {24, 18, "]/[ = Dwn/Up"}, {24, 40, "(S)tation"},
                {24, 60, "(D)ate"},        {24, 73, "(F)lux#"},      {25, 1, "(P)lot"},
                {25, 18, "(T)ransmitter"}, {25, 40, "(R)eceiver"},   {25, 60, "(L)ong"},
                {25, 73, "(Q)uit"}};
  for (const auto& l : legend) s.print_at(l.row, l.col, l.text);
  s.set_color(0, 3);
  for (int row = 15; row <= 23; ++row) s.fill(row, 1, kRowWidth, ' ');
  s.set_color(7, 1);
  s.fill(14, 40, 1, kDoubleTee);
  for (int row = 15; row <= 23; ++row) s.fill(row, 40, 1, kDoubleBar);
  s.set_color(0, 6);
  s.print_at(15, 1, "       REGION           LONG      LAT  ");
  s.print_at(15, 41, "       REGION           LONG      LAT  ");
  p.shared.Regions = make_region_table();
  for (int i = 1; i <= 16; ++i) p.main.RegionLines[i] = region_display_line(p.shared.Regions[i]);
}

void draw_menu(Program& p) {
  platform::TextScreen& s = p.console.text();
  s.set_color(0, 3);
  for (int line = 0; line < 16; ++line) {
    const MenuEntry& e = kMenu[line];
    if (p.main.MenuLine == kFirstMenuLine + line) {
      s.set_color(7, 4);
      p.main.PlotRegion = static_cast<std::int16_t>(160 + e.table_index);
    } else {
      s.set_color(0, 3);
    }
    s.print_at(e.row, e.col, std::string(e.name) + p.main.RegionLines[e.table_index]);
    s.fill(e.row, e.col + 34, 1, kDegree);
    s.fill(e.row, e.col + 37, 1, kMinute);
    s.fill(e.row, e.col + 25, 1, kDegree);
    s.fill(e.row, e.col + 28, 1, kMinute);
  }
}

namespace {

void move_highlight(Program& p, int step) {
  p.main.MenuLine += step;
  if (p.main.MenuLine > kLastMenuLine) p.main.MenuLine = kFirstMenuLine;
  if (p.main.MenuLine < kFirstMenuLine) p.main.MenuLine = kLastMenuLine;
  draw_menu(p);
}

}  // namespace

Command command_loop(Program& p) {
  platform::TextScreen& s = p.console.text();
  for (;;) {
    s.set_color(7, 1);
    s.print_at(9, 1, "Enter Command:");
    for (bool prompt_again = false; !prompt_again;) {
      const platform::Key key = p.console.poll_key();
      // Cursor and function keys arrive as two characters and match no command.
      const char k = key.size() == 1 ? key[0] : '\0';
      const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(k)));
      prompt_again = true;
      if (upper == 'Q') return Command::Quit;
      if (k == ']') {
        move_highlight(p, +1);
      } else if (k == '[') {
        move_highlight(p, -1);
      } else if (k == platform::kEnter) {
        p.shared.TxSource = 0;
        return Command::Plot;
      } else if (upper == 'F') {
        flux_command(p);
      } else if (upper == 'P') {
        if (plot_confirmation(p)) return Command::Plot;
      } else if (upper == 'T') {
        transmitter_command(p);
      } else if (upper == 'S') {
        station_command(p);
      } else if (upper == 'R') {
        receiver_command(p);
      } else if (upper == 'D') {
        date_command(p);
      } else if (upper == 'L') {
        p.shared.LongPath = p.shared.LongPath != 1 ? 1 : 0;
      } else {
        prompt_again = false;  // nothing to do: poll again without printing the prompt
      }
    }
  }
}

}  // namespace zedoraze
