#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

#include <functional>

class TRegistryStore;

// The check for a newer version at the maker's update service: on demand, or
// automatically when the scheduled day has come. The schedule lives in two
// values of the program's registry key, "NextUpdateCheckDate" (a whole date)
// and "UpdateCheckFrequency" (days: 7, 30 or 0 for never); it moves only
// after a completed check. The service is asked only over https with its
// certificate verified; its reply is shown, never saved, downloaded further
// or run.

// What the check reads besides the registry.
struct TUpdateCheckOptions {
  // The service's address, "https://host[:port]"; empty or not https: the
  // check says so and sends nothing.
  QString ServiceUrl;
  QString ServiceUrlSetting;  // where the address is set, named when it is missing
  // Authorities trusted besides the system's.
  QList<QSslCertificate> ExtraRoots;
  TRegistryStore* Store = nullptr;  // null: the user's own registry store
  // Whether the machine is online; null asks the system.
  std::function<bool()> IsConnected;
  // Shows the reply of an available update and lets the user change the
  // frequency (in and out); null: logged and nothing shown.
  std::function<void(const QString& Reply, int& Frequency)> ShowUpdateAvailable;
  int ManualTimeOutMs = 30000;
  int AutomaticTimeOutMs = 10000;
};

enum class TUpdateCheckOutcome {
  NotDue,       // automatic: never, not yet due, or offline; nothing asked
  UpdateShown,  // the reply announced an update
  NoUpdate,     // the reply announced none
  Failed,       // no address, a network, certificate or HTTP error, or an error reply
};

// The registry values and the path and query keys of the service.
inline constexpr const char* kNextUpdateCheckDate = "NextUpdateCheckDate";
inline constexpr const char* kUpdateCheckFrequency = "UpdateCheckFrequency";
inline constexpr const char* kUpdateServicePath = "/cgi-bin/checkforupdates.asp";
// The largest reply taken; a longer one is an error.
inline constexpr qint64 kMaxUpdateReplyBytes = 1024 * 1024;

// Set once a check began in this run; the automatic check runs only while clear.
bool& UpdateCheckDone();

// The query of the request: "vmajor=..&vminor=..&win=..&sw=..&auto=0|1&",
// each piece URL-encoded without "&". "win" carries the system's name only.
QString UpdateQueryText(const QString& ProductCode, bool Manual);

// The number after Marker ("DESIGN_WIDTH:") within the 10 characters that
// follow it, non-digits before the first digit skipped; 0 without one.
int ReadDesignDimension(const QString& Reply, const QString& Marker);

// The whole check: the run flag, the schedule, the request, the outcome's
// message (manual only, but for an update) and the schedule written after a
// completed check. Never raises.
TUpdateCheckOutcome QueryUpdateService(const QString& ProductCode, const QString& RegistryKey, bool Manual,
                                       const TUpdateCheckOptions& Options);
