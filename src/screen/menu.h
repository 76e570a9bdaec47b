// The program's text screen: title and status header, the PROPAGATION MENU with its
// sixteen regions and command legend, and the command loop.
#pragma once

#include <string>

#include "frame/zedoraze.h"

namespace zedoraze {

inline constexpr int kFirstMenuLine = 161;
inline constexpr int kLastMenuLine = 176;
inline constexpr std::int16_t kEnteredTransmitterRegion = 177;

// One line of the menu: where it stands, its name and the region it plots.
struct MenuEntry {
  int row;
  int col;
  const char* name;  // 22 characters
  int table_index;   // into RegionTable
};
// The sixteen lines in menu order (MenuLine 161 is entry 0).
extern const MenuEntry kMenu[16];

// The region table as the menu builds it anew (index 0 empty).
RegionTable make_region_table();
// The 17-character display line of a region: degrees, minutes and hemisphere of both.
std::string region_display_line(const RegionEntry& region);

void draw_frame(Program& program);
void build_menu(Program& program);
void draw_menu(Program& program);

enum class Command { Plot, Quit };
// Takes keys at the prompt "Enter Command:" until a plot or the quit is asked for. For a
// plot, `TxSource` and `PlotRegion` are set.
Command command_loop(Program& program);

}  // namespace zedoraze
