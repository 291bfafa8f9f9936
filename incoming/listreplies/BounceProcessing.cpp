/*
 * Turns undeliverable reports into failure counts and removals of members.
 * ProcessUndeliverableMessage settles on one reading of a message and gives the failures to
 * TakeFailures, which calls ProcessBounce for each; the manual and diagnostic entry points end in
 * ProcessBounce as well. ProcessBounce makes the member the current record of tblMain, and Remove
 * and Count rely on that position, so they may only follow a successful lookup. Both of these
 * catch a thrown std::exception, write it to the history and return false.
 */
#include "incoming/listreplies/BounceProcessing.h"

#include <cmath>
#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/TextRoutines.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupStatistics.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/ProcessingErrorsTable.h"
#include "memberdb/SqlDateText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kTag = QStringLiteral("ProcessBounce");

// The most members of one address a removal walks through.
constexpr int kMaxDuplicateRemovals = 1000;

// Statistics event of an undeliverable report.
constexpr int kUndeliverableStatistics = 9;

// Reason code of a removal after undeliverable messages.
constexpr int kRemovedAsUndeliverable = 9;

void Log(const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text); }

}  // namespace

TBounceProcessing::TBounceProcessing(TdmML& DM, TBounceSettings Settings) : fDM(DM), fSettings(std::move(Settings)) {}

bool TBounceProcessing::IsUndeliverableMessage(const QString& Subject, const QString& ReportText,
                                               const TSmtpAddress& Sender, const TReportStructure& Structure) const {
  // The leading :: reaches the free function; without it the name would resolve to this member
  // with its four parameters.
  return ::IsUndeliverableMessage(Subject, ReportText, Sender, fSettings.Options, fSettings.DebugDeepLogging,
                                  Structure);
}

// The result is always true: it says that the message was taken as a report, not that a member was
// found. An empty list counts nothing.
bool TBounceProcessing::TakeFailures(const QList<TFailedRecipient>& Failures, TDateTime Date) {
  for (const TFailedRecipient& f : Failures) {
    // The cut follows the trim, so the 120 characters are spent on the trimmed text.
    const QString details = TruncateText(TrimBounceDiagnostic(f.Diagnostic), 120, true);
    TSmtpAddress address;
    SetSmtpAddressText(address, f.AddressText);
    // The original address is tried only after a false result. A bounce held back by the ignore
    // period returns true, so one failure is not charged under both addresses.
    if (ProcessBounce(quint8(f.Kind), address, details, false, Date) || f.Original.isEmpty()) continue;
    // The address as the list sent it, before the receiving side changed it.
    Log(QStringLiteral("ProcessUndeliverableMessage"), "Original recipient: " + f.Original);
    SetSmtpAddressText(address, f.Original);
    ProcessBounce(quint8(f.Kind), address, details, false, Date);
  }
  return true;
}

bool TBounceProcessing::ProcessUndeliverableMessage(const TUndeliverableMessage& M) {
  const QString tag = QStringLiteral("ProcessUndeliverableMessage");
  // Delivery-status fields first, wherever the reader put them.
  const struct {
    const QString& Text;
    const char* Line;
  } sources[] = {{M.ReportText, "Process Rfc3464 attachment"},
                 {M.PartsText, "Process Rfc3464 report part"},
                 {M.BodyText, "Process Embedded Rfc3464"}};
  // The first recognised text ends the search, so a report present both as attachment and in the
  // body is counted once. Empty and unrecognised texts pass on to the next source.
  for (const auto& s : sources) {
    if (s.Text.isEmpty()) continue;
    const TReportScan scan = ScanDeliveryStatus(s.Text);
    if (!scan.Recognised) continue;
    Log(tag, QLatin1String(s.Line));
    if (scan.Failures.isEmpty()) Log(tag, QStringLiteral("No failed recipient (delay or delivery report)"));
    // Returns even without failures: a recognised delay report must not reach the looser readings
    // below, which could take its addresses for failed ones.
    return TakeFailures(scan.Failures, M.MessageDate);
  }
  if (!M.Structure.FailedRecipients.isEmpty()) {
    Log(tag, QStringLiteral("Process X-Failed-Recipients"));
    QList<TFailedRecipient> failures;
    // The line break between the two texts keeps the last line of the body and the first line of
    // the parts from running together.
    for (const QString& address : M.Structure.FailedRecipients)
      failures << FailureNamedInText(M.BodyText + QLatin1Char('\n') + M.PartsText, address);
    return TakeFailures(failures, M.MessageDate);
  }
  // Has to come before the known formats and the harvest, as those read addresses out of the same
  // body.
  if (IsDelayNotice(M.Subject, M.BodyText)) {
    Log(tag, QStringLiteral("No failed recipient (delay warning)"));
    return true;
  }
  int format = 0;
  const TReportScan known = ScanKnownFormat(M.BodyText, &format);
  if (known.Recognised) {
    Log(tag, QStringLiteral("Addresses in message (%1): %2").arg(format).arg(known.Failures.size()));
    // A known format that yields no address does not end the processing; the harvest below may
    // still find some.
    if (!known.Failures.isEmpty()) {
      TakeFailures(known.Failures, M.MessageDate);
      Log(tag, QStringLiteral("Process known undeliverable format message"));
      return true;
    }
  }
  if (fSettings.Options.ProcessUnknownUndeliverableMessages) {
    Log(tag, QStringLiteral("Process UNKNOWN undeliverable format message"));
    Log(QStringLiteral("ExtractEmailsInUnknownUndeliverableMessage"), "Process: " + M.Subject);
    const QStringList list =
        HarvestUnknownFormatAddresses(M.Subject, M.BodyText, M.PartsText, M.Recipients, M.TrackingAddress);
    Log(QStringLiteral("ExtractEmailsInUnknownUndeliverableMessage"),
        QStringLiteral("Addresses in message (Unknown): %1").arg(list.size()));
    QList<TFailedRecipient> failures;
    for (const QString& entry : list) {
      // Skipped entries count no failure but stay in the list, so the result below is true even
      // when every entry was skipped.
      if (IsSkippedHarvestEntry(entry)) continue;
      TSmtpAddress address;
      SetSmtpAddressText(address, entry);
      TFailedRecipient f = FailureNamedInText(M.BodyText, GetSmtpAddressEmail(address));
      // Puts the harvested text in place of the bare address, so TakeFailures parses the entry
      // itself.
      f.AddressText = entry;
      failures << f;
    }
    TakeFailures(failures, M.MessageDate);
    return !list.isEmpty();
  }
  Log(tag, QStringLiteral("Not processed"));
  return false;
}

