#include "foundation/LocalTimeOffset.h"

#include <QDateTime>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace {

constexpr qint64 kNoBound = std::numeric_limits<qint64>::min();
constexpr qint64 kTrustSeconds = 60;  // running time a period is used before the zone is read again

// One period of a constant offset: [From, To) in UTC milliseconds.
struct TOffsetPeriod {
  bool Known = false;
  bool ZoneSet = false;  // TZ was set, to Zone
  std::string Zone;
  qint64 From = 0, To = 0;
  int Offset = 0;
  qint64 FoundAt = 0;  // monotonic seconds
};

thread_local TOffsetPeriod tPeriod;

qint64 FloorDiv(qint64 A, qint64 B) { return A / B - (A % B != 0 && (A < 0) != (B < 0) ? 1 : 0); }

qint64 MonotonicSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return qint64(t.tv_sec);
}

// The C library's offset at the second of UtcMSecs; false when it has none.
bool SystemOffsetAt(qint64 UtcMSecs, int& Offset) {
  const time_t seconds = time_t(FloorDiv(UtcMSecs, 1000));
  tm local{};
  if (!localtime_r(&seconds, &local)) return false;
  Offset = int(local.tm_gmtoff);
  return true;
}

bool SameZone(const TOffsetPeriod& P, const char* TZ) {
  return TZ ? P.ZoneSet && P.Zone == TZ : !P.ZoneSet;
}

// The period around UtcMSecs from the system zone's transitions; a period
// of one second when the zone's transitions do not agree with the C
// library at the instant and at both ends.
void FindPeriod(TOffsetPeriod& P, qint64 UtcMSecs, int Offset) {
  const qint64 second = FloorDiv(UtcMSecs, 1000) * 1000;
  P.From = second;
  P.To = second + 1000;
  const QTimeZone zone = QTimeZone::systemTimeZone();
  if (!zone.isValid()) return;
  const QDateTime at = QDateTime::fromMSecsSinceEpoch(UtcMSecs, Qt::UTC);
  if (zone.offsetFromUtc(at) != Offset) return;
  const QTimeZone::OffsetData before = zone.previousTransition(at.addMSecs(1));
  const QTimeZone::OffsetData after = zone.nextTransition(at);
  const qint64 from = before.atUtc.isValid() ? before.atUtc.toMSecsSinceEpoch() : kNoBound;
  const qint64 to = after.atUtc.isValid() ? after.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
  int check = 0;
  if (from != kNoBound && (!SystemOffsetAt(from, check) || check != Offset)) return;
  if (to != std::numeric_limits<qint64>::max() && (!SystemOffsetAt(to - 1, check) || check != Offset)) return;
  P.From = from;
  P.To = to;
}

}  // namespace

int LocalTimeOffsetAt(qint64 UtcMSecs) {
  TOffsetPeriod& p = tPeriod;
  const char* tz = std::getenv("TZ");
  if (p.Known && UtcMSecs >= p.From && UtcMSecs < p.To && SameZone(p, tz) &&
      MonotonicSeconds() - p.FoundAt < kTrustSeconds)
    return p.Offset;
  // The C library reads TZ and the zone file again here.
  tzset();
  int offset = 0;
  if (!SystemOffsetAt(UtcMSecs, offset)) {
    p.Known = false;
    return 0;
  }
  p.Known = true;
  p.ZoneSet = tz != nullptr;
  p.Zone = tz ? tz : "";
  p.Offset = offset;
  p.FoundAt = MonotonicSeconds();
  FindPeriod(p, UtcMSecs, offset);
  return offset;
}

TDateTime EpochMSecsToDateTime(qint64 UtcMSecs) {
  const qint64 local = UtcMSecs + qint64(LocalTimeOffsetAt(UtcMSecs)) * 1000;
  const QDateTime fields = QDateTime::fromMSecsSinceEpoch(local, Qt::UTC);
  return EncodeDateTime(fields.date(), fields.time());
}
