#include <algorithm>
#include <cfloat>
#include <cmath>

#include "propagation/limits.h"
#include "propagation/model.h"
#include "propagation/numtext.h"

namespace propagation {

namespace {

// The segment model keeps its own rounded pi, not the geometry's 4 atan(1).
constexpr float PI = 3.141593f;

float clamp_unit(float v) {
  return std::clamp(v, -1.0f, 1.0f);
}

float sgn(float v) {
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

std::string_view columns(std::string_view text, std::size_t first, std::size_t count) {
  if (text.size() < first) return {};
  return text.substr(first - 1, count);
}

// Ionisation index at hour t of a control point whose ionospheric day, D hours long,
// is centred on local noon M (UTC hours); u is |cos| of the noon zenith angle.
float ionisation(float t, float m_noon, float d, float u) {
  float r = m_noon - d / 2.0f;
  if (r < 0) r = r + 24.0f;
  float s = m_noon + d / 2.0f;
  if (s > 24.0f) s = s - 24.0f;

  float v = 9.7f * powf(u, 9.6f);
  if (v <= 0.1f) v = 0.1f;

  // A day of no length (the day-length argument at exactly 1) has the limit of both
  // formulas: the index vanishes as X grows without bound.
  if (d == 0.0f) return 0.0f;

  bool night;
  if (s >= r) {
    night = (t - r) * (s - t) <= 0;
  } else {
    night = (t - s) * (r - t) > 0;
  }

  if (!night) {
    float w = t;
    if (r > t) w = t + 24.0f;
    const float z = (w - r) * PI / d;
    const float x = PI * v / d;
    const float y = (r - w) / v;
    float i = u * (sinf(z) + x * (expf(y) - cosf(z))) / (1.0f + x * x);
    const float i0 = u * x * (1.0f + expf(-d / v)) * expf((d - 24.0f) / 2.0f) / (1.0f + x * x);
    if (i < i0) i = i0;
    return i;
  }
  float w = t;
  if (s > t) w = t + 24.0f;
  const float x = PI * v / d;
  const float y = (s - w) / 2.0f;
  return u * x * (1.0f + expf(-d / v)) * expf(y) / (1.0f + x * x);
}

// Hours during which the sun's zenith angle stays below about 105 degrees.
float day_length(float x) {
  const float root = sqrtf(std::fabs(1.0f - x * x));
  float ratio;
  if (std::isinf(x)) {
    // x / sqrt(x*x - 1) tends to +-1 as x grows.
    ratio = x > 0 ? 1.0f : -1.0f;
  } else {
    ratio = internal::quotient(x, root);
  }
  return 12.0f - 7.639437f * atanf(ratio);
}

// Runs fn(C) for every control point of a segment with factor k (k >= 1): C from 0.5/k
// to 1 - 0.5/k in steps of 0.9999 - 1/k, the end value included. The step may be
// negative, and for k just above 1 it is, which leaves no control point at all.
template <typename Fn>
void visit_control_positions(float k, Fn&& fn) {
  const float step = 0.9999f - 1.0f / k;
  const float last = 1.0f - 0.5f / k;
  for (float c = 0.5f / k; step >= 0 ? c <= last : c >= last; c = c + step) {
    fn(c);
    // With k at exactly 1/0.9999 the step is 0 and every further pass repeats this one.
    if (step == 0) break;
  }
}

}  // namespace

std::vector<float> control_positions(float k) {
  std::vector<float> positions;
  visit_control_positions(k, [&](float c) { positions.push_back(c); });
  return positions;
}

float segment_muf(float hour_utc, float sunspot_number, float lat1, float lon1, float lat2,
                  float lon2, std::string_view date_text) {
  return segment_muf_traced(hour_utc, sunspot_number, lat1, lon1, lat2, lon2, date_text, nullptr);
}

float segment_muf_traced(float hour_utc, float sunspot_number, float lat1, float lon1, float lat2,
                         float lon2, std::string_view date_text, std::vector<ControlPoint>* trace) {
  const float t = hour_utc;
  const float n_sun = internal::usable_sunspot(sunspot_number);
  const float month = numeric_value(columns(date_text, 1, 2));
  const float day = numeric_value(columns(date_text, 4, 2));

  const float to_rad = PI / 180.0f;
  const float phi1 = lat1 * to_rad;
  const float lam1 = lon1 * to_rad;
  const float phi2 = lat2 * to_rad;
  const float lam2 = lon2 * to_rad;

  const float g_cos =
      clamp_unit(sinf(phi1) * sinf(phi2) + cosf(phi1) * cosf(phi2) * cosf(lam2 - lam1));
  const float arc = arc_cosine(g_cos);

  float k = 1.59f * arc;
  if (k < 1) k = 1;
  float w = 1.0f / k;
  float muf = 100.0f;

  // What does not depend on the control point is worked out once; the values are the
  // same as on every pass.
  const float sin_phi1 = sinf(phi1);
  const float sin_phi2 = sinf(phi2);
  const float cos_phi2 = cosf(phi2);
  const float east_or_west = sgn(sinf(lam1 - lam2));
  const float z = (sin_phi1 - cosf(arc) * sin_phi2) / (sinf(arc) * cos_phi2);
  // The sun; delta_sun is the declination with its sign reversed.
  const float year = ((month - 1.0f) * 30.4f + 10.0f + day) * 0.0172f;
  const float delta_sun = 0.409f * cosf(year);
  const float sin_delta_sun = sinf(delta_sun);
  const float cos_delta_sun = cosf(delta_sun);
  const float hemisphere_factor = 1.0f + 0.1f * (1.0f - sgn(phi1) * sgn(phi2));
  const float noon_shift = 0.13f * (sinf(year) + 1.2f * sinf(2.0f * year));

  visit_control_positions(k, [&](float c) {
    if (w != 1) w = 0.5f;

    // The control point, walking from the second point toward the first; z is the cosine
    // of the azimuth at the second point toward the first.
    const float f_arc = arc * c;
    const float cos_f = cosf(f_arc);
    const float y = cos_f * sin_phi2 + sinf(f_arc) * cos_phi2 * z;
    // At a pole rounding can leave 1 - y*y just below zero; its root is then 0.
    const float root = sqrtf(std::max(1.0f - y * y, 0.0f));
    const float q = clamp_unit(internal::quotient(cos_f - y * sin_phi2, root * cos_phi2));
    const float delta = arc_cosine(q);
    float lam = lam2 + east_or_west * delta;
    if (lam < 0) lam = lam + 2.0f * PI;
    if (lam >= 2.0f * PI) lam = lam - 2.0f * PI;
    const float phi = PI / 2.0f - arc_cosine(clamp_unit(y));
    const float sin_phi = sinf(phi);
    const float cos_phi = cosf(phi);

    float noon = 12.0f + 3.82f * lam + noon_shift;
    if (noon > 24.0f) noon = noon - 24.0f;

    float d = 0;
    float i = 0;
    const float cos_zenith = cosf(phi + delta_sun);
    if (!(cos_zenith <= -0.26f)) {
      const float x = internal::quotient(sin_delta_sun * sin_phi - 0.26f,
                                         cos_delta_sun * cos_phi + 0.000999999f);
      d = day_length(x);
      const float u = std::fabs(cos_zenith);
      i = ionisation(t, noon, d, u);
    }

    float a = 2.5f * arc * w;
    if (a > PI / 2.0f) a = PI / 2.0f;
    const float sin_a = sinf(a);
    const float p = 1.0f + 2.5f * sin_a * sqrtf(sin_a);

    float f = (1.0f + n_sun / 250.0f) * sqrtf(6.0f + 58.0f * sqrtf(i)) * p;
    f = f * (1.0f - 0.1f * expf((d - 24.0f) / 3.0f));
    f = f * hemisphere_factor;
    f = f * (1.0f - 0.1f - 0.1f * sgn(std::fabs(sin_phi) - cos_phi));
    if (muf >= f) muf = f;

    if (trace != nullptr) {
      trace->push_back({c, phi * (180.0f / PI), lam * (180.0f / PI), d, i, f});
    }
  });
  return internal::saturate(muf, 100.0f);
}

}  // namespace propagation
