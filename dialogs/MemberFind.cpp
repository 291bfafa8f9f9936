/*
 * Finds a member by moving the cursor of tblMain, trying one way after another until one hits.
 * FindMember lets TMemberFindQuery choose the first step, which KeyLookup or SqlSearch then
 * carries out. A miss goes on to the removed members, the contains statement and a looser removed
 * check, each under its own conditions. The text collected in removedMessage decides what still
 * runs and what the user reads.
 */
#include "dialogs/MemberFind.h"

#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/ListQuery.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/RemovedAddresses.h"
#include "memberdb/RemovedAddressesTable.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kRemovedExact = 0;
constexpr int kRemovedContains = 2;

const QString kNotFound = QStringLiteral("No record could be found that matched your search query.");

bool KeyLookup(TdmML& DM, const QString& Fields, const QVariant& Values, bool Prefix) {
  TLocateOptions options = loCaseInsensitive;
  if (Prefix) options |= loPartialKey;
  return DM.tblMain->Locate(Fields, Values, options);
}

// The statement's first member, on tblMain.
bool SqlSearch(TdmML& DM, const TMemberFindQuery& Query, bool Exact) {
  // The statement does not know the filter of tblMain and can return a member the filter hides, so
  // the filter goes off before the Locate below. This function does not turn it on again.
  SetMainFiltered(DM, false);
  bool found = false;
  try {
    if (DM.PerformSQLOpen(Query.SelectSql(Exact), false, QStringLiteral("Performing Partial Match Search..."),
                          QStringLiteral("Searching Members"), 2)) {
      TLORNEXQuery& q = DM.qryOtherOpen->Query();
      q.First();
      // The ID is copied out before the query closes. 0 stands for an empty result, and only an ID
      // above 0 moves tblMain.
      const int id = q.Eof() ? 0 : q.Field(0)->AsInteger();
      if (id > 0) found = DM.tblMain->Locate(QStringLiteral("Index"), id, 0);
    }
  } catch (...) {
    // The query and the progress display are released before the exception travels on to the
    // caller.
    DM.PerformSQLClose();
    MainWindow::HideProgress(false);
    throw;
  }
  DM.PerformSQLClose();
  MainWindow::HideProgress(false);
  return found;
}

}  // namespace

bool FindRemovedMember(TdmML& DM, const QString& Email, int Mode, QString& Message) {
  if (Email.isEmpty() || !IsEmailLike(Email) || !DM.tblRemoved) return false;
  TRemovedDataTable removed(*DM.tblRemoved);
  const TSmtpAddress address{QString(), Email};
  if (Mode == kRemovedExact && !EmailInUndeliverableTable(removed, address)) return false;
  QString details;
  const bool found = GetRemovalHistoryText(removed, Email, Mode != kRemovedExact, details, false);
  // An empty history leaves Message untouched, and FindMember reads an empty message as no removed
  // record.
  if (!details.isEmpty())
    Message = QStringLiteral(
                  "No record could be found that matched your search query in the mailing list.  However the "
                  "email, %1, was found in the removed members database:")
                  .arg(Email) +
              "\r\n" + details;
  return found;
}

bool FindMember(TdmML& DM, const QList<TMemberFindPair>& Pairs, const TMemberFindOptions& Options) {
  try {
    // Built inside the try because the constructor raises EError for an unknown field or a control
    // character.
    const TMemberFindQuery query(DM, Pairs, Options.Exact, Options.AnyField);
    if (query.Empty()) {
      ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not specified any fields to search."));
      return false;
    }
    bool found = false;
    bool sqlRan = false;
    switch (query.FirstStep()) {
      case TMemberFindStep::EmailPrefix:
        // FindMemberByText puts Email first among its rows, so the first value is the text to
        // match against Email.
        found = KeyLookup(DM, QStringLiteral("Email"), query.Values().first(), true);
        break;
      case TMemberFindStep::Sql:
        found = SqlSearch(DM, query, Options.Exact);
        sqlRan = true;
        break;
      case TMemberFindStep::ExactKey: found = KeyLookup(DM, query.KeyFields(), query.KeyValues(), false); break;
      case TMemberFindStep::PrefixKey: found = KeyLookup(DM, query.KeyFields(), query.KeyValues(), true); break;
    }
    QString removedMessage;
    if (!found && Options.SearchRemoved) FindRemovedMember(DM, query.EmailValue(), kRemovedExact, removedMessage);
    // A removed record already explains the miss, so the statement is skipped then. It is also
    // skipped after the Sql step, which with Exact off has run this very statement. Quick find of
    // "smith" comes here when no email starts with it, and now any of the three fields may contain
    // it.
    if (!found && removedMessage.isEmpty() && !query.HasMemoField() && !Options.Exact && !sqlRan)
      found = SqlSearch(DM, query, false);
    if (!found && Options.SearchRemoved && removedMessage.isEmpty() && !Options.Exact)
      FindRemovedMember(DM, query.EmailValue(), kRemovedContains, removedMessage);
    if (found) return true;
    ShowUserMessage(TMessageKind::Information, removedMessage.isEmpty() ? kNotFound : removedMessage);
    return false;
  } catch (const std::exception& e) {
    MainWindow::ShowProgressError();
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered performing your search: ") + ExceptionMessage(e));
    return false;
  }
}

bool FindMemberByText(TdmML& DM, const QString& Text) {
  if (Text.isEmpty()) return false;
  if (Text.contains(QLatin1Char('@')))
    return FindMember(DM, {{QStringLiteral("Email"), Text}}, TMemberFindOptions{false, true, false});
  return FindMember(DM,
                    {{QStringLiteral("Email"), Text}, {QStringLiteral("FullName"), Text},
                     {QStringLiteral("LastName"), Text}},
                    TMemberFindOptions{false, false, true});
}
