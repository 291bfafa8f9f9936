#include "tasks/SendListFills.h"

#include "foundation/DebugLogHook.h"
#include "foundation/EmailSyntax.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/SendingCounters.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/DataSource.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tasks/RecipientFileSource.h"
#include "tasks/SendListTable.h"
#include "tasks/SmsRecipientText.h"
#include "tasks/TaskServices.h"

namespace {

constexpr int kHistoryAdminMessage = 6005, kHistorySms = 6014, kHistoryForwarded = 5007;
const QString kBuilding = QStringLiteral("Building Recipient List");

// The engine refused a second row with the same address.
bool IsDuplicateKey(const std::exception& E) {
  const auto* engine = dynamic_cast<const ELORNEXEngineError*>(&E);
  if (engine) return engine->ErrorCode() == LORNEX_KEYVIOL;
  try {
    std::rethrow_if_nested(E);
  } catch (const ELORNEXEngineError& nested) {
    return nested.ErrorCode() == LORNEX_KEYVIOL;
  } catch (...) {
  }
  return false;
}

// Appends one recipient; false when the list holds the address already.
bool AppendRecipient(TLORNEXTable& List, const QString& Address, const QString& Name, const QStringList& Values,
                     int UserID) {
  List.Append();
  try {
    List.FieldByName("Email")->SetAsString(Address.left(80));
    List.FieldByName("FullName")->SetAsString(Name.left(50));
    if (!Values.isEmpty()) List.FieldByName("PersonalizedFields")->SetAsString(Values.join(QLatin1Char('\n')));
    List.FieldByName("SendStatus")->SetAsInteger(ssPending);
    List.FieldByName("BatchID")->SetAsInteger(0);
    List.FieldByName("UserID")->SetAsInteger(UserID);
    List.Post();
    return true;
  } catch (const std::exception& e) {
    try {
      List.Cancel();
    } catch (...) {
    }
    if (IsDuplicateKey(e)) return false;
    throw;
  }
}

TDeferredMemberRecords* gDeferred = nullptr;

// RecordAdminMessageSent for tblMain's current member, or kept for later.
void RecordOrDefer(TdmML& DM, int SendingLogID, int HistoryCode) {
  if (!gDeferred) {
    RecordAdminMessageSent(DM, SendingLogID, HistoryCode, 0);
    return;
  }
  gDeferred->Add({DM.tblMain->FieldByName("Index")->AsInteger(), SendingLogID, HistoryCode});
}

QString AddingText(int Kind) {
  return Kind == rkSms ? QStringLiteral("Adding phone number to send list: %1")
                       : QStringLiteral("Adding address to send list: %1");
}

}  // namespace

TDeferredMemberRecords::TDeferredMemberRecords() {
  if (gDeferred) throw EError(QStringLiteral("Member records are deferred already"));
  gDeferred = this;
}

TDeferredMemberRecords::~TDeferredMemberRecords() {
  if (gDeferred == this) gDeferred = nullptr;
}

void TDeferredMemberRecords::Record(TdmML& DM) {
  const QString tag = QStringLiteral("RecordDeferredMembers");
  std::vector<TEntry> entries;
  entries.swap(fEntries);
  if (entries.empty()) return;
  AddToDebugLog(tag, QStringLiteral("Members: %1").arg(entries.size()));
  bool inTransaction = false;
  try {
    DM.StartTransaction();
    inTransaction = true;
    int n = 0;
    for (const TEntry& e : entries) {
      if (!LocateMemberID(DM, e.MemberID, true)) {
        AddToDebugLog(tag, QStringLiteral("Member not found: %1").arg(e.MemberID));
        continue;
      }
      RecordAdminMessageSent(DM, e.SendingLogID, e.HistoryCode, 0);
      if (++n % 10000 == 0) DM.CommitAndRestartTransaction();
    }
    inTransaction = false;
    DM.CommitTransaction();
  } catch (const std::exception& E) {
    AddToDebugLog(tag, QStringLiteral("Error: ") + ExceptionMessage(E));
    if (inTransaction) {
      try {
        DM.CommitTransaction();
      } catch (const std::exception& C) {
        AddToDebugLog(tag, QStringLiteral("Error: ") + ExceptionMessage(C));
      }
    }
  }
}

