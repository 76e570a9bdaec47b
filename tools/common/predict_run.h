// zedoraze-predict: the options, the path they describe, and the prediction printed as a
// table for people or as csv, tsv or json for programs. The prediction is the graph's own:
// draw_muf_graph computes every hour, and the curve points are those it draws.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/position_input.h"
#include "platform/graphics_screen.h"
#include "plot/graph.h"

namespace tools {

enum class Format { Table, Csv, Tsv, Json };

struct PredictOptions {
  bool help = false;
  bool version = false;
  int region_line = 0;  // menu line 1-16, 0 when not given
  std::optional<Coordinate> tx_lat, tx_lon, rx_lat, rx_lon;
  std::filesystem::path dir = ".";
  std::optional<std::string> date;       // "MM-DD", passed the date prompt's tests
  std::optional<float> ssn;              // --ssn
  std::optional<std::string> flux_text;  // --flux: digits, 60 to 250
  bool long_path = false;
  bool all_regions = false;
  Format format = Format::Table;
  bool format_given = false;
  std::optional<std::filesystem::path> png;
  int scale = 2;
};

// Reads the command line (without the program name). Throws platform::FatalError
// (status 2) with one sentence naming the argument at fault.
PredictOptions parse_predict_args(const std::vector<std::string>& args);

// The menu line (1-16) of --region: its number as on the screen, or a word found in
// exactly one region's name, case ignored ("tokyo"). Throws (status 2) when it matches
// no region or several.
int find_region(std::string_view word);

// The menu's name of a line, without its trailing blanks.
std::string region_name(int menu_line);

std::string predict_usage();

// One end of the path and where it came from, for the heading of the table.
struct PathEnd {
  propagation::Position where;
  std::string source;  // "N. AMERICA (Kansas)", "COM.DAT", "--rx-lat/--rx-lon"
};

// Everything the graph is given, with where both ends came from.
struct PathRequest {
  plot::GraphInputs inputs;
  PathEnd tx, rx;
};

// The inputs of the run, reading COM.DAT and TEMP.DAT of the directory where the options
// leave values to them. A missing data file reads as zero bytes, as in the program, and
// adds a line to `notes`; an unreadable one throws (status 2).
PathRequest make_request(const PredictOptions& options, std::vector<std::string>& notes);
// The same request with the transmitter at a menu line's region.
PathRequest with_region(PathRequest request, int menu_line);

// One hour as the graph has it: the prediction and the point drawn for it (pixels, after
// the graph's clamping to its frame).
struct HourRow {
  float hour = 0;
  propagation::HourPrediction p;
  int x = 0, muf_y = 0, luf_y = 0;
};

struct PathResult {
  std::vector<HourRow> hours;     // 0 to 24
  plot::PathFigures figures;      // of hour 24, as printed
  std::string title, row2, row3;  // the graph's top three text rows, as printed there
};

// Draws the graph onto `screen` (the picture --png writes) and reads back its figures.
PathResult run_path(const PathRequest& request, platform::GraphicsScreen& screen);

std::string format_path(const PathRequest& request, const PathResult& result, Format format);

struct RegionResult {
  int menu_line;
  PathResult result;
};
std::string format_all_regions(const PathRequest& request, const std::vector<RegionResult>& regions,
                               Format format);

}  // namespace tools
