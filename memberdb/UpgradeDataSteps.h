#pragma once

#include <QString>

class TdmML;

// The settings the data steps of an upgrade write into the tables. They are
// empty while the program's settings are not loaded yet (an upgrade at
// start-up), and the updates they drive are then skipped.
struct TUpgradeSettings {
  QString OverrideCharSet;
  QString PersonalizationCustomDateFormat;
  QString PersonalizationCustomDateCurrentYearText;
};

// What every data step works on: the data module whose engine has the
// database in Folder (trailing "/") open, its tables closed.
struct TUpgradeStepContext {
  TdmML& Module;
  QString Folder;
  TUpgradeSettings Settings;
};

// The data conversions of the older versions, one routine per version step.
// Each raises on failure; the upgrade reports it and goes on with the next.

// Version 500: sending-history recipients, membership subscribe counts,
// sending-task message type, character set and successes, and the
// statistics rows' week, month, quarter and year keys.
void Version600Step(TUpgradeStepContext& C);
// The digits of every member's mobile number into MobileRaw (the last 15).
void MobileFieldsStep(TUpgradeStepContext& C);
// The old welcome and confirmation templates become the default and
// per-group templates; the groups' old flags become send settings.
void GroupMessagesStep(TUpgradeStepContext& C);
// The members' legacy "name=value" memo becomes their custom values;
// "qvt_cust.ddt" is renamed "qvt_cust.old".
void CustomFieldsStep(TUpgradeStepContext& C);
// Every member's last reminder becomes now.
void LastReminderStep(TUpgradeStepContext& C);
// The sending tasks take the personalization date formats of the settings.
void DateFormatStep(TUpgradeStepContext& C);
// The whole-list statistics rows lose their bounce and movement counts.
void StatisticsStep(TUpgradeStepContext& C);
// Groups' join counts, memberships' reminder dates, and for reminder groups
// the member's later reminder date.
void ReminderDatesStep(TUpgradeStepContext& C);
// History rows get their message ID from the detail ID or a numeric detail.
void MessageIDStep(TUpgradeStepContext& C);

// The digits of a mobile number, the last 15 when there are more.
QString MobileDigits(const QString& Number);