QString SendOrderIndex(int SendOrder) {
  static const char* const kIndexes[] = {"",        "ByEmail",   "ByDomain",  "ByTLD",      "ByFullName",
                                         "ByLastName", "ByCompany", "ByCity",  "ByState",    "ByCountry",
                                         "ByLanguage", "ByBirthMonthDay", "ByMobileRaw"};
  return SendOrder > 0 && SendOrder <= 12 ? QString::fromLatin1(kIndexes[SendOrder]) : QString();
}

namespace {

// Deletes the rows a failed fill added (Index FirstIndex and above); the
// whole list when it was emptied first.
void RemoveFillRows(TdmML& DM, int Which, bool WholeList, int FirstIndex) {
  if (WholeList) {
    ClearSendListTable(DM, Which, false);
    return;
  }
  if (FirstIndex < 0) return;
  TLORNEXTable& list = GetSendListTable(DM, Which);
  const QString sql = "DELETE FROM " + SendListSqlName(DM, Which) + " WHERE \"Index\">=" + QString::number(FirstIndex);
  if (DM.ExecuteSQLQuery(sql, &list, 0, QString(), QString(), false) != TSqlResult::Done)
    AddToDebugLog(QStringLiteral("AddToSendList"), QStringLiteral("The rows of the failed fill could not be removed"));
}

// The personalization values of the current member, or empty when not personalized.
QStringList MemberValues(const TSendListFillOptions& Options) {
  QStringList values;
  if (!Options.Personalized) return values;
  if (!GetPersonalizationFieldsForCurrentUser(Options.PersonalizationSource, values, Options.PersonalizationFields,
                                              kMembersFieldsGroup, Options.ShowErrors, true))
    throw EError(QStringLiteral("Invalid Personalization Field Specified"));
  return values;
}

// Restores tblMain and the display after a fill from it, however it ended.
struct TMainTableFillScope {
  TdmML& DM;
  QString IndexName;
  bool Locked = false;
  bool SourceEnabled = true;
  ~TMainTableFillScope() {
    try {
      DM.tblMain->SetIndexName(IndexName);
      if (Locked) DM.tblMain->UnlockTable();
    } catch (const std::exception& e) {
      AddToDebugLog(QStringLiteral("AddToSendListFromMainTable"), "Error: " + ExceptionMessage(e));
    }
    DM.dscMain->SetEnabled(SourceEnabled);
    MainWindow::HideProgress(false);
    AddToDebugLog(QStringLiteral("AddToSendListFromMainTable"), QStringLiteral("End"));
  }
};

}  // namespace

