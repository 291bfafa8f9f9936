#pragma once

#include <QString>

#include "foundation/ServiceRegistry.h"

class QWidget;
class TdmML;

// The sending exclusions the recipients dialog starts from and writes back:
// [Sending] ExcludeUnsubscribedAddresses, ExcludeAddressesSentInLastDays
// (0 off) and ExcludeMembersWithoutPostal.
struct TRecipientExclusionOptions {
  bool ExcludeUnsubscribedAddresses = false;
  int ExcludeAddressesSentInLastDays = 0;
  bool ExcludeMembersWithoutPostal = true;
};

// What the recipients dialog needs of the main window: the open database,
// the member view and its group selection, the selection caption and the
// sending options. The main window installs a descendant at start-up; the
// defaults stand for a program without a member view: no database, no
// groups, nothing checked.
class TSendRecipientsHost {
public:
  virtual ~TSendRecipientsHost() = default;

  virtual TdmML* Database() { return nullptr; }
  virtual QWidget* MainForm() { return nullptr; }
  // The main window's view; 3 to 6 are the member views, 4 the group view.
  virtual int ViewMode() const { return 0; }
  // The member grid is bound to the member table.
  virtual bool GridBound() const { return false; }
  // The member grid shows its check column.
  virtual bool CheckColumnShown() const { return false; }
  // The group view's checked groups as a comma list, and whether the view
  // hides (instead of shows) their members.
  virtual QString CheckedGroups() const { return QString(); }
  virtual bool HideCheckedGroups() const { return false; }
  // Takes a new group choice of "Select Groups..." and filters the view by it.
  virtual void SetGroupSelection(const QString& /*Groups*/, bool /*Hide*/) {}
  // The caption of the current selection, short or long.
  virtual QString SelectionCaption(bool /*LongForm*/) const { return QString(); }
  // [Settings] OnlyInsertEmailEntries and [Warnings] DontShowToAddressWarning.
  virtual bool OnlyInsertEmailEntries() const { return true; }
  virtual bool DontShowToAddressWarning() const { return false; }
  virtual void SetDontShowToAddressWarning(bool /*Value*/) {}
  virtual TRecipientExclusionOptions ExclusionOptions() const { return TRecipientExclusionOptions(); }
  virtual void SetExclusionOptions(const TRecipientExclusionOptions& /*Options*/) {}
};

// Installs the host (not owned); nullptr restores the defaults. Without one
// the first use writes a debug-log line naming the missing service.
void SetSendRecipientsHost(TSendRecipientsHost* Host);
TSendRecipientsHost& SendRecipientsHost();
bool SendRecipientsHostInstalled();
