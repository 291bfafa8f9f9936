#include <gtest/gtest.h>

#include <QDateTime>

#include <cstdlib>
#include <ctime>
#include <string>

#include "foundation/DateRoutines.h"
#include "foundation/LocalTimeOffset.h"

namespace {

// Sets TZ for the life of the object, then restores what was there.
class ScopedTimeZone {
public:
  explicit ScopedTimeZone(const char* Zone) {
    const char* old = std::getenv("TZ");
    fHad = old != nullptr;
    if (old) fOld = old;
    setenv("TZ", Zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (fHad) setenv("TZ", fOld.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
  bool fHad = false;
  std::string fOld;
};

qint64 Utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC).toMSecsSinceEpoch();
}

// What Qt's local date-time, built by the C library, makes of the instant.
TDateTime ByTheCLibrary(qint64 UtcMSecs) {
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(UtcMSecs, Qt::LocalTime);
  return EncodeDateTime(local.date(), local.time());
}

}  // namespace

// Instants around both changes of a year, visited forwards (the cached
// period crossed at its end) and backwards (at its start), give the local
// time the C library gives, in zones on both sides of UTC.
TEST(LocalTimeOffset, AcrossDaylightSavingChangesInBothDirections) {
  struct TCase {
    const char* Zone;
    qint64 Spring, Autumn;  // the starts and ends of summer time, UTC
    int Standard, Summer;   // offsets, seconds
  };
  const TCase cases[] = {
      {"Europe/Berlin", Utc(2026, 3, 29, 1, 0), Utc(2026, 10, 25, 1, 0), 3600, 7200},
      {"America/New_York", Utc(2026, 3, 8, 7, 0), Utc(2026, 11, 1, 6, 0), -5 * 3600, -4 * 3600},
      {"Australia/Sydney", Utc(2026, 10, 3, 16, 0), Utc(2026, 4, 4, 16, 0), 10 * 3600, 11 * 3600},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Zone);
    const ScopedTimeZone zone(c.Zone);
    for (const qint64 change : {c.Spring, c.Autumn}) {
      const int before = change == c.Spring ? c.Standard : c.Summer;
      const int after = before == c.Standard ? c.Summer : c.Standard;
      const qint64 steps[] = {-86400000, -3600000, -1, 0, 1, 1800000, 86400000};
      for (const qint64 step : steps) {
        const qint64 at = change + step;
        EXPECT_EQ(LocalTimeOffsetAt(at), step < 0 ? before : after) << step;
        EXPECT_EQ(EpochMSecsToDateTime(at), ByTheCLibrary(at)) << step;
      }
      for (int i = 6; i >= 0; --i) {
        const qint64 at = change + steps[i];
        EXPECT_EQ(EpochMSecsToDateTime(at), ByTheCLibrary(at)) << steps[i];
      }
    }
  }
}

// The offset follows a change of TZ at once, also for an instant inside the
// period found before.
TEST(LocalTimeOffset, FollowsAChangeOfTZ) {
  const qint64 at = Utc(2026, 7, 1, 12, 0);
  {
    const ScopedTimeZone zone("Europe/Berlin");
    EXPECT_EQ(LocalTimeOffsetAt(at), 7200);
  }
  {
    const ScopedTimeZone zone("Asia/Tokyo");
    EXPECT_EQ(LocalTimeOffsetAt(at), 9 * 3600);
    EXPECT_EQ(LocalTimeOffsetAt(at + 1000), 9 * 3600);
  }
  {
    const ScopedTimeZone zone("UTC");
    EXPECT_EQ(LocalTimeOffsetAt(at), 0);
    EXPECT_EQ(EpochMSecsToDateTime(at), EncodeDateTime(QDate(2026, 7, 1), QTime(12, 0)));
  }
}

// The conversions of the foundation give the C library's local time for
// a UTC date-time and for now.
TEST(LocalTimeOffset, TheDateRoutinesUseIt) {
  const ScopedTimeZone zone("Europe/Berlin");
  const QDateTime summer(QDate(2026, 7, 1), QTime(10, 0), Qt::UTC);
  EXPECT_EQ(QDateTimeToDateTime(summer), EncodeDateTime(QDate(2026, 7, 1), QTime(12, 0)));
  const QDateTime winter(QDate(2026, 12, 1), QTime(10, 0, 0, 250), Qt::UTC);
  EXPECT_EQ(QDateTimeToDateTime(winter), EncodeDateTime(QDate(2026, 12, 1), QTime(11, 0, 0, 250)));
  const TDateTime before = ByTheCLibrary(QDateTime::currentMSecsSinceEpoch());
  const TDateTime now = CurrentDateTime();
  const TDateTime after = ByTheCLibrary(QDateTime::currentMSecsSinceEpoch());
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
}