bool TBounceProcessing::ProcessManualBounce(quint8 Kind, const TSmtpAddress& Address, TDateTime Date) {
  // The result is dropped; for a non-member the Manual flag makes ProcessBounce leave a history
  // line.
  ProcessBounce(Kind, Address, QString(), true, Date);
  return true;
}

bool TBounceProcessing::ProcessBounceWithDetails(const TSmtpAddress& Address, const QString& Diagnostic,
                                                 TDateTime Date) {
  // Judged on the full diagnostic, so words beyond the 120 characters kept can still make it hard.
  const quint8 kind = IsHardBounceDiagnostic(Diagnostic) ? bkHard : bkSoft;
  return ProcessBounce(kind, Address, TruncateText(Diagnostic, 120, true), false, Date);
}

bool TBounceProcessing::ProcessBounceForAddressText(const QString& AddressText, const QString& Diagnostic,
                                                    TDateTime Date) {
  TSmtpAddress address;
  SetSmtpAddressText(address, AddressText);
  return ProcessBounceWithDetails(address, TrimBounceDiagnostic(Diagnostic), Date);
}

bool TBounceProcessing::ProcessBounce(quint8 Kind, const TSmtpAddress& Address, const QString& Details, bool Manual,
                                      TDateTime Date) {
  const QString email = GetSmtpAddressEmail(Address).trimmed();
  // Checked before the member lookup, so a member of an ignored domain is neither counted nor
  // removed.
  if (TAddressValidation(&fDM, fSettings.Validation).IsIgnoredDomain(Address)) {
    Log(kTag, "Ignore Address: " + email);
    fLastProcessingResult.clear();
    return false;
  }
  if (email.isEmpty()) return false;
  int code = bhSoftCounted, increment = 1;
  if (Kind == bkHard) code = Manual ? bhManualHard : bhHardCounted;
  else if (Kind == bkRemove) code = bhRemoved;
  else code = Manual ? bhManualSoft : bhSoftCounted;
  // A bounce that is not soft weighs HardBounceRatio, at least 1. With a ratio of 3 and a stored
  // count of 2, a hard bounce gives 5 and a soft one 3.
  if (Kind != bkSoft) increment = qMax(1, fSettings.Options.HardBounceRatio);
  // A date below 1 stands for none given.
  const TDateTime when = Date >= 1 ? Date : CurrentDateTime();
  const TDateTime today = std::floor(when);

  TSmtpAddress member = MakeSmtpAddressFromEmail(email, false);
  if (!LocateMemberByEmail(fDM, member, elmEmailOnly, true)) {
    fLastProcessingResult = QStringLiteral("E-mail address not found");
    Log(kTag, "Unknown Address: " + email);
    // Only a manual bounce leaves a history line for an unknown address; the others appear in the
    // debug log alone.
    if (Manual) {
      THistoryDataTable history(*fDM.tblHistory);
      AddToHistory(history, Address, bhManualNotFound, email, 0, 0, Date);
    }
    return false;
  }
  TLORNEXTable& main = *fDM.tblMain;
  const int count = main.FieldByName(QStringLiteral("BounceCount"))->AsInteger() + increment;
  const TDateTime lastBounce = DateTimeField(main, "LastBounce");
  // Zero for a manual bounce or a member without an earlier one, so that the ignore period does
  // not apply.
  const TDateTime last = Manual || lastBounce < 1 ? 0 : std::floor(lastBounce);
  // Whole days are compared. With BounceDays 3 and a last bounce on day 100, day 102 is held back
  // (103 > 102) and day 103 counts. BounceCount and LastBounce stay as they are, so ignored
  // bounces do not extend the period.
  if (last + fSettings.Options.BounceDays > today) {
    Log(kTag, "Within Ignore period: " + email);
    AddToCurrentMemberHistory(fDM, bhIgnorePeriod, Details, 0, Date, 0);
    return true;
  }
  // A negative BounceMax turns removal by count off. With 5, a stored count of 4 and a soft bounce
  // reach the limit and remove the member.
  if ((fSettings.Options.BounceMax >= 0 && count >= fSettings.Options.BounceMax) || Kind == bkRemove)
    Remove(Kind, code, member, Details, count, when);
  else
    Count(code, member, Details, count, today, when);
  return true;
}

