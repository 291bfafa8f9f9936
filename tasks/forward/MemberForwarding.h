#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"
#include "sending/ListHeaders.h"
#include "tasks/forward/MemberSendingOptions.h"

class TdmML;

// Members' and administrators' messages forwarded to groups: the shown
// sender, the subject tag, header and footer, and the sending task whose
// send list is built from the groups when sending starts.

// What forwarding reads of the program, copied at each call.
struct TForwardingSettings {
  TMemberSendingOptions Options;  // [Member_Sending] and its header and footer lists
  bool AllowSubGroups = false;    // [Database]
  QString DefaultToAddress;       // [Settings]
  int MessageRecipientCount = 1;  // [Sending]
  // The list's own name for the List-Id and loop headers of forwarded mail.
  QString ListName;
  // The address may administer the groups by e-mail (unset: nobody).
  std::function<bool(const QString& Email, const QString& Groups)> IsAdminForGroup;
};

// The shown sender's address for an option: "D" the group's reply address,
// else the forwarding profile's; "S" the member's; else the option itself.
// A leading "%Group%" becomes the groups with "_" for blanks ("All_Groups"
// for none); a result without "@" falls back to the forwarding profile's.
QString EmailForForwardedMessage(TdmML& DM, const QString& Option, const QString& MemberEmail, const QString& Groups);
// The shown sender's name for an option ("G", "D", "S" or a custom name
// with %Group%, %FullName%, %FirstName%, %LastName%).
QString ForwardedSenderName(TdmML& DM, const TSmtpAddress& Sender, const QString& Option, const QString& MemberName,
                            const QString& Groups);
TSmtpAddress GetForwardedSender(TdmML& DM, const TSmtpAddress& Sender, const QString& Groups,
                                const QString& AddressOption, const QString& NameOption);
// The subject under ForwardGroupInSubject (0 tag added, 1 unchanged, 2 tag removed).
QString ForwardMessageToGroup_Subject(const QString& Subject, const QString& Groups, int Option,
                                      bool AlsoSendToSubGroups);

// Queues Message for the members of Groups (a comma list; '' all) as one
// task; True when it was queued. A member message gets the subject rule,
// header and footer, and its attachments only with ForwardAttachments,
// unless its sender administers the groups; an administrator message is
// personalized per recipient when it holds placeholders.
bool ForwardMessageToGroup(TdmML& DM, const TForwardingSettings& Settings, const QString& Groups,
                           const TXMessage& Message, const QStringList* Attachments, bool DeleteAttachments,
                           const TSmtpAddress& Sender, bool IsMemberMessage, const QString& AddressOption,
                           const QString& NameOption);
