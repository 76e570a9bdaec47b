// The ionospheric propagation model: position strings, the great-circle path and its
// F-layer hops, the MUF of one path segment, and the prediction for one hour of a path.
// Pure single-precision arithmetic: no I/O, no state between calls, and every field of
// every result finite for every finite input.
#pragma once

#include <string_view>
#include <vector>

namespace propagation {

inline constexpr float KM_PER_DEGREE = 111.1f;
inline constexpr float MILES_PER_KM = 0.6214f;
inline constexpr float EARTH_RADIUS_KM = 6367.0f;
inline constexpr float LAYER_BASE_KM = 275.0f;
inline constexpr float MAX_HOP_KM = 4500.0f;
inline constexpr float MIN_ELEVATION_DEG = 1.5f;
// Hops of a plan whose layer lies at or below the ground (a sunspot number of about -550
// or less, down to about -13284): no hop there ever reaches MIN_ELEVATION_DEG, and the
// count stops here instead. A layer just above the ground can take far more hops.
inline constexpr float MAX_HOPS = 1000.0f;

// A point on the Earth in degrees: latitude north-positive, longitude WEST-positive.
struct Position {
  float lat = 0;
  float lon = 0;
};

// Signed degrees from a ten-character latitude string (" 39  06  N") and longitude
// string ("139  46  E"). Never fails: malformed text reads as far as it spells a number.
Position parse_position(std::string_view latitude, std::string_view longitude);

// Inverse cosine in radians, formed from the arctangent with 1.5708 for a right angle.
// At x = 1 and -1 (and beyond) it returns the values the formula approaches there,
// 1.5708 - pi/2 and 1.5708 + pi/2.
float arc_cosine(float x);

struct PathGeometry {
  float short_arc_deg = 0;
  float path_arc_deg = 0;
  float path_km = 0;
  float miles = 0;
  float beam_heading = 0;
  float layer_height_km = 0;
  float hops = 0;
  float hop_arc_deg = 0;
  float elevation_deg = 0;
};

// Great-circle path from the receiver to the transmitter.
// rx, tx: latitude north-positive, longitude WEST-positive, degrees.
// long_path: non-zero selects the long way round.
// Returns lengths in degrees, km and statute miles, the heading at the receiver
// (degrees clockwise from north, 0 ... 360) and the F-layer hop plan (at least 1 hop).
PathGeometry plan_path(Position rx, Position tx, float long_path, float sunspot_number);

// The point k hops (k >= 0, a real) from the receiver along the planned path; its
// longitude lies in -180 ... 180 for receiver longitudes in that range.
Position path_point(const PathGeometry& geometry, Position rx, float k);

// MUF in MHz of the F layer on the segment from (lat1, lon1) to (lat2, lon2) (degrees,
// longitude WEST-positive) at hour_utc on the date "MM-DD"; 100 when no control point
// gives less.
float segment_muf(float hour_utc, float sunspot_number, float lat1, float lon1, float lat2,
                  float lon2, std::string_view date_text);

// The positions C (fractions of the segment from its second point) of the control points
// of a segment whose control-point factor is k (k >= 1, 1.59 per radian of arc).
std::vector<float> control_positions(float k);

// One control point of a segment, as segment_muf_traced reports it.
struct ControlPoint {
  float position = 0;    // C: fraction of the segment from the second point
  float lat_deg = 0;     // north-positive
  float lon_deg = 0;     // WEST-positive, 0 ... 360
  float day_hours = 0;   // length of the ionospheric day
  float ionisation = 0;  // ionisation index at the hour
  float frequency = 0;   // MHz, after all corrections
};

// segment_muf, appending every control point it visits to *trace when trace is not null.
float segment_muf_traced(float hour_utc, float sunspot_number, float lat1, float lon1, float lat2,
                         float lon2, std::string_view date_text, std::vector<ControlPoint>* trace);

// The path's MUF after a hop of value hop_muf: the hop replaces it only when 1.1 times
// the hop's value is below it.
float combine_hop_muf(float path_muf, float hop_muf);

struct HourPrediction {
  float muf = 0;
  float luf = 0;
  float miles = 0;
  float hops = 0;
  float beam_heading = 0;
};

// The LUF as reported from the raw absorption value: above 14 MHz it grows at a quarter
// of the rate.
float compressed_luf(float raw_luf);

// MUF and LUF (MHz) of the path from the receiver to the transmitter at hour_utc (0 ... 24)
// on the date "MM-DD", with the path's miles, hops and beam heading. Positions in degrees,
// longitude WEST-positive; long_path non-zero selects the long path. A sunspot number
// that is not a number counts as 0.
HourPrediction predict_hour(float hour_utc, float sunspot_number, float tx_lat, float tx_lon,
                            float rx_lat, float rx_lon, std::string_view date_text,
                            float long_path);

}  // namespace propagation
