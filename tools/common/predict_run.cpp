#include "common/predict_run.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

#include "common/arguments.h"
#include "common/data_file.h"
#include "common/tool_text.h"
#include "datafiles/records.h"
#include "platform/console.h"
#include "propagation/numtext.h"
#include "screen/menu.h"
#include "screen/prompts.h"

namespace tools {
namespace {

constexpr int kRegionBase = 160;
constexpr std::int16_t kOwnTransmitter = 177;

bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string parse_flux(const std::string& text) {
  if (!all_digits(text))
    refuse("--flux: " + quote_typed(text) +
           " is not a whole number (the flux prompt takes digits only)");
  const float flux = propagation::numeric_value(text);
  if (flux < 60.0f || flux > 250.0f)
    refuse("--flux: " + quote_typed(text) +
           " is outside 60 to 250, the solar flux the program takes");
  return text;
}

std::string parse_date(const std::string& text) {
  if (text.size() != 5 || !zedoraze::valid_date_text(text))
    refuse("--date: " + quote_typed(text) +
           " is no date MM-DD the program takes (month 01 to 12, day 00 to 39, February to 29)");
  return text;
}

int parse_scale(const std::string& text) {
  if (!all_digits(text) || text.size() > 2 || std::stoi(text) < 1 || std::stoi(text) > 16)
    refuse("--scale: " + quote_typed(text) + " is not a whole number from 1 to 16");
  return std::stoi(text);
}

Format parse_format(const std::string& text) {
  if (text == "table") return Format::Table;
  if (text == "csv") return Format::Csv;
  if (text == "tsv") return Format::Tsv;
  if (text == "json") return Format::Json;
  refuse("--format: " + quote_typed(text) + " is not one of table, csv, tsv, json");
}

}  // namespace

std::string region_name(int menu_line) {
  std::string name = zedoraze::kMenu[menu_line - 1].name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

int find_region(std::string_view word) {
  const std::string typed(word);
  if (all_digits(typed)) {
    const int line = typed.size() <= 2 ? std::stoi(typed) : 0;
    if (line < 1 || line > 16)
      refuse("--region: " + quote_typed(typed) + " is no menu line; the lines are 1 to 16");
    return line;
  }
  const std::string wanted = lower(typed);
  std::vector<int> matches;
  for (int line = 1; line <= 16; ++line) {
    const std::string name = lower(region_name(line));
    if (name == wanted) return line;
    if (!wanted.empty() && name.find(wanted) != std::string::npos) matches.push_back(line);
  }
  if (matches.size() == 1) return matches[0];
  if (matches.empty())
    refuse("--region: " + quote_typed(typed) + " is in no region's name (--help lists them)");
  std::string names;
  for (int line : matches) names += (names.empty() ? "" : ", ") + region_name(line);
  refuse("--region: " + quote_typed(typed) + " is in several names (" + names +
         "); give more of the name or the line number");
}

PredictOptions parse_predict_args(const std::vector<std::string>& args) {
  PredictOptions o;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string option = args[i];
    const std::optional<std::string> attached = split_attached_value(option);
    if (option.rfind("-", 0) != 0 || option == "-")
      refuse(quote_typed(option) + ": unexpected argument (see --help)");
    if (!seen.insert(option).second) refuse(option + ": given twice");
    auto value = [&]() -> std::string {
      if (attached) return *attached;
      if (i + 1 >= args.size()) refuse(option + ": needs a value (see --help)");
      return args[++i];
    };
    auto flag = [&] {
      if (attached) refuse(option + ": takes no value");
    };

    if (option == "--help" || option == "-h") {
      flag();
      o.help = true;
    } else if (option == "--version") {
      flag();
      o.version = true;
    } else if (option == "--region") {
      o.region_line = find_region(value());
    } else if (option == "--tx-lat") {
      o.tx_lat = parse_coordinate(value(), Axis::Latitude, option);
    } else if (option == "--tx-lon") {
      o.tx_lon = parse_coordinate(value(), Axis::Longitude, option);
    } else if (option == "--rx-lat") {
      o.rx_lat = parse_coordinate(value(), Axis::Latitude, option);
    } else if (option == "--rx-lon") {
      o.rx_lon = parse_coordinate(value(), Axis::Longitude, option);
    } else if (option == "--dir") {
      o.dir = value();
      if (o.dir.empty()) refuse("--dir: needs a directory");
    } else if (option == "--date") {
      o.date = parse_date(value());
    } else if (option == "--ssn") {
      o.ssn = parse_sunspot_number("--ssn", value());
    } else if (option == "--flux") {
      o.flux_text = parse_flux(value());
    } else if (option == "--long-path") {
      flag();
      o.long_path = true;
    } else if (option == "--all-regions") {
      flag();
      o.all_regions = true;
    } else if (option == "--format") {
      o.format = parse_format(value());
      o.format_given = true;
    } else if (option == "--png") {
      const std::string path = value();
      if (path.empty()) refuse("--png: needs a file name");
      o.png = path;
    } else if (option == "--scale") {
      o.scale = parse_scale(value());
    } else {
      refuse(quote_typed(option) + ": unknown option (see --help)");
    }
  }
  if (o.help || o.version) return o;

  const bool tx = o.tx_lat || o.tx_lon;
  if (o.all_regions && (o.region_line || tx))
    refuse("--all-regions: goes through every region; leave out --region, --tx-lat and --tx-lon");
  if (o.all_regions && o.png) refuse("--png: draws one path; leave out --all-regions");
  if (o.region_line && tx) refuse("--region: give either --region or --tx-lat and --tx-lon");
  if (o.tx_lat && !o.tx_lon) refuse("--tx-lat: needs --tx-lon as well");
  if (o.tx_lon && !o.tx_lat) refuse("--tx-lon: needs --tx-lat as well");
  if (o.rx_lat && !o.rx_lon) refuse("--rx-lat: needs --rx-lon as well");
  if (o.rx_lon && !o.rx_lat) refuse("--rx-lon: needs --rx-lat as well");
  if (!o.all_regions && !o.region_line && !tx)
    refuse("--region: the transmitter is missing: give --region R, or --tx-lat and --tx-lon");
  if (o.ssn && o.flux_text) refuse("--flux: give either --ssn or --flux");
  if (seen.count("--scale") && !o.png) refuse("--scale: is the scale of --png; give --png too");
  return o;
}

std::string predict_usage() {
  std::string text =
      "Usage: zedoraze-predict (--region R | --tx-lat LAT --tx-lon LON | --all-regions)\n"
      "                        [--rx-lat LAT --rx-lon LON] [--dir DIR] [--date MM-DD]\n"
      "                        [--ssn N | --flux F] [--long-path]\n"
      "                        [--format table|csv|tsv|json] [--png FILE [--scale K]]\n"
      "\n"
      "Predicts the maximum and the lowest usable frequency (MHz) of a path for every hour\n"
      "from 0 to 24 UTC, exactly as the graph of zedoraze draws them.\n"
      "\n"
      "  --region R       transmitter at a menu region: its line number or a word of its name\n"
      "  --tx-lat/--tx-lon, --rx-lat/--rx-lon\n"
      "                   positions with their hemisphere letter: \"39 06 N\", \"39:06N\",\n"
      "                   \"39.1N\", \"94.633W\", or the program's own \" 39  06  N\"\n"
      "  --dir DIR        where COM.DAT (the station, when no --rx-*) and TEMP.DAT (the\n"
      "                   sunspot number and flux text) are read; default the current one\n"
      "  --date MM-DD     default today\n"
      "  --ssn N          sunspot number; --flux F: solar flux 60 to 250, turned into one\n"
      "                   as the (F)lux# command does; default the sunspot number of TEMP.DAT\n"
      "  --long-path      the long way round\n"
      "  --format         table (default), or csv, tsv, json: hour, muf, luf, the drawn\n"
      "                   points x, muf_y, luf_y, and miles, hops, beam_heading\n"
      "  --all-regions    every region of the menu, hour by hour\n"
      "  --png FILE       the graph as a picture, each pixel K x K (--scale, default 2);\n"
      "                   prints nothing else unless --format is given\n"
      "\n"
      "Regions:\n";
  for (int line = 1; line <= 16; ++line) {
    char row[64];
    if (line % 2)
      std::snprintf(row, sizeof row, "  %2d %-24s", line, region_name(line).c_str());
    else
      std::snprintf(row, sizeof row, "  %2d %s\n", line, region_name(line).c_str());
    text += row;
  }
  return text + "\nExit status: 0 done, 2 refused input (nothing written), 1 failed to write.\n";
}

PathRequest make_request(const PredictOptions& o, std::vector<std::string>& notes) {
  std::error_code ec;
  if (!std::filesystem::is_directory(o.dir, ec))
    refuse("--dir: " + quote_typed(o.dir.string()) + " is not a directory");

  PathRequest r;
  plot::GraphInputs& in = r.inputs;
  if (o.region_line) {
    r = with_region(std::move(r), o.region_line);
  } else if (o.tx_lat) {
    in.PlotRegion = kOwnTransmitter;
    r.tx = {to_position(*o.tx_lat, *o.tx_lon), "--tx-lat/--tx-lon"};
  }

  if (o.rx_lat) {
    r.rx = {to_position(*o.rx_lat, *o.rx_lon), "--rx-lat/--rx-lon"};
  } else {
    const DataFile com = read_data_file(o.dir / datafiles::kConfigFileName);
    if (!com.exists)
      notes.push_back("no COM.DAT in " + quote_typed(o.dir.string()) +
                      ": the receiver is at latitude 0, longitude 0, as in the program "
                      "(zedoraze-files set-station stores your station)");
    const datafiles::ConfigRecord config = datafiles::decode_config_record(com.bytes);
    r.rx = {propagation::parse_position(config.ReceiverLatitude, config.ReceiverLongitude),
            "COM.DAT"};
  }

  if (o.flux_text) {
    in.FluxText = *o.flux_text;
    in.SunspotNumber = zedoraze::flux_to_sunspot(propagation::numeric_value(*o.flux_text));
  } else {
    const DataFile temp = read_data_file(o.dir / datafiles::kStatusFileName);
    if (!temp.exists && !o.ssn)
      notes.push_back("no TEMP.DAT in " + quote_typed(o.dir.string()) +
                      ": the sunspot number is 0, as in the program (give --ssn or --flux)");
    const datafiles::StatusRecord status = datafiles::decode_status_record(temp.bytes);
    in.FluxText = status.FluxText;
    in.SunspotNumber = o.ssn ? *o.ssn : status.SunspotNumber;
  }

  in.DateText = o.date ? *o.date : local_date_text();
  in.LongPath = o.long_path ? 1.0f : 0.0f;
  in.rx = r.rx.where;
  in.tx = r.tx.where;
  return r;
}

PathRequest with_region(PathRequest request, int menu_line) {
  const zedoraze::RegionTable table = zedoraze::make_region_table();
  const int index = zedoraze::kMenu[menu_line - 1].table_index;
  request.tx = {propagation::parse_position(table[index].Lat, table[index].Long),
                region_name(menu_line)};
  request.inputs.tx = request.tx.where;
  request.inputs.PlotRegion = static_cast<std::int16_t>(kRegionBase + index);
  return request;
}

namespace {

// A row of the graph's text layer as it was printed: cells never printed hold 0 and end
// the row; what was printed is shown as the screen shows it.
std::string text_row(const platform::GraphicsScreen& screen, int row) {
  std::string bytes;
  for (int col = 1; col <= platform::GraphicsScreen::kTextCols; ++col)
    bytes += static_cast<char>(screen.text_at(row, col));
  while (!bytes.empty() && (bytes.back() == '\0' || bytes.back() == ' ')) bytes.pop_back();
  return glyphs(bytes);
}

std::string trim(std::string s) {
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

}  // namespace

PathResult run_path(const PathRequest& request, platform::GraphicsScreen& screen) {
  const plot::GraphFigures figures = plot::draw_muf_graph(screen, request.inputs);
  PathResult result;
  result.figures = figures.last;
  // The points come from the graph's own hour drawing, replayed on a scratch screen, so
  // they are the clamped points the picture holds.
  platform::GraphicsScreen scratch;
  plot::CurveState state;
  for (int i = 0; i < plot::kHours; ++i) {
    const propagation::HourPrediction& p = figures.hours[i];
    const float hour = static_cast<float>(i);
    plot::draw_hour(scratch, state, hour, p.muf, p.luf);
    result.hours.push_back(
        {hour, p, plot::to_pixel(state.x), plot::to_pixel(state.y1), plot::to_pixel(state.y2)});
  }
  result.title = trim(text_row(screen, 1));
  result.row2 = text_row(screen, 2);
  result.row3 = text_row(screen, 3);
  return result;
}

namespace {

std::string end_line(const char* label, const PathEnd& end) {
  char text[128];
  std::snprintf(text, sizeof text, "%-12s %10s %10s   ", label,
                degrees_text(end.where.lat, Axis::Latitude).c_str(),
                degrees_text(end.where.lon, Axis::Longitude).c_str());
  return text + end.source + "\n";
}

std::string conditions_line(const PathRequest& r) {
  return "Date " + glyphs(r.inputs.DateText) + "   sunspot number " +
         short_real(r.inputs.SunspotNumber) +
         (r.inputs.LongPath == 1.0f ? "   long path\n" : "   short path\n");
}

std::string hour_table(const PathResult& result) {
  std::string text = "  UTC   MUF MHz   LUF MHz\n";
  for (const HourRow& h : result.hours) {
    char row[96];
    std::snprintf(row, sizeof row, "  %3.0f  %8.2f  %8.2f\n", static_cast<double>(h.hour),
                  static_cast<double>(h.p.muf), static_cast<double>(h.p.luf));
    text += row;
  }
  return text;
}

const char* separator(Format f) {
  return f == Format::Tsv ? "\t" : ",";
}

std::string field(Format f, std::string_view text) {
  return f == Format::Csv ? csv_field(text) : std::string(text);
}

const char* kColumns[] = {"hour",  "muf",   "luf",  "x",           "muf_y",
                          "luf_y", "miles", "hops", "beam_heading"};

std::string header(Format f, bool with_region) {
  std::string line =
      with_region ? std::string("line") + separator(f) + "region" + separator(f) : "";
  for (std::size_t i = 0; i < std::size(kColumns); ++i)
    line += (i ? separator(f) : "") + std::string(kColumns[i]);
  return line + "\n";
}

std::vector<std::string> hour_values(const HourRow& h) {
  return {real9(h.hour),       real9(h.p.muf),          real9(h.p.luf),
          std::to_string(h.x), std::to_string(h.muf_y), std::to_string(h.luf_y),
          real9(h.p.miles),    real9(h.p.hops),         real9(h.p.beam_heading)};
}

std::string delimited_rows(Format f, const PathResult& result, const std::string& prefix) {
  std::string text;
  for (const HourRow& h : result.hours) {
    std::string line = prefix;
    const std::vector<std::string> values = hour_values(h);
    for (std::size_t i = 0; i < values.size(); ++i) line += (i ? separator(f) : "") + values[i];
    text += line + "\n";
  }
  return text;
}

std::string json_position(const PathEnd& end) {
  return "{\"source\": " + json_string(end.source) + ", \"lat_north\": " + real9(end.where.lat) +
         ", \"lon_west\": " + real9(end.where.lon) + "}";
}

// The members of one path's json object, indented by `pad`.
std::string json_path_members(const PathResult& result, const std::string& pad) {
  const HourRow& last = result.hours.back();
  std::string text =
      pad + "\"miles\": " + real9(last.p.miles) + ",\n" + pad + "\"hops\": " + real9(last.p.hops) +
      ",\n" + pad + "\"beam_heading\": " + real9(last.p.beam_heading) + ",\n" + pad +
      "\"figures\": {\"hops\": " + real9(result.figures.hops) +
      ", \"miles\": " + real9(result.figures.whole_miles) +
      ", \"beam_heading\": " + real9(result.figures.beam_heading) + "},\n" + pad + "\"hours\": [\n";
  for (std::size_t i = 0; i < result.hours.size(); ++i) {
    const std::vector<std::string> values = hour_values(result.hours[i]);
    std::string row = pad + "  {";
    for (std::size_t k = 0; k < values.size(); ++k)
      row += (k ? ", \"" : "\"") + std::string(kColumns[k]) + "\": " + values[k];
    text += row + (i + 1 < result.hours.size() ? "},\n" : "}\n");
  }
  return text + pad + "]";
}

std::string json_conditions(const PathRequest& r) {
  return "  \"date\": " + json_string(glyphs(r.inputs.DateText)) + ",\n" +
         "  \"sunspot_number\": " + real9(r.inputs.SunspotNumber) + ",\n" +
         "  \"flux_text\": " + json_string(glyphs(r.inputs.FluxText)) + ",\n" +
         "  \"long_path\": " + (r.inputs.LongPath == 1.0f ? "true" : "false") + ",\n";
}

}  // namespace

std::string format_path(const PathRequest& r, const PathResult& result, Format f) {
  switch (f) {
    case Format::Table: {
      std::string text;
      if (!result.title.empty()) text += result.title + "\n";
      text += end_line("Transmitter", r.tx) + end_line("Receiver", r.rx) + conditions_line(r);
      text += result.row2 + "\n" + result.row3 + "\n\n";
      return text + hour_table(result);
    }
    case Format::Csv:
    case Format::Tsv:
      return header(f, false) + delimited_rows(f, result, "");
    case Format::Json:
      return "{\n  \"transmitter\": " + json_position(r.tx) +
             ",\n  \"receiver\": " + json_position(r.rx) + ",\n" + json_conditions(r) +
             json_path_members(result, "  ") + "\n}\n";
  }
  return {};
}

std::string format_all_regions(const PathRequest& r, const std::vector<RegionResult>& regions,
                               Format f) {
  switch (f) {
    case Format::Table: {
      std::string text = end_line("Receiver", r.rx) + conditions_line(r) +
                         "MUF/LUF in MHz by hour (UTC), one column per line of the menu:\n";
      for (std::size_t i = 0; i < regions.size(); ++i) {
        char item[48];
        std::snprintf(item, sizeof item, "%3d %-22s", regions[i].menu_line,
                      region_name(regions[i].menu_line).c_str());
        text += item;
        if (i % 3 == 2 || i + 1 == regions.size()) {
          while (text.back() == ' ') text.pop_back();
          text += "\n";
        }
      }
      text += "\n  UTC";
      for (const RegionResult& region : regions) {
        char cell[16];
        std::snprintf(cell, sizeof cell, "%6d     ", region.menu_line);
        text += cell;
      }
      while (text.back() == ' ') text.pop_back();
      text += "\n";
      for (int hour = 0; hour < plot::kHours; ++hour) {
        char lead[16];
        std::snprintf(lead, sizeof lead, "  %3d", hour);
        text += lead;
        for (const RegionResult& region : regions) {
          const propagation::HourPrediction& p = region.result.hours[hour].p;
          char cell[48];
          std::snprintf(cell, sizeof cell, " %5.1f/%-4.1f", static_cast<double>(p.muf),
                        static_cast<double>(p.luf));
          text += cell;
        }
        text += "\n";
      }
      return text;
    }
    case Format::Csv:
    case Format::Tsv: {
      std::string text = header(f, true);
      for (const RegionResult& region : regions)
        text += delimited_rows(f, region.result,
                               std::to_string(region.menu_line) + separator(f) +
                                   field(f, region_name(region.menu_line)) + separator(f));
      return text;
    }
    case Format::Json: {
      std::string text = "{\n  \"receiver\": " + json_position(r.rx) + ",\n" + json_conditions(r) +
                         "  \"regions\": [\n";
      for (std::size_t i = 0; i < regions.size(); ++i) {
        const PathEnd tx = with_region(r, regions[i].menu_line).tx;
        text += "    {\n      \"line\": " + std::to_string(regions[i].menu_line) +
                ",\n      \"transmitter\": " + json_position(tx) + ",\n" +
                json_path_members(regions[i].result, "      ") + "\n    }" +
                (i + 1 < regions.size() ? ",\n" : "\n");
      }
      return text + "  ]\n}\n";
    }
  }
  return {};
}

}  // namespace tools
