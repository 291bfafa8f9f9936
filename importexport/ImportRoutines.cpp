/*
 * Runs one action, such as subscribing or marking as undeliverable, over the lines of an import
 * and tells the user how it went. ImportFile turns a line into an address, a group and optional
 * details, PerformAction carries the action out, and refusals are gathered as "reason|address" for
 * ShowImportationProcessingSummary. The work is committed at intervals, so a later failure does
 * not undo lines committed before. An exception from a line costs that line only, unless the user
 * is asked and stops; one from outside the lines rolls the open transaction back.
 */
#include "importexport/ImportRoutines.h"

#include <QFileInfo>

#include "dialogs/ProcessingSummary.h"
#include "foundation/DateRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/HtmlRegExprRoutines.h"
#include "foundation/MailRoutines.h"
#include "foundation/NumberRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"
#include "foundation/TextFiles.h"
#include "foundation/TextSplitting.h"
#include "foundation/UserMessages.h"
#include "incoming/listreplies/ListReplyServices.h"
#include "memberdb/GroupNames.h"
#include "memberdb/ListCommands.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MemberEvents.h"
#include "memberdb/PendingGroupCounters.h"
#include "memberdb/RemovedAddresses.h"
#include "memberdb/RemovedAddressesTable.h"
#include "memberdb/VacationMode.h"
#include "memberdb/dmML.h"

namespace {

const QString kTag = QStringLiteral("ImportFile");

// Completes the sentences of the summary. An empty result means the action has no such summary,
// which ShowImportationProcessingSummary relies on.
QString Wording(int Action, int Processed) {
  switch (Action) {
    case iaSubscribe: return QStringLiteral("added to your mailing list");
    case iaUnsubscribe: return QStringLiteral("removed from your mailing list");
    case iaUndeliverable:
      return Processed == 1 ? QStringLiteral("processed as an undeliverable recipient")
                            : QStringLiteral("processed as undeliverable recipients");
    default: return QString();
  }
}

QString StripQuotesAndBlanks(QString S) {
  // One pair of enclosing quotes goes first, then the blanks within it. The length test keeps a
  // single quote from counting as both ends.
  if (S.size() >= 2 && S.startsWith(u'"') && S.endsWith(u'"')) S = S.mid(1, S.size() - 2);
  qsizetype b = 0, e = S.size();
  auto blank = [](QChar c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; };
  while (b < e && blank(S[b])) ++b;
  while (e > b && blank(S[e - 1])) --e;
  return S.mid(b, e - b);
}

// A line's address, bare or as a display text, with the name-casing setting.
TSmtpAddress AddressOfText(const QString& Text, bool FixNameCasing) {
  TSmtpAddress parsed;
  SetSmtpAddressText(parsed, Text);
  // Where no address is recognised the whole text takes its place, so the line still goes on to
  // the action.
  if (parsed.Email.isEmpty()) parsed.Email = Text;
  return MakeSmtpAddress(parsed.Email, parsed.Name, FixNameCasing);
}

// One line's action; false with Reason on failure.
bool PerformAction(TImportContext& C, TListCommands& Lists, const TImportFileOptions& O, const TSmtpAddress& Address,
                   const QString& Group, int WrongGroupAction, int NoGroupAction, const TQVTAddress& Details,
                   QString& Reason) {
  const TDateTime now = CurrentDateTime();
  Reason.clear();
  switch (O.Action) {
    case iaSubscribe:
    case iaUnsubscribe:
    case iaUnsubscribeAll: {
      TSubscribeRequest r;
      // With iaUnsubscribeAll the group of the line is not used.
      r.Group = O.Action == iaUnsubscribeAll ? QStringLiteral("ALL GROUPS") : Group;
      r.Address = Address;
      r.Details = Details;
      r.InsertionInfo = O.SourceTag;
      r.SendAcknowledgement = O.SendAcknowledgement;
      r.DoubleOptIn = O.SendDoubleOptIn;
      r.DirectEntry = true;
      r.HistoryMode = O.HistoryMode;
      r.AllowLockedGroup = C.Settings.CanJoinLockedGroupWhenManuallyInserting;
      r.WrongGroupAction = WrongGroupAction;
      r.NoGroupAction = NoGroupAction;
      const bool ok = Lists.ProcessSubscribeOrUnsubscribe(O.Action == iaSubscribe, r);
      if (!ok) Reason = Lists.LastProcessingResult();
      return ok;
    }
    case iaUndeliverable: {
      const bool ok = ProcessManualBounce(O.BounceKind, Address, now);
      if (!ok) Reason = QStringLiteral("Not Processed: Address not found");
      return ok;
    }
    case iaResponse: {
      QString error;
      const bool ok = RecordMemberResponse(C.DM, Address, QString(), now, &error);
      if (!ok) Reason = error.isEmpty() ? QStringLiteral("Not Processed: Address not found") : error;
      return ok;
    }
    case iaVacation: {
      TVacationMode vacation(C.DM);
      const bool ok = vacation.SetVacationStatus(Address, true, true, now, O.SendAcknowledgement, 0);
      if (!ok) Reason = vacation.LastProcessingResult();
      return ok;
    }
    case iaRemovedUndeliverable:
    case iaRemovedNotUndeliverable: {
      // Success counts the addresses new to the list.
      const int kind = O.Action == iaRemovedUndeliverable ? rkUndeliverable : rkUnsubscribed;
      TRemovedDataTable table(*C.DM.tblRemoved);
      // Like an address already listed, an empty one is refused without a Reason, so ImportFile
      // lists no error for it.
      if (Address.Email.isEmpty()) return false;
      // The address alone is found through the table's e-mail index; the
      // search with the kind reads every record, so it runs only on a hit.
      if (table.LocateEmail(Address.Email, false) && table.LocateRecord(Address.Email, -1, WasBounceOfKind(kind)))
        return false;
      // Also reached when the address is listed but the search with the kind finds nothing.
      return AddToRemovedList(table, Address, QVTAddressToLine(Details), QString(), kind, now, QString(), -1,
                              QString(), nullptr);
    }
    default:
      // ImportFile catches this as an error of the line being processed.
      throw EError(QStringLiteral("Unknown import action %1").arg(O.Action));
  }
}

}  // namespace

