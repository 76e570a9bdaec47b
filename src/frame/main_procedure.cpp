#include "datafiles/records.h"
#include "frame/zedoraze.h"
#include "plot/graph.h"
#include "screen/menu.h"

namespace zedoraze {
namespace {

constexpr int kRowWidth = 79;  // column 80 keeps the colours of the cleared screen

void paint_blank_screen(platform::TextScreen& s) {
  s.set_window(1, platform::kTextRows);
  s.set_color(7, 1);
  for (int row = 1; row <= platform::kTextRows; ++row) s.fill(row, 1, kRowWidth, ' ');
}

void take_receiver_from_config(SharedState& shared) {
  const datafiles::ConfigRecord config = datafiles::decode_config_record(shared.ConfigRecord);
  shared.RxLatitude = config.ReceiverLatitude;
  shared.RxLongitude = config.ReceiverLongitude;
}

void start_up(Program& p) {
  platform::TextScreen& s = p.console.text();
  s.clear();
  p.shared.DateText = p.console.system_date().substr(0, 5);
  p.temp =
      platform::RecordFile(p.data_dir / datafiles::kStatusFileName, datafiles::kStatusRecordLength);
  p.com =
      platform::RecordFile(p.data_dir / datafiles::kConfigFileName, datafiles::kConfigRecordLength);
  p.shared.ConfigRecord = p.com.read(1);
  take_receiver_from_config(p.shared);
  p.main.MenuLine = kFirstMenuLine;
  p.shared.StatusRecord = p.temp.read(1);
  const datafiles::StatusRecord status = datafiles::decode_status_record(p.shared.StatusRecord);
  p.shared.SunspotNumber = status.SunspotNumber;
  p.main.StatusText = status.StatusText;
  p.main.FluxText = status.FluxText;
  paint_blank_screen(s);
}

void plot_step(Program& p) {
  SharedState& sh = p.shared;
  plot::plot_muf_graph(p.console, sh.Regions, p.com, sh.ConfigRecord, p.main.PlotRegion,
                       sh.TxSource, sh.TxLongitude, sh.TxLatitude, sh.SunspotNumber,
                       p.main.FluxText, p.main.StationName, sh.RxLongitude, sh.RxLatitude,
                       sh.RxEntered, sh.DateText, sh.LongPath);
}

void return_from_plot(Program& p) {
  p.console.enter_text_mode();
  p.console.text().locate(1, 1);
  paint_blank_screen(p.console.text());
}

void quit_sequence(Program& p) {
  platform::TextScreen& s = p.console.text();
  s.set_window(1, platform::kTextRows);
  s.set_color(7, 1);
  s.fill(14, 1, kRowWidth, 205);
  s.locate(9, 1);
  p.temp.close();
  p.com.close();
  p.console.start_program("VT");
}

}  // namespace

void main_procedure(Program& p) {
  start_up(p);
  for (;;) {
    draw_frame(p);
    build_menu(p);
    draw_menu(p);
    if (command_loop(p) == Command::Quit) break;
    plot_step(p);
    return_from_plot(p);
  }
  quit_sequence(p);
}

}  // namespace zedoraze
