#pragma once

#include <QString>
#include <QStringList>

// How members may send messages to a group, and the header and footer put
// around their forwarded messages. One program-wide instance, kept in the
// [Member_Sending] section of "Settings.ini" and in four settings-folder lists.
struct TMemberSendingOptions {
  QString ForwardedMessageSenderEmailOption;  // "D", "S" or a custom address
  QString ForwardedMessageSenderNameOption;   // "G", "D", "S" or a custom name
  bool AllowMemberSending = false;
  QString MemberSendingDefaultGroup;
  int MemberMessageDetermination = 1;
  int ForwardingGroup = 0;
  quint8 MemberSendingModeration = 0;  // 0 none, 1 new members, 2 all messages
  bool DefaultNoMemberSending = true;
  bool AlsoSendToSubGroups = false;
  quint8 ForwardingRights = 2;
  bool ForwardInPlainText = false;
  bool ForwardAttachments = true;
  bool AddMemberMessagesToMembersHistory = false;
  bool SendWarningMessage = false;
  quint8 ForwardGroupInSubject = 1;
  QString ForwardingAddresses;
  QString PermittedMemberSendingGroup;
  bool AddMembersMessageHeader = true;
  bool AddMembersMessageFooter = true;
  QStringList HeaderText;  // "MembersHeader.txt"
  QStringList HeaderHtml;  // "MembersHeader.html"
  QStringList FooterText;  // "MembersFooter.txt"
  QStringList FooterHtml;  // "MembersFooter.html"

  // The header and footer as HTML (the HTML list, else the plain one made
  // HTML) or plain text; LeadingBreak puts a line break in front.
  QString GetHeaderText(bool Html, bool LeadingBreak) const;
  QString GetFooterText(bool Html, bool LeadingBreak) const;
  // Warnings are on and the warning message "Unforwardable.qvt" is there.
  bool CanSendWarningMessage() const;
};