bool TBounceProcessing::Remove(quint8 Kind, int HistoryCode, const TSmtpAddress& Address, const QString& Details,
                               int Count, TDateTime Date) {
  const QString email = GetSmtpAddressEmail(Address);
  try {
    const QString reason = QStringLiteral("Returned messages to user exceeded the maximum undeliverable count of %1")
                               .arg(fSettings.Options.BounceMax);
    // Each round removes the current member, then looks for another of the same address; the bound
    // ends the loop should the lookup keep finding one.
    for (int round = 0; round < kMaxDuplicateRemovals; ++round) {
      Log(kTag, "Remove Email: " + email + ": " + Details);
      // Written before the removal, while the member is still the current record.
      AddToCurrentMemberHistory(fDM, HistoryCode, Details, Count, Date, 0);
      const bool removed =
          RemoveCurrentMemberAndSubbedGroups(fDM, kRemovedAsUndeliverable, reason, false, Date, -1, true);
      if (!removed || !fSettings.AllowDuplicateEmailAddresses ||
          !LocateMemberByEmail(fDM, Address, elmEmailOnly, true))
        break;
    }
    // A bkRemove bounce did not come from the limit, so it gets no line about the count.
    if (Kind != bkRemove) {
      THistoryDataTable history(*fDM.tblHistory);
      AddToHistory(history, Address, bhRemovedByCount, email, fSettings.Options.BounceMax, 0, Date);
    }
    // One event per bounce, however many duplicates were removed.
    RecordStatisticsEvent(fDM, kUndeliverableStatistics, 1, Date);
    return true;
  } catch (const std::exception& e) {
    Log(kTag, "Error: " + ExceptionMessage(e));
    THistoryDataTable history(*fDM.tblHistory);
    AddToHistory(history, Address, bhRemoveError, ExceptionMessage(e), 0, 0, Date);
    if (fDM.tblErrors) {
      TProcessingErrorsDataTable errors(*fDM.tblErrors);
      AddToErrorLog(errors, bhRemoveError, 0, Address, TQVTAddress{}, QString(), nullptr, QString(), Date, QString(),
                    0, ExceptionMessage(e), true);
    }
    return false;
  }
}

bool TBounceProcessing::Count(int HistoryCode, const TSmtpAddress& Address, const QString& Details, int Count,
                              TDateTime Today, TDateTime Date) {
  const QString email = GetSmtpAddressEmail(Address);
  TLORNEXTable& main = *fDM.tblMain;
  try {
    Log(kTag, "Increment Bounce for: " + email + ": " + Details);
    if (fSettings.AllowDuplicateEmailAddresses) {
      AddToCurrentMemberHistory(fDM, HistoryCode, Details, Count, Date, 0);
      // Written by address and not through the current record. A failed update throws, so the
      // handler below records it.
      if (!UpdateFieldOfEmailAddress(fDM, Address, QStringLiteral("LastBounce"), DateToSQLStr(true, Today)) ||
          !UpdateFieldOfEmailAddress(fDM, Address, QStringLiteral("BounceCount"), QString::number(Count)))
        throw EError(QStringLiteral("The undeliverable count could not be updated"));
    } else {
      // The history call belongs between Edit and Post, as it works on the member being edited.
      main.Edit();
      try {
        SetDateTimeField(main, "LastBounce", Today);
        main.FieldByName(QStringLiteral("BounceCount"))->SetAsInteger(Count);
        AddToEditedMemberHistory(fDM, HistoryCode, Details, Count, Date, 0);
        main.Post();
      } catch (...) {
        // Takes the table out of edit mode before the outer handler writes its history line.
        main.Cancel();
        throw;
      }
    }
    RecordStatisticsEvent(fDM, kUndeliverableStatistics, 1, Date);
    return true;
  } catch (const std::exception& e) {
    Log(kTag, "Error: " + ExceptionMessage(e));
    THistoryDataTable history(*fDM.tblHistory);
    AddToHistory(history, Address, bhCountError, ExceptionMessage(e), 0, 0, Date);
    return false;
  }
}
