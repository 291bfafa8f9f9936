#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/DateRoutines.h"

struct TBlockingOptions;

// What the history, removal and error-log code needs of the settings and of
// other parts of the program. The main window installs a descendant that
// answers from the open database and the loaded settings; every method here
// has a harmless default (the settings' own defaults, no groups, no
// messages).
class THistoryServices {
public:
  virtual ~THistoryServices() = default;

  // [Database] DisableHistory: no history row is written.
  virtual bool HistoryDisabled() const { return false; }
  // [Toolbox] DebugDeepLogging: new history rows are also logged as text.
  virtual bool DeepLogging() const { return false; }
  // [AutoProcessing] AutoSetResponseMethod as GetAutoSetResponseMethod reads it.
  virtual int ResponseMethod() const { return 1; }
  // [Settings] HardBounceRatio.
  virtual int HardBounceRatio() const { return 3; }
  // The program's blocking options (default: nothing blocked).
  virtual const TBlockingOptions& BlockingOptions() const;
  // The membership table is open exclusively for database maintenance.
  virtual bool MembershipTableExclusive() const { return false; }

  // The name of the group with this ID ('' when there is none).
  virtual QString GroupName(int /*GroupID*/) const { return QString(); }
  // The ID of the group of this name, deleted groups excluded; -1 when none.
  virtual int GroupID(const QString& /*Name*/) const { return -1; }
  // The subject of the sent message with this sending-history index ('' when none).
  virtual QString SentMessageSubject(int /*MessageID*/) const { return QString(); }
  // The command word of the remote administration command with this index.
  virtual QString RemoteCommandWord(int /*Index*/) const { return QString(); }
  // The address check's refusal text for an address ("Unknown" without a specific reason).
  virtual QString AddressRefusalText(const QString& /*Email*/) const { return "Unknown"; }
  // A comma list of group IDs as group names ('' when none is known).
  virtual QString GroupIDListToNames(const QString& /*IDs*/) const { return QString(); }
  // Shows the removal-record window: its heading and the lines of its list
  // (default: the window of the installed hook, else nothing).
  virtual void ShowRemovalRecordWindow(const QString& Title, const QStringList& Lines);
  // The current member's custom fields as "name=value" lines.
  virtual QStringList CurrentMemberCustomFields() const { return QStringList(); }
  // The two-letter code of a language name ('' when unknown).
  virtual QString LanguageNameToCode(const QString& /*Name*/) const { return QString(); }
  // Records a statistics event of the sending row's kinds.
  virtual void RecordStatisticsEvent(int /*Kind*/, int /*Amount*/, TDateTime /*Date*/) {}
};

// Installs the services (not owned; they must outlive their use); nullptr
// restores the defaults.
void SetHistoryServices(THistoryServices* Services);
// The services in use.
THistoryServices& HistoryServices();

// The removal-record window, which the dialog layer installs at start-up; an
// empty hook removes it.
using TRemovalRecordWindowHook = std::function<void(const QString& Title, const QStringList& Lines)>;
void SetRemovalRecordWindowHook(TRemovalRecordWindowHook Hook);
bool RemovalRecordWindowHookInstalled();
