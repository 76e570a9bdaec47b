#include <cfloat>
#include <cmath>

#include "propagation/limits.h"
#include "propagation/model.h"
#include "propagation/numtext.h"

namespace propagation {

float combine_hop_muf(float path_muf, float hop_muf) {
  // A hop lowers the path's MUF only by more than the margin.
  if (1.1f * hop_muf < path_muf) return hop_muf;
  return path_muf;
}

float compressed_luf(float raw_luf) {
  if (raw_luf > 14.0f) return 14.0f + (raw_luf - 14.0f) / 4.0f;
  return raw_luf;
}

HourPrediction predict_hour(float hour_utc, float sunspot_number, float tx_lat, float tx_lon,
                            float rx_lat, float rx_lon, std::string_view date_text,
                            float long_path) {
  const auto [to_rad, to_deg] = internal::degree_factors();
  const float t = hour_utc;
  const float n_sun = internal::usable_sunspot(sunspot_number);
  const float month = numeric_value(date_text.substr(0, 2));

  const Position rx{rx_lat, rx_lon};
  const Position tx{tx_lat, tx_lon};
  const PathGeometry geometry = plan_path(rx, tx, long_path, n_sun);

  HourPrediction result;
  result.miles = geometry.miles;
  result.hops = geometry.hops;
  result.beam_heading = geometry.beam_heading;

  // Declination in degrees, positive in the northern summer.
  const float declination = 23.4f * cosf((month - 6.25f) * 30.0f * to_rad);

  const internal::PathWalk walk = internal::path_walk(geometry, rx);
  float muf = 100.0f;
  Position previous = rx;
  for (float k = 1; k <= geometry.hops; k = k + 1.0f) {
    const Position end = internal::walk_point(walk, k);
    const float s = segment_muf(t, n_sun, previous.lat, previous.lon, end.lat, end.lon, date_text);
    previous = end;
    muf = combine_hop_muf(muf, s);
  }
  result.muf = muf;

  // E-layer absorption at a quarter and three quarters of every hop.
  const float ce = cosf(geometry.elevation_deg * to_rad);
  const float secant = powf(1.0f - 0.965f * (ce * ce), -0.5f);
  const float sun_lon = (t - 12.0f) * 15.0f;
  const float decl = declination * to_rad;
  const float sin_decl = sinf(decl);
  const float cos_decl = cosf(decl);
  const float fe_overhead = 3.4f + 0.00544f * n_sun;
  float sum = 0;
  for (float k = 0.25f; k <= geometry.hops - 0.25f; k = k + 0.5f) {
    const Position p = internal::walk_point(walk, k);
    const float lat = p.lat * to_rad;
    const float chi =
        internal::path_arccos(sinf(lat) * sin_decl +
                              cosf(lat) * cos_decl * cosf((p.lon - sun_lon) * to_rad)) *
        to_deg;
    float fe;
    if (chi <= 85.0f) {
      fe = fe_overhead * powf(cosf(chi * to_rad), 0.3f);
    } else {
      fe = fe_overhead * powf(chi - 80.0f, -0.5f);
    }
    const float fe_squared = fe * fe;
    sum = sum + 0.028f * fe_squared * secant;
  }
  const float luf = compressed_luf(2.0f * sum);
  // A sunspot number far beyond any real one overflows the square of fE.
  result.luf = internal::saturate(luf, 0.0f);
  return result;
}

}  // namespace propagation