bool AddToSendListFromMainTable(TdmML& DM, int Which, const TSendListFillOptions& Options) {
  const QString tag = QStringLiteral("AddToSendListFromMainTable");
  AddToDebugLog(tag, QStringLiteral("Start"));
  LogSendListTable(tag, DM, Which);
  if (!ClearSendListTable(DM, Which, Options.ShowErrors)) return false;
  TLORNEXTable& list = GetSendListTable(DM, Which);
  TLORNEXTable& members = *DM.tblMain;
  const auto hourglass = ShowHourglass();
  MainWindow::SetOperationCancelled(false);
  TMainTableFillScope scope{DM, members.IndexName()};
  scope.SourceEnabled = DM.dscMain->Enabled();
  TSendListFillOptions options = Options;
  options.Exclusions.ExclusionList = NormalizedExclusionList(Options.Exclusions.ExclusionList);
  const QString caption = Options.ValidationList ? QStringLiteral("Building Validation List") : kBuilding;
  const QString text = Options.ValidationList ? QStringLiteral("Adding address to Address Validation List: %1")
                                              : AddingText(Options.Kind);
  const int historyCode = Options.Kind == rkSms ? kHistorySms
                          : Options.AdminHistory ? kHistoryAdminMessage
                                                 : kHistoryForwarded;
  try {
    DM.dscMain->SetEnabled(false);
    members.LockTable();
    scope.Locked = true;
    const QString order = SendOrderIndex(Options.SendOrder);
    if (!order.isEmpty()) members.SetIndexName(order);
    const int count = members.RecordCount();
    DM.StartTransaction();
    int processed = 0, rows = 0;
    for (members.First(); !members.Eof(); members.Next()) {
      ++processed;
      const int id = members.FieldByName("Index")->AsInteger();
      const QString email = members.FieldByName("Email")->AsString().trimmed();
      const QString mobile = members.FieldByName("MobileRaw")->AsString().trimmed();
      const QString name = members.FieldByName("FullName")->AsString().trimmed();
      const QString address = Options.Kind == rkSms ? mobile : email;
      const bool excluded = !Options.ValidationList &&
                            IsMemberExcludedFromSending(DM, Options.Kind, address, true, options.Exclusions) != 0;
      if (!excluded) {
        const QStringList values = MemberValues(options);
        AddToDebugLog(tag, "Appending Record: " + address);
        if (!address.isEmpty()) {
          if (AppendRecipient(list, address, name, values, id)) {
            ++rows;
            if (!Options.ValidationList && Options.Kind != rkPostal)
              RecordOrDefer(DM, Options.SendingLogID, historyCode);
          } else {
            AddToDebugLog(tag, QStringLiteral("Skipping duplicate..."));
          }
        }
      }
      AddToDebugLog(tag, QStringLiteral("Processing %1 of %2").arg(processed).arg(count));
      const bool goOn = MainWindow::ShowProgress(caption, text.arg(address), processed, count, false, true);
      if (!goOn || MainWindow::OperationCancelled()) {
        AddToDebugLog(tag, QStringLiteral("Cancelled"));
        DM.RollbackTransaction();
        RemoveFillRows(DM, Which, true, -1);
        return false;
      }
      if (Options.CommitInterval > 0 && processed % Options.CommitInterval == 0) {
        DM.CommitAndRestartTransaction();
        AddToDebugLog(tag, QStringLiteral("Committed: %1").arg(processed));
      }
    }
    AddToDebugLog(tag, QStringLiteral("Count: %1, EOF: %2").arg(rows).arg(members.Eof() ? "True" : "False"));
    DM.CommitTransaction();
    return true;
  } catch (const std::exception& e) {
    MainWindow::ShowProgressError();
    DM.RollbackTransaction();
    AddToDebugLog(tag, "Error (2): " + ExceptionMessage(e));
    RemoveFillRows(DM, Which, true, -1);
    if (Options.ShowErrors)
      ShowUserMessage(TMessageKind::Error, "An error was encountered building your recipient list: " + ExceptionMessage(e));
    return false;
  }
}

bool AddToSendListFromStrings(TdmML& DM, int Which, const QStringList& Lines, bool ClearFirst,
                              const TSendListFillOptions& Options) {
  const QString tag = QStringLiteral("AddToSendListFromStrings");
  LogSendListTable(tag, DM, Which);
  const auto hourglass = ShowHourglass();
  MainWindow::SetOperationCancelled(false);
  if (ClearFirst && !ClearSendListTable(DM, Which, Options.ShowErrors)) return false;
  TLORNEXTable& list = GetSendListTable(DM, Which);
  TSendListFillOptions options = Options;
  options.Exclusions.ExclusionList = NormalizedExclusionList(Options.Exclusions.ExclusionList);
  options.Exclusions.ExcludeWithoutPostalAddress = true;
  const bool sms = Options.Kind == rkSms;
  int firstIndex = -1, added = 0;
  const auto fail = [&] {
    RemoveFillRows(DM, Which, ClearFirst, firstIndex);
    MainWindow::HideProgress(false);
    return false;
  };
  try {
    for (const QString& line : Lines) {
      QString address, name;
      if (sms) {
        SplitMobileNumberAndName(line, address, name);
      } else {
        address = line.trimmed();
        NormalizeEmailAndName(address, name, false);
      }
      if (address.isEmpty()) continue;
      const bool member = sms ? LocateMobilePhone(DM, address, true)
                              : LocateMemberByEmail(DM, MakeSmtpAddress(address, name, false), elmEmailOnly, true);
      if (IsMemberExcludedFromSending(DM, Options.Kind, address, member, options.Exclusions) != 0) continue;
      ++added;
      if (!MainWindow::ShowProgress(kBuilding, AddingText(Options.Kind).arg(address), added, int(Lines.size()), false,
                                    true) ||
          MainWindow::OperationCancelled())
        return fail();
      QStringList values;
      if (Options.Personalized) {
        if (member) values = MemberValues(options);
        else BuildMemberFieldValues(values, address, name, false, &Options.PersonalizationFields);
      }
      if (!AppendRecipient(list, address, name, values, 0)) continue;
      if (firstIndex < 0) firstIndex = list.FieldByName("Index")->AsInteger();
      if (member) RecordOrDefer(DM, Options.SendingLogID, sms ? kHistorySms : kHistoryAdminMessage);
    }
    MainWindow::HideProgress(false);
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(tag, "Error: " + ExceptionMessage(e));
    MainWindow::ShowProgressError();
    fail();
    if (Options.ShowErrors)
      ShowUserMessage(TMessageKind::Error, "An error was encountered processing your recipients: " + ExceptionMessage(e));
    return false;
  }
}

