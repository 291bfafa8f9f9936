/*
 * Turns a campaign's name and counts into a message for the user, and a date into a default name.
 */
#include "tasks/campaigns/CampaignRules.h"

#include "foundation/DateRoutines.h"

QString CampaignValidationProblem(const QString& Name, int MessageCount, int CheckedCount) {
  // Only the first problem is reported: a blank name hides missing messages.
  if (Name.trimmed().isEmpty()) return QStringLiteral("You have not specified a name for your campaign.");
  if (MessageCount < 1) return QStringLiteral("You have not created any messages to send.");
  if (CheckedCount < 1) return QStringLiteral("You have not enabled delivery of any of your messages.");
  return QString();
}

QString NewCampaignName(double Today) { return QStringLiteral("Campaign on %1").arg(DateToShortText(Today)); }
