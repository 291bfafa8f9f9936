/*
 * Holds the decisions and wording of the member commands apart from any window. The number of
 * selected members is the main input: it picks the processing path and decides whether a text
 * names one member or gives a count. The functions keep no state of their own, and the counts in
 * the texts go through SelectionCountText so that they follow the locale alike.
 */
#include "mainwindow/membereditor/MemberCommandRules.h"

#include <QLocale>

#include <cmath>

#include "foundation/MailRoutines.h"
#include "foundation/SettingsRoutines.h"
#include "mainwindow/SettingsRecords.h"

TSelectionPath SelectionPathFor(int Selected) {
  // A negative count is treated like an empty selection. So 0 gives None, 1 gives Single and 2
  // gives Batch.
  if (Selected <= 0) return TSelectionPath::None;
  return Selected == 1 ? TSelectionPath::Single : TSelectionPath::Batch;
}

QString SelectionCountText(int Selected) { return QLocale().toString(Selected); }

QString VacationQuestion(bool Enable, int Selected, const QString& Caption) {
  const QString verb = Enable ? QStringLiteral("enable") : QStringLiteral("disable");
  // Only a count of exactly 1 uses Caption. A count of 0 would fall through to the plural text, so
  // an empty selection has to be sorted out before asking.
  if (Selected == 1) return QStringLiteral("Are you sure you want to %1 vacation mode for %2?").arg(verb, Caption);
  return QStringLiteral("Are you sure you want to %1 vacation mode for the %2 selected members?")
      .arg(verb, SelectionCountText(Selected));
}

QString BlockQuestion(bool Domain, int Selected, const QString& Caption, const QString& Email) {
  if (Selected == 1) {
    if (!Domain)
      return QStringLiteral("Are you sure you want to move the member, %1, to your blocked address list?").arg(Caption);
    // The domain question is built from Email, not Caption, because it is about every address of
    // that domain.
    return QStringLiteral(
               "Are you sure you want to block all addresses of the domain \"%1\" and delete the selected contact?")
        .arg(GetEmailDomain(Email, true, true));
  }
  if (!Domain)
    return QStringLiteral("Are you sure you want to move the %1 selected members to your blocked address list?")
        .arg(SelectionCountText(Selected));
  return QStringLiteral(
             "Are you sure you want to move the domains of the %1 selected members to your blocked address list and "
             "delete them from your mailing list?")
      .arg(SelectionCountText(Selected));
}

QString BlockedEntryFor(bool Domain, const QString& Email) {
  // Trimming keeps stray spaces around the address out of the blocked entry.
  return Domain ? MakeDomainWildcard(Email) : Email.trimmed();
}

QString CapitalizeQuestion(int Selected) {
  return QStringLiteral(
             "Do you want to fix the capitalization for the %1 selected entries (e.g. ALAN SMITH will be corrected to "
             "Alan Smith)?")
      .arg(SelectionCountText(Selected));
}

QString AddHistoryHeading(int Selected) {
  if (Selected <= 1) return QStringLiteral("Add history to selected member");
  return QStringLiteral("Add history to %1 selected members").arg(SelectionCountText(Selected));
}

bool VacationDaysUntil(TDateTime End, TDateTime Now, int& Days, QString& Error) {
  // The whole part of a TDateTime is the day and the fraction the time, so both are cut before
  // subtracting. From 100.9 to 101.1 is one day, although the plain difference of 0.2 would
  // truncate to 0.
  Days = int(std::trunc(End) - std::trunc(Now));
  if (Days >= 1) return true;
  // On failure Days is reset to 0, so a negative difference does not reach the caller. Error is
  // written only on this path.
  Days = 0;
  Error = QStringLiteral("The end date of the vacation must be later than today.");
  return false;
}

QString NotAvailableText(const QString& Command) {
  QString name = Command;
  // Turns a menu caption into a plain name: "&Call Member..." becomes "Call Member".
  name.remove(QStringLiteral("...")).remove(u'&');
  return QStringLiteral("\"%1\" is not available in this version.").arg(name);
}

QString MemberNotFoundText(const QString& DisplayAddress) {
  return QStringLiteral("User could not be found in your mailing list: ") + DisplayAddress;
}

// The limit applies only when GrayForLarge is set, and it includes 4000: with the flag, 4000
// members are still collected and 4001 are not.
bool CollectIDsForGroupDialog(int Selected, bool GrayForLarge) { return !GrayForLarge || Selected <= 4000; }

QString GroupMembershipHeading(int Selected, const QString& Caption) {
  if (Selected == 1) return QStringLiteral("Specify the group membership for %1:").arg(Caption);
  return QStringLiteral("Specify the group membership for %1 selected members:").arg(SelectionCountText(Selected));
}

QString InvalidAddressQuestion(const QString& Address, const QString& Reason) {
  // Both values go in through one arg call, which fills the places in a single pass. With chained
  // calls an address containing "%2" would have the reason inserted into it.
  return QStringLiteral("The specified e-mail address, %1, does not appear to be valid:\n\n%2\n\nAre you sure you want "
                        "to use it?")
      .arg(Address, Reason);
}

bool ManualEntriesNeedMailSend(const TSettingsRecords& Records) {
  // Either route is enough, but each needs both its option for manual entries and the feature
  // itself switched on.
  return (Records.Automated.AckManualEntries && HasAcknowledgementsEnabled(Records.Automated)) ||
         (Records.OptIn.DoubleOptInManualEntries && IsDoubleOptEnabled(Records.OptIn));
}
