#pragma once

#include <QString>

#include "foundation/SmtpAddress.h"

// The mail client's own search, started for a member. The folder store has
// no search window: after the version check the search is refused with the
// client's error box.

// Text in double quotes; '' for ''.
QString QuoteSearchTerm(const QString& Text);
// The search text for a member: the quoted e-mail and / or the quoted name
// (only a name with a blank after its first character), joined by " OR ";
// '' when the member has neither.
QString MemberSearchText(const TSmtpAddress& Address);
// Searches for the member: "Member does not have sufficient details to
// search." (information) when MemberSearchText is empty, else SearchInOutlook.
void SearchOutlookForMember(const TSmtpAddress& Address, int ExplorerMode);
// ExplorerMode 0 the active window, 1 a new one, 2 one without navigation
// pane. Errors are logged and shown as "Error encountered launching your
// search: " + the reason.
void SearchInOutlook(const QString& Text, int ExplorerMode);
