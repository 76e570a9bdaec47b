// The ionospheric propagation model: position strings, the great-circle path and its
// F-layer hops, the MUF of one path segment, and the prediction for one hour of a path.
// Pure single-precision arithmetic: no I/O, no state between calls, and every field of
// every result finite for every finite input.
#pragma once

#include <string_view>

namespace propagation {

inline constexpr float KM_PER_DEGREE = 111.1f;
inline constexpr float MILES_PER_KM = 0.6214f;
inline constexpr float EARTH_RADIUS_KM = 6367.0f;
inline constexpr float LAYER_BASE_KM = 275.0f;
inline constexpr float MAX_HOP_KM = 4500.0f;
inline constexpr float MIN_ELEVATION_DEG = 1.5f;

// A point on the Earth in degrees: latitude north-positive, longitude WEST-positive.
struct Position {
  float lat = 0;
  float lon = 0;
};

// Signed degrees from a ten-character latitude string (" 39  06  N") and longitude
// string ("139  46  E"). Never fails: malformed text reads as far as it spells a number.
Position parse_position(std::string_view latitude, std::string_view longitude);

// Inverse cosine in radians, formed from the arctangent with 1.5708 for a right angle.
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

PathGeometry plan_path(Position rx, Position tx, float long_path, float sunspot_number);
Position path_point(const PathGeometry& geometry, Position rx, float k);

float segment_muf(float hour_utc, float sunspot_number, float lat1, float lon1, float lat2,
                  float lon2, std::string_view date_text);

struct HourPrediction {
  float muf = 0;
  float luf = 0;
  float miles = 0;
  float hops = 0;
  float beam_heading = 0;
};

HourPrediction predict_hour(float hour_utc, float sunspot_number, float tx_lat, float tx_lon,
                            float rx_lat, float rx_lon, std::string_view date_text,
                            float long_path);

}  // namespace propagation