int ImportFile(TImportContext& Context, const QStringList& Lines, const TImportFileOptions& Options) {
  // Keeps a reference to Lines and no copy, so it must not outlive them; here it ends with the
  // call.
  TImportLineList list(Lines);
  return ImportFile(Context, list, Options);
}

// Returns the number of lines that succeeded, or -1 when the source cannot be read, the user stops
// after an error or cancels the summary, or the run fails as a whole. A cancel during the run
// returns the count reached so far.
int ImportFile(TImportContext& Context, TImportLines& Lines, const TImportFileOptions& Options) {
  int count = 0;
  try {
    // For a file this opens it and reads it once, so an unreadable one ends here, before a
    // transaction is started.
    count = Lines.Count();
  } catch (const std::exception& E) {
    AddToDebugLog(kTag, QStringLiteral("ERROR 2: ") + ExceptionMessage(E));
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(E));
    return -1;
  }
  AddToDebugLog(kTag, QStringLiteral("Start, entry count=%1").arg(count));
  AddToDebugLog(kTag, QStringLiteral("Group: ") + Options.Group);
  const QString group = Options.Group.trimmed();
  // A cancel left over from before would otherwise end this run at its first line.
  MainWindow::SetOperationCancelled(false);
  QStringList errors;
  const THourglass hourglass = ShowHourglass();
  const QChar separator = Options.Separator.isEmpty() ? QChar(u',') : Options.Separator.at(0);
  TListCommands lists(Context.DM, Context.Settings.Lists);
  // Keys and Details are parallel lists: the place of a key gives its details, so differing sizes
  // switch the details off.
  const bool withDetails = Options.Action == iaSubscribe && Options.Keys && Options.Details &&
                           Options.Keys->size() == Options.Details->size();
  int succeeded = 0, processed = 0, index = -1;
  QString lastAddress;
  int result = 0;
  // The beep is asked for only with more than 100 lines.
  auto finish = [&](bool Beep) {
    if (Options.ShowProgress) MainWindow::HideProgress(Beep && count > 100);
  };
  // Declared before the transaction starts and so destroyed only after it has been committed or
  // rolled back.
  const TGroupCounterBatch counters(Context.DM);
  Context.StartTransaction();
  try {
    QString raw;
    while (Lines.Next(raw)) {
      ++index;
      // An empty line still moves index, which keeps it in step with the source, but does not
      // count as processed.
      if (raw.isEmpty()) continue;
      if (Options.ShowProgress)
        MainWindow::ShowProgress(Options.ProgressCaption, QStringLiteral("Processing address: ") + raw, index, count,
                                 false, true);
      if (MainWindow::OperationCancelled()) {
        // What was done up to the cancel is kept; no summary follows.
        Context.CommitTransaction();
        finish(true);
        AddToDebugLog(kTag, QStringLiteral("Cancelled, result=%1").arg(succeeded));
        return succeeded;
      }
      // Confines a failure to its line: without this, one bad line would reach the outer handler
      // and roll back the open transaction.
      try {
        TSmtpAddress address;
        QString lineGroup = group;
        if (Options.SplitLines) {
          QStringList pieces;
          SplitToList(pieces, raw, separator, false, true, true);
          if (pieces.isEmpty()) continue;
          address = AddressOfText(StripQuotesAndBlanks(pieces[0]), Context.Settings.FixNameCasing);
          if (pieces.size() > 1 && !pieces[1].trimmed().isEmpty()) lineGroup = pieces[1].trimmed();
        } else {
          address = AddressOfText(StripQuotesAndBlanks(raw), Context.Settings.FixNameCasing);
        }
        TQVTAddress details;
        // Both stay -1 unless the group is looked up in Options.Groups below.
        int wrongGroup = -1, noGroup = -1;
        if (withDetails) {
          // Keys must be in upper case to be found. The cleaned address is tried first, then the
          // whole line; among equal keys the first one counts.
          qsizetype at = Options.Keys->indexOf(CleanEmailAddress(raw).toUpper());
          if (at < 0) at = Options.Keys->indexOf(raw.toUpper());
          if (at >= 0) {
            details = StrToQVTAddress(Options.Details->at(at));
            // Groups found by key apply only when Options names no group, and then replace one
            // taken from the line. The size is checked here because withDetails compares only Keys
            // and Details.
            if (group.isEmpty() && Options.Groups && at < Options.Groups->size()) {
              lineGroup = CleanGroupNameList(Options.Groups->at(at));
              if (!lineGroup.isEmpty()) {
                wrongGroup = 3;
                AddToDebugLog(kTag, QStringLiteral("Group specified: ") + lineGroup);
              } else {
                noGroup = 0;  // the default group
              }
            } else {
              AddToDebugLog(kTag, QStringLiteral("Groups not specified (%1,%2)")
                                      .arg(group).arg(Options.Groups ? Options.Groups->size() : 0));
            }
          }
        }
        // Goes into the error entries and into a summary that names one address; a line without an
        // address is shown as it was read.
        lastAddress = address.Email.isEmpty() ? raw : address.Email;
        ++processed;
        QString reason;
        // For the removed lists a refusal is no error, as the address may be listed already.
        if (PerformAction(Context, lists, Options, address, lineGroup, wrongGroup, noGroup, details, reason)) {
          ++succeeded;
        } else if (Options.Action != iaRemovedUndeliverable && Options.Action != iaRemovedNotUndeliverable &&
                   !reason.isEmpty()) {
          errors << reason + QLatin1Char('|') + lastAddress;
        }
        // Refused lines count here too. Without these commits a long import would hold all its
        // lines in one transaction.
        if (processed % kImportCommitInterval == 0) Context.CommitAndRestartTransaction();
      } catch (const std::exception& E) {
        AddToDebugLog(kTag, QStringLiteral("Error: ") + ExceptionMessage(E));
        // Without AskOnError the run goes on with the next line. A line that throws before
        // processed is raised is missing from the summary's count.
        if (Options.AskOnError &&
            ShowUserMessage(TMessageKind::Warning,
                            QStringLiteral("An error was encountered processing line %1: %2.\r\n\r\nDo you want to "
                                           "continue?")
                                .arg(index)
                                .arg(ExceptionMessage(E)),
                            TMessageButtons::YesNo) != TMessageAnswer::Yes) {
          // Leaves the loop but still reaches the commit below, so lines done since the last
          // commit are kept.
          result = -1;
          break;
        }
      }
    }
    if (Options.ShowProgress) MainWindow::HideProgress(false);
    // SummaryMode 2 shows a summary in any case, 1 only when there are errors, and other values
    // leave it out. The transaction is still open while it is shown.
    if (result != -1 && (Options.SummaryMode == 2 || (Options.SummaryMode == 1 && !errors.isEmpty()))) {
      if (Options.Action == iaVacation) {
        ShowUserMessage(TMessageKind::Information,
                        QStringLiteral("Importation of %1 records has completed.  Vacation status was enabled "
                                       "successfully for %2 members.")
                            .arg(IntToStrSep(processed), IntToStrSep(succeeded)));
      } else if (Options.Action == iaRemovedUndeliverable || Options.Action == iaRemovedNotUndeliverable) {
        ShowUserMessage(TMessageKind::Information,
                        QStringLiteral("Importation of %1 records has completed.  %2 addresses were added to the "
                                       "removed list.")
                            .arg(IntToStrSep(processed), IntToStrSep(succeeded)));
      } else if (!ShowImportationProcessingSummary(Options.Action, lastAddress, processed,
                                                   Options.SummaryMode != 2,
                                                   Options.Action == iaSubscribe && !errors.isEmpty(), errors,
                                                   succeeded)) {
        AddToDebugLog(kTag, QStringLiteral("ShowImportationProcessingSummary Cancelled"));
        // Cancelling changes the result only; the commit below still runs.
        result = -1;
      }
    }
    Context.CommitTransaction();
  } catch (const std::exception& E) {
    // A failure outside the lines: what the open transaction holds is undone
    // (the lines committed before stay), and the user is told.
    Context.RollbackTransaction();
    AddToDebugLog(kTag, QStringLiteral("ERROR 2: ") + ExceptionMessage(E));
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(E));
    result = -1;
  }
  finish(true);
  // A result other than -1 means the run was neither stopped nor failed, and the count takes its
  // place.
  if (result != -1) result = succeeded;
  AddToDebugLog(kTag, QStringLiteral("End, result=%1").arg(result));
  return result;
}

