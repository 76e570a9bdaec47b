// Decoding the receiver's status text into the twelve panel fields.
#include "screen/status_panel.h"

#include <gtest/gtest.h>

#include "platform/text_screen.h"

namespace {

using zedoraze::StatusFields;

// A status text with characters 5 to 9 set and the rest blank.
std::string status(const char* c5to9) {
  std::string s(25, ' ');
  for (int i = 0; i < 5; ++i) s[4 + i] = c5to9[i];
  return s;
}

TEST(DecodeStatus, CodeTables) {
  struct Case {
    const char* name;
    const char* codes;  // characters 5 to 9
    const char *nb, *agc, *rf, *notch, *mode, *ant, *band, *vfo, *synchro, *scan;
  };
  const Case cases[] = {
      {"all zero", "00000", "OFF", "OFF", "OFF", "OFF", "LSB", "1", "0.5", "B", "OFF", "NO"},
      {"unknown codes leave fields empty",
       "1\0\x37"
       "5"
       "1",
       "", "", "", "", "", "", "", "", "", ""},
      {"wide blanker slow agc", "?1408", "W", "SLOW", "OFF", "OFF", "LSB", "CONV", "0.5", "A",
       "OFF", "NO"},
      {"am on antenna 2", "6;:<>", "N", "FAST", "PREAMP", "ON", "AM", "2", "6.0", "A", "ON", "YES"},
      {"c7 = 7: no mode, no antenna", "467;2", "N", "OFF", "ATTEN", "ON", "", "", "4.0", "B", "OFF",
       "YES"},
      {"c8 = 5: no mode, no band", "2395:", "OFF", "FAST", "OFF", "ON", "", "2", "", "A", "OFF",
       "YES"},
      {"rtty", "<8116", "W", "OFF", "PREAMP", "OFF", "RTTY", "1", "1.8", "B", "ON", "YES"},
      {"cw", "3919<", "OFF", "SLOW", "PREAMP", "OFF", "CW", "1", "1.8", "A", "ON", "NO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StatusFields f;
    zedoraze::decode_status(status(c.codes), f);
    EXPECT_EQ(f.Nb, c.nb);
    EXPECT_EQ(f.Agc, c.agc);
    EXPECT_EQ(f.Rf, c.rf);
    EXPECT_EQ(f.Notch, c.notch);
    EXPECT_EQ(f.Mode, c.mode);
    EXPECT_EQ(f.Ant, c.ant);
    EXPECT_EQ(f.Band, c.band);
    EXPECT_EQ(f.Vfo, c.vfo);
    EXPECT_EQ(f.Synchro, c.synchro);
    EXPECT_EQ(f.Scan, c.scan);
  }
}

TEST(DecodeStatus, ChannelAndFrequencyAreCopiedUnchanged) {
  StatusFields f;
  std::string text = "0X7" + std::string(8, '0') + "  9580.0" + "ABCDEF";
  zedoraze::decode_status(text, f);
  EXPECT_EQ(f.Channel, "0X7");
  EXPECT_EQ(f.Frequency, "  9580.0");
}

TEST(DecodeStatus, AllNulShowsOnlyTheAntenna) {
  StatusFields f;
  zedoraze::decode_status(std::string(25, '\0'), f);
  platform::TextScreen screen;
  zedoraze::show_status(screen, f);
  for (int col = 1; col <= 79; ++col) {
    SCOPED_TRACE(col);
    const auto cell = screen.at(7, col);
    EXPECT_EQ(cell.ch == '1', col == 35);
    EXPECT_TRUE(cell.ch == '1' || cell.ch == ' ' || cell.ch == '\0');
    EXPECT_EQ(cell.fg, 14);
    EXPECT_EQ(cell.bg, 6);
  }
  // The frequency's leading blanks keep their columns: the first digit stands at 3.
  StatusFields g;
  zedoraze::decode_status(std::string(11, '0') + "  9580.0" + std::string(6, '0'), g);
  zedoraze::show_status(screen, g);
  EXPECT_EQ(screen.row_text(7, 1, 8), "  9580.0");
  EXPECT_EQ(screen.fg(), 7);
  EXPECT_EQ(screen.bg(), 1);
}

}  // namespace
