// ZEDORAZE, the propagation module: the state of one run and the main procedure.
//
// The shared state lives for the whole run; the main procedure's own state as long as
// it. Both are plain structs owned by the main procedure and handed to the other parts
// by reference, so a test can start every run from a fresh state and a scripted console.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/console.h"
#include "platform/record_file.h"

namespace zedoraze {

// One region of the menu: two ten-character position strings.
struct RegionEntry {
  std::string Long;
  std::string Lat;
};

// Index 0 is never filled; the menu regions are 1 to 16.
using RegionTable = std::array<RegionEntry, 17>;

// Flags are reals that hold whole numbers and are compared with 1.
struct SharedState {
  std::string StatusRecord;  // record 1 of TEMP.DAT, 52 bytes, read once at start-up
  std::string ConfigRecord;  // record 1 of COM.DAT, 98 bytes, read again when needed
  float SunspotNumber = 0;
  std::string TxLongitude;
  std::string TxLatitude;
  float TxSource = 0;  // 0: transmitter from the highlighted region; 2: entered
  std::string RxLongitude;
  std::string RxLatitude;
  float RxEntered = 0;  // 1 once the (R)eceiver command ran
  std::string DateText;
  float LongPath = 0;
  RegionTable Regions;
};

// The twelve display texts of the receiver status panel, in the order they are passed.
struct StatusFields {
  std::string Frequency, Nb, Agc, Notch, Ant, Mode, Band, Vfo, Synchro, Scan, Channel, Rf;
};

struct MainState {
  int MenuLine = 0;             // 161 to 176, the highlighted menu line
  std::int16_t PlotRegion = 0;  // 160 + region index, or 177 for the entered transmitter
  std::string FluxText;
  std::string StationName;
  std::string StatusText;
  StatusFields Fields;
  std::array<std::string, 17> RegionLines;  // 17-character display line per region index
};

// Everything one run works with.
struct Program {
  explicit Program(platform::Console& c) : console(c) {}
  platform::Console& console;
  std::filesystem::path data_dir;  // empty: the current directory
  platform::RecordFile temp;       // TEMP.DAT, records of 52 bytes
  platform::RecordFile com;        // COM.DAT, records of 98 bytes
  SharedState shared;
  MainState main;
};

// Start-up, then the command loop until (Q)uit, which closes both files and starts VT.
// Returns only where the console's program start returns (the scripted console).
void main_procedure(Program& program);

}  // namespace zedoraze
