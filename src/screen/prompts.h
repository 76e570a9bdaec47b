// The data-entry commands of the propagation menu: (D)ate, (F)lux#, (S)tation,
// (T)ransmitter, (R)eceiver and the confirmation of (P)lot. Each works on row 9 (the
// confirmation also on rows 10 to 12) and returns to the command prompt.
#pragma once

#include <string_view>

#include "frame/zedoraze.h"

namespace zedoraze {

void date_command(Program& program);
void flux_command(Program& program);
void station_command(Program& program);
void transmitter_command(Program& program);
void receiver_command(Program& program);
// Shows the entered transmitter and the receiver and asks "Data OK (Y/n)?". Returns true
// on Y, with `TxSource` 2 and `PlotRegion` 177 set for the plot step.
bool plot_confirmation(Program& program);

// The sunspot number of a solar flux from 60 to 250, to the nearest hundredth.
float flux_to_sunspot(float flux);

// Whether a date text passes the tests of the date prompt: month "01" to "12", day
// characters from "0123" and "0123456789", February at most 29; character 3 is not looked at.
bool valid_date_text(std::string_view date);

}  // namespace zedoraze