bool AddToSendListFromFile(TdmML& DM, int Which, const TSendListFillOptions& Options) {
  const QString tag = QStringLiteral("AddToSendListFromFile");
  LogSendListTable(tag, DM, Which);
  TRecipientFileSource* file = RecipientFileSourceHook.Provided() ? RecipientFileSourceHook() : nullptr;
  if (!file) {
    AddToDebugLog(tag, QStringLiteral("No recipients file is open"));
    if (Options.ShowErrors)
      ShowUserMessage(TMessageKind::Error,
                      QStringLiteral("An error was encountered processing your recipients: no recipients file is open"));
    return false;
  }
  if (!ClearSendListTable(DM, Which, Options.ShowErrors)) return false;
  TLORNEXTable& list = GetSendListTable(DM, Which);
  const auto hourglass = ShowHourglass();
  MainWindow::SetOperationCancelled(false);
  TSendExclusions exclusions = Options.Exclusions;
  exclusions.ExclusionList = NormalizedExclusionList(Options.Exclusions.ExclusionList);
  exclusions.RecentDays = 0;
  const bool sms = Options.Kind == rkSms;
  const QString neverSend = TaskServices().NeverSendDomainsList();
  QStringList failures;
  const auto fail = [&] {
    RemoveFillRows(DM, Which, true, -1);
    MainWindow::HideProgress(false);
    return false;
  };
  try {
    int n = 0;
    const int total = file->RecordCount();
    for (bool more = file->First(); more; more = file->Next()) {
      ++n;
      QString address = (sms ? NormalizeMobileNumber(file->Mobile()) : file->Email()).trimmed();
      const QString name = file->Name().trimmed();
      if (address.isEmpty() || IsMemberExcludedFromSending(DM, Options.Kind, address, false, exclusions) != 0)
        continue;
      if (sms && !IsValidMobileNumber(address)) {
        failures << "Invalid mobile number|" + address;
        continue;
      }
      if (!sms) {
        if ((OwnDomainBlockHook.Provided() && OwnDomainBlockHook(address)) || IsEmailInList(address, neverSend)) {
          failures << "Address not permitted|" + address;
          continue;
        }
        if (!IsValidEmailAddressSyntax(address)) {
          failures << "Invalid e-mail address|" + address;
          continue;
        }
      }
      if (!MainWindow::ShowProgress(kBuilding, AddingText(Options.Kind).arg(address), n, total, false, true) ||
          MainWindow::OperationCancelled())
        return fail();
      QStringList values;
      if (Options.Personalized &&
          !GetFileRecipientFieldValues(values, Options.PersonalizationFields, Options.ShowErrors, true))
        return fail();
      AppendRecipient(list, address, name, values, 0);
    }
    MainWindow::HideProgress(false);
    if (failures.isEmpty()) return true;
    const QString heading = QStringLiteral("These recipients were left out of your list:");
    if (RecipientFailureSummaryHook.Provided() && RecipientFailureSummaryHook(heading, failures)) return true;
    AddToDebugLog(tag, "Left out: " + failures.join(QLatin1String(", ")));
    return fail();
  } catch (const std::exception& e) {
    AddToDebugLog(tag, "Error: " + ExceptionMessage(e));
    fail();
    if (Options.ShowErrors)
      ShowUserMessage(TMessageKind::Error, "An error was encountered processing your recipients: " + ExceptionMessage(e));
    return false;
  }
}
