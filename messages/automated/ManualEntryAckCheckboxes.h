#pragma once

#include <QString>

#include "foundation/ProgramSettings.h"

// The state of the acknowledgement and confirmation check boxes of a window
// in which members are added or removed by hand, remembered in [Settings]
// AckManualEntries and DoubleOptInManualEntries. The window binds its boxes
// to it: it shows Enabled, Checked and the confirm caption, and writes the
// user's Checked back before saving.
class TManualEntryAckCheckboxes {
public:
  // The kinds of change.
  enum TKind : int { kRemoval = -1, kSubscription = 1, kOtherChange = 5 };

  struct TBox {
    bool Enabled = false;
    bool Checked = false;
  };
  TBox Acknowledge;
  TBox Confirm;
  bool HasConfirm = true;  // the window has a confirm box
  bool LabelEnabled = false;
  QString ConfirmCaption;

  // Enables the boxes by the templates that apply to the group for Kind.
  void SetupManualEntryAckCheckboxes(const QString& GroupName, int Kind, bool WithConfirm);
  // Checks the enabled boxes from the remembered choices; the confirmation
  // choice is forgotten while both double opt-in settings are off.
  void LoadManualEntryAckCheckboxes(const TAutomatedMessages& Automated, TDoubleOptInSettings& OptIn);
  // Remembers the state of each enabled box; a disabled box leaves its setting.
  void SaveManualEntryAckCheckboxes(TAutomatedMessages& Automated, TDoubleOptInSettings& OptIn) const;
};
