/*
 * Works out which of two check boxes a window may offer, then moves their ticks to and from the
 * settings. Setup must run before Load and Save, because both act on the Enabled flags it sets.
 */
#include "messages/automated/ManualEntryAckCheckboxes.h"

#include "messages/automated/AckTemplateFiles.h"
#include "messages/automated/AutomatedMessageServices.h"

void TManualEntryAckCheckboxes::SetupManualEntryAckCheckboxes(const QString& GroupName, int Kind, bool WithConfirm) {
  HasConfirm = WithConfirm;
  // Cleared first because some kinds below set one box or neither, and the object may be set up
  // again for another kind.
  Acknowledge.Enabled = false;
  Confirm.Enabled = false;
  switch (Kind) {
    case kRemoval:
      Acknowledge.Enabled = !GetUnsubscribeAckFileOfGroup(GroupName).isEmpty();
      Confirm.Enabled = !GetUnsubDoubleOptInMessageFile(GroupName).isEmpty();
      ConfirmCaption = QStringLiteral("Require contacts to confirm their removal via email");
      break;
    case kSubscription:
      // One box covers two messages, so either template is enough to enable it.
      Acknowledge.Enabled =
          !GetSubscribeAckFileOfGroup(GroupName).isEmpty() || !GetWelcomeMessageFileOfGroup(GroupName).isEmpty();
      Confirm.Enabled = !GetSubDoubleOptMessageFileOfGroup(GroupName).isEmpty();
      ConfirmCaption = QStringLiteral("Require contacts to confirm their subscription via email");
      break;
    case kOtherChange:
      Acknowledge.Enabled = AutomatedMessageServices().Settings().Automated.ModifyAcknowledgement;
      ConfirmCaption = QStringLiteral("Require contacts to confirm via email");
      break;
    default:
      ConfirmCaption = QStringLiteral("Require contacts to confirm via email");
      break;
  }
  // Must follow the switch, which enables Confirm without regard to HasConfirm, and precede
  // LabelEnabled, which is derived from both boxes.
  if (!HasConfirm) Confirm.Enabled = false;
  LabelEnabled = Acknowledge.Enabled || Confirm.Enabled;
}

void TManualEntryAckCheckboxes::LoadManualEntryAckCheckboxes(const TAutomatedMessages& Automated,
                                                             TDoubleOptInSettings& OptIn) {
  Acknowledge.Checked = Acknowledge.Enabled && Automated.AckManualEntries;
  // Changes the caller's settings, not just the box.
  if (!OptIn.SubscribeDoubleOptIn && !OptIn.UnsubscribeDoubleOptIn) OptIn.DoubleOptInManualEntries = false;
  Confirm.Checked = HasConfirm && Confirm.Enabled && OptIn.DoubleOptInManualEntries;
}

void TManualEntryAckCheckboxes::SaveManualEntryAckCheckboxes(TAutomatedMessages& Automated,
                                                             TDoubleOptInSettings& OptIn) const {
  // A disabled box is loaded as unchecked; saving it would overwrite a remembered true with false.
  if (Acknowledge.Enabled) Automated.AckManualEntries = Acknowledge.Checked;
  if (HasConfirm && Confirm.Enabled) OptIn.DoubleOptInManualEntries = Confirm.Checked;
}