// Goes from the plainest case to the mixed one: nothing processed, one success, all succeeded, one
// failure, then the dialog with the errors. Only that dialog can make the result false; the
// message boxes, and an action without a wording, give true.
bool ShowImportationProcessingSummary(int Action, const QString& LastAddress, int Processed, bool ShowAlwaysBox,
                                      bool OfferCancel, QStringList& Errors, int Succeeded) {
  const QString wording = Wording(Action, Processed);
  if (wording.isEmpty()) return true;
  if (Processed == 0) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("No addresses were found for processing."));
    return true;
  }
  if (Processed == 1 && Succeeded == 1 && !LastAddress.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("%1 has been %2.").arg(LastAddress, wording));
    return true;
  }
  if (Processed == Succeeded) {
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("%1 members have been %2.").arg(IntToStrSep(Processed), wording));
    return true;
  }
  // An entry reads "reason|address"; the part before the bar is enough, as the text already names
  // the address.
  if (Processed == 1 && !Errors.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("%1 could not be %2:\r\n\r\n%3")
                                                   .arg(LastAddress, wording, Errors.first().section(u'|', 0, 0)));
    return true;
  }
  // For iaSubscribe with 10 processed and 1 succeeded this gives "One member has been added to
  // your mailing list".
  const QString heading = Succeeded == 0   ? QStringLiteral("No members could be %1").arg(wording)
                          : Succeeded == 1 ? QStringLiteral("One member has been %1").arg(wording)
                                           : QStringLiteral("%1 members have been %2").arg(IntToStrSep(Succeeded), wording);
  return AskProcessingSummary(heading, Errors, OfferCancel, ShowAlwaysBox);
}

