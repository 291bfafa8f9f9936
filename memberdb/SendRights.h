#pragma once

#include <QString>

#include "foundation/SmtpAddress.h"

class TdmML;

// Who may send messages to a group address for forwarding to the group
// (member sending), and the address-based changes of remote administration.
// The changes never raise: they answer False and leave their reason in the
// last address-change error, which the command replies quote.

// Whether the sender may send to GroupName under [Member_Sending]
// ForwardingRights; a stored value above 4 is logged and replaced by 2 for
// the rest of the run. An empty sender is allowed only under rights 0.
bool MemberCanSend(TdmML& DM, const TSmtpAddress& Address, const QString& GroupName);
// Groups is one name or a comma list: 0 when no name is a live group, 2
// when one allows member sending (Groups then holds exactly the names that
// do, in their order), else 1.
int GroupPermitsUserSending(TdmML& DM, QString& Groups);
// Sets the member's SendRights; False with "%s was not found in the mailing
// list" (or the failure) as the last error.
bool SetSendRightsOfAddress(TdmML& DM, const TSmtpAddress& Address, bool Enabled);
// Sets one field of the member (SetCurrentMemberFieldValue). The name must
// be a member field or a live custom field: any other gives False with
// "Invalid field: " as the last error and changes nothing.
bool UpdateFieldOfAddress(TdmML& DM, const TSmtpAddress& Address, const QString& FieldName, const QString& Value);

// The reason of the last failed address-based change.
QString LastAddressChangeError();
void SetLastAddressChangeError(const QString& Text);
