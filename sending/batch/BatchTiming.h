#pragma once

// The smoothed average of the delivery times: (Sample + 30 x Previous) / 31,
// or Sample itself while there is no Previous (0 or less).
inline double SmoothAverage(double Sample, double Previous) {
  return Previous > 0 ? (Sample + 30 * Previous) / 31 : Sample;
}
