#pragma once

#include <QString>

#include "foundation/DateRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"

// What the group, membership, statistics and custom-field routines need of
// the settings and of later subsystems. The main window installs a
// descendant; every method here has a harmless default (the settings' own
// defaults, nothing sent, nothing shown).
class TMemberDbServices {
public:
  virtual ~TMemberDbServices() = default;

  // [Database] DisableStatistics.
  virtual bool DisableStatistics() const { return false; }
  // [Charts] MainChartRecentActivityDays.
  virtual int RecentActivityDays() const { return 7; }
  // The database's configured default group name ('' none configured).
  virtual QString ConfiguredDefaultGroup() const { return QString(); }
  // [Member_Sending] AllowMemberSending and who may send (ForwardingRights:
  // 0 anyone, 1 members with sending rights, 2 those also in the group, 3
  // the listed addresses, 4 members of the permitted groups).
  virtual bool AllowMemberSending() const { return false; }
  virtual int ForwardingRights() const { return 2; }
  // Replaces a stored ForwardingRights for the rest of the run.
  virtual void SetForwardingRights(int /*Value*/) {}
  // [Member_Sending] ForwardingGroup (3 leaves the group test of rights 2
  // out), ForwardingAddresses and PermittedMemberSendingGroup (comma lists).
  virtual int ForwardingGroup() const { return 0; }
  virtual QString ForwardingAddresses() const { return QString(); }
  virtual QString PermittedMemberSendingGroup() const { return QString(); }
  // [Sending] ClearNewUserWhenSending, [MessageChecking]
  // UpdateReminderDateOnAnySend and [Settings] ResetBounceMonths.
  virtual bool ClearNewUserWhenSending() const { return true; }
  virtual bool UpdateReminderDateOnAnySend() const { return false; }
  virtual int ResetBounceMonths() const { return 0; }
  // [Settings] MultipleCategorySupport.
  virtual bool MultipleCategorySupport() const { return true; }
  // [Member_Sending] DefaultNoMemberSending.
  virtual bool DefaultNoMemberSending() const { return false; }
  // The folder of the groups' own message files ('' none: nothing is moved).
  virtual QString GroupMessagesFolder() const { return QString(); }
  // The folder of the example member's photo "Face.ddt" ('' none).
  virtual QString ProgramFolder() const { return QString(); }
  // The list's name, which keys the group information cache.
  virtual QString DatabaseName() const { return QString(); }
  // A database is open (DatabaseOpen).
  virtual bool DatabaseOpen() const { return true; }
  // The member rows and distinct members of the open database; negative
  // when not known (the member table is then counted).
  virtual int DBRecords() const { return -1; }
  virtual int UniqueRecords() const { return -1; }

  // Queues the group's welcome message to a new member; False when it could
  // not be queued. The default sends nothing: it logs the unsent message as
  // an error and answers False.
  virtual bool SendWelcomeMessage(const TSmtpAddress& Address, const QString& GroupName, const TQVTAddress& Details,
                                  TDateTime Date, const QString& Language);
  // Deletes the member's pending confirmation requests (default: nothing).
  virtual void DeletePendingRequests(int /*MemberID*/) {}
  // A group was created: its node in the group trees (default: nothing).
  virtual void GroupCreated(const QString& /*Name*/, int /*GroupID*/, int /*ParentID*/) {}
  // A group was renamed: the tree nodes with the old text (default: nothing).
  virtual void GroupRenamed(const QString& /*OldName*/, const QString& /*NewName*/) {}
  // Reload the main window's group tree and group search lists (default: nothing).
  virtual void ReloadGroupTree() {}
  // Tfrmmain.UpdateWeeklyStatsDisplay (default: nothing).
  virtual void UpdateWeeklyStatsDisplay() {}
  // Tfrmmain.LoadSearchFieldCombo (default: nothing).
  virtual void LoadSearchFieldCombo() {}
};

// Installs the services (not owned); nullptr restores the defaults.
void SetMemberDbServices(TMemberDbServices* Services);
TMemberDbServices& MemberDbServices();
