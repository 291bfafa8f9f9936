#include "outlook/OutlookSearch.h"

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "outlook/OutlookRoutines.h"

QString QuoteSearchTerm(const QString& Text) { return Text.isEmpty() ? QString() : u'"' + Text + u'"'; }

QString MemberSearchText(const TSmtpAddress& Address) {
  const bool email = IsSmtpAddressValid(Address) && IsSmtpAddressAssigned(Address);
  const bool name = HasSmtpAddressFullName(Address);
  if (email && name) return QuoteSearchTerm(GetSmtpAddressEmail(Address)) + " OR " + QuoteSearchTerm(Address.Name);
  if (email) return QuoteSearchTerm(GetSmtpAddressEmail(Address));
  if (name) return QuoteSearchTerm(Address.Name);
  return QString();
}

void SearchOutlookForMember(const TSmtpAddress& Address, int ExplorerMode) {
  const QString text = MemberSearchText(Address);
  if (text.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("Member does not have sufficient details to search."));
    return;
  }
  SearchInOutlook(text, ExplorerMode);
}

void SearchInOutlook(const QString& Text, int ExplorerMode) {
  try {
    const PMailClient app = GetOutlookApp();
    const int code = GetOutlookVersion(app.get());
    if (code < 4 || code > 7) throw EError(QStringLiteral("Searching is only available in Outlook 2007 or newer"));
    AddToDebugLog(QStringLiteral("SearchInOutlook"),
                  QStringLiteral("Search for %1 in explorer mode %2").arg(Text).arg(ExplorerMode));
    throw EError(QStringLiteral("The mail store has no search window on this system."));
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("SearchInOutlook"), ExceptionMessage(E));
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error encountered launching your search: ") + ExceptionMessage(E));
  }
}
