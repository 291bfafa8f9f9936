#pragma once

#include <memory>

// Shows the wait cursor for as long as it lives and then restores the cursor
// that was current before. Main thread only; without a GUI application it
// does nothing.
class HourglassHandler {
public:
  HourglassHandler();
  ~HourglassHandler();
  HourglassHandler(const HourglassHandler&) = delete;
  HourglassHandler& operator=(const HourglassHandler&) = delete;

private:
  bool fShown;  // whether a wait cursor was pushed
};

using THourglass = std::shared_ptr<HourglassHandler>;

// The hourglass now; the previous cursor once the last copy of the guard is
// released, however the operation it covers ends. Nested guards restore in
// reverse order.
[[nodiscard]] THourglass ShowHourglass();
