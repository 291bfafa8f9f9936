/*
 * Lends two values to the live settings for the length of one call, so that code reading those
 * settings sees them.
 */
#include "dialogs/options/HeldSendingValues.h"

#include <QScopeGuard>

#include "dialogs/options/SettingsRecords.h"

void RunWithHeldSendingValues(TSettingsRecords& Live, int RecipientsPerMessage, bool SendReminder,
                              const std::function<void()>& Dialog) {
  const int recipients = Live.Delivery.MessageRecipientCount;
  const bool reminder = Live.Automated.SendReminderForUnassignedGroups;
  // Set up before the first change, so both fields are restored on every way out. Whatever Dialog
  // itself writes to them is lost.
  const auto restore = qScopeGuard([&] {
    Live.Delivery.MessageRecipientCount = recipients;
    Live.Automated.SendReminderForUnassignedGroups = reminder;
  });
  Live.Delivery.MessageRecipientCount = RecipientsPerMessage;
  Live.Automated.SendReminderForUnassignedGroups = SendReminder;
  // Calling an empty std::function would throw, so it is left out.
  if (Dialog) Dialog();
}
