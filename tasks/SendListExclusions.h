#pragma once

#include <QString>
#include <QStringList>

#include "foundation/ServiceRegistry.h"

class TdmML;

// Who is left out of a send list, and why.

// Kinds of recipient.
enum TRecipientKind : int { rkEmail = 1, rkSms = 2, rkPostal = 3 };

// Exclusion reasons.
enum TExclusionReason : int {
  erNotExcluded = 0,
  erInExclusionList = 1,
  erOnVacation = 2,
  erSentRecently = 3,
  erUnsubscribed = 4,
  erNoEmail = 5,
  erNoMobile = 6,
  erNoPostalAddress = 7,
  erBlocked = 8,
};

// The own-domain block of the main window's address rules: true for an
// address that may never be sent to. Default (not installed): no address is
// blocked by it.
extern TServiceHook<bool(const QString& Email)> OwnDomainBlockHook;
void SetOwnDomainBlockHook(std::function<bool(const QString& Email)> Hook);

// What the caller excludes besides the fixed rules.
struct TSendExclusions {
  bool ExcludeWithoutPostalAddress = false;
  int RecentDays = 0;            // members sent an administrator message within these days
  bool CheckBlockingLists = true;
  QStringList ExclusionList;     // addresses and "*@domain" entries (any case); numbers for SMS
};

// The reason the recipient Address (the mobile number for SMS) is left out;
// IsCurrentMember: it is tblMain's current member, whose vacation, last
// administrator message and postal address count. Codes other than 0 are
// logged with their text.
int IsMemberExcludedFromSending(TdmML& DM, int Kind, const QString& Address, bool IsCurrentMember,
                                const TSendExclusions& Exclusions);
// The text of a reason; %s is the address or "Contact".
QString GetExclusionReasonText(int Reason, const QString& Address, int RecentDays);
// The members of tblMain (as filtered) that can receive Kind: with an
// e-mail, a mobile number, or for postal mail an address and (RequireCity)
// a city. -1 on error.
int CountReachableMembers(TdmML& DM, int Kind, bool RequireCity);
// The exclusion list with its entries lower-cased and trimmed, as the
// address comparisons expect it.
QStringList NormalizedExclusionList(const QStringList& List);