// Builds a file dialog filter of labels and patterns in turn, parted by bars; a label without its
// patterns would shift all the pairs after it.
QString ImportFileFilter(bool IncludeUnformatted) {
  QString all = QStringLiteral("*.csv;*.txt;*.prn;*.tab;*.asc;*.xls;*.xlsx;*.xlsm;*.xlsb;*.xltx;*.xltm;*.mdb;*.odt;"
                               "*.xscript;*.adt;*.htm;*.html;*.doc;*.docx");
  if (IncludeUnformatted) all += QStringLiteral(";*.txt;*.htm;*.html;*.xml;*.rtf");
  // Brings its own closing bar, so that when it is empty "All Files" follows directly.
  const QString unformatted =
      IncludeUnformatted ? QStringLiteral("Unformatted Files (*.txt, *.xml, *.html, *.rtf)|*.txt;*.htm;*.html;*.xml;*.rtf|")
                         : QString();
  return QStringLiteral(
             "All Supported Formats|%1|Comma-delimited files (*.csv)|*.csv|Excel Spreadsheets (*.xls, "
             "*.xlsx)|*.xls;*.xlsx;*.xlsm;*.xlsb;*.xltx;*.xltm|Access Databases (*.mdb)|*.mdb|Quorvant Script "
             "(*.xscript)|*.xscript|OpenOffice spreadsheets (*.odt)|*.odt|Advantage Databases (*.adt)|*.adt|HTML files "
             "(*.htm, *.html)|*.htm;*.html|Word Documents (*.doc, *.docx)|*.doc;*.docx|Text files "
             "(*.txt)|*.txt;*.prn;*.tab;*.asc|%2All Files (*.*)|*.*")
      .arg(all, unformatted);
}

bool IsXScriptFile(const QString& FileName) {
  return FileName.endsWith(QStringLiteral(".xscript"), Qt::CaseInsensitive);
}

// Fills Lines with the lines of the text (Plain) or with the addresses found in it. When the file
// cannot be read, Lines keeps its former content.
bool LoadTextFile(QStringList& Lines, const QString& FileName, bool Plain, bool ShowErrors) {
  bool ok = false;
  const QString text = ReadTextFile(FileName, &ok);
  if (!ok) {
    if (ShowErrors)
      ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered opening your import file.  Ensure "
                                                          "it is not open in another program, such as Microsoft Excel."));
    return false;
  }
  Lines.clear();
  if (Plain) {
    Lines = text.split(u'\n');
    // A text that ends in a line feed leaves an empty last piece: "a" and "b", each with its line
    // feed, split into three pieces, of which two stay.
    if (!Lines.isEmpty() && Lines.last().isEmpty()) Lines.removeLast();
  } else {
    ExtractEmailAddresses(text, Lines, false);
  }
  return true;
}
