#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"
#include "sending/MimeEncoding.h"  // IsWellFormedHeaderLine

// The settings that shape the headers of an SMTP message.
struct TSmtpHeaderSettings {
  bool ReadReceipt = false;              // [Settings] ReadReceipt
  bool AddUserIDToHeader = false;        // [Sending] AddUserIDToHeader
  QString CustomHeaderField = QStringLiteral("Feedback-ID");
  QString CustomHeaderValue;
  TSmtpAddress OverrideReplyToAddress;
  TSmtpAddress UndeliverableMessagesAddress;
  QString AmazonHeaderMessageTags;
  QString AmazonHeaderConfigurationSet;
};

// What one message is sent with: the envelope and the header lines the
// program sets. Every value is free of CR, LF and NUL.
struct TSmtpHeaderSet {
  QString EnvelopeFrom;  // MAIL FROM: the undeliverable-messages address when valid, else the sender
  QStringList Rcpt;      // RCPT TO, To first (the main recipient), then Cc, then Bcc
  QString From;          // display form of the sender
  QString ReplyTo;       // '' for none
  QString ReturnPath;    // "<address>" or ''
  QString To, Cc;        // comma-separated display forms
  bool HighPriority = false;
  bool ReadReceipt = false;
  QStringList ExtraLines;  // "Name: value" lines, not yet encoded
};

// The member ID text of an address; Fallback gives the address form for a
// non-member, else '' for one.
using TMemberIDText = std::function<QString(const QString& Email, bool Fallback)>;

// The headers of a message as the SMTP method sets them.
TSmtpHeaderSet BuildSmtpHeaderSet(const TSmtpHeaderSettings& Settings, const TSmtpAddress& Sender,
                                  const QStringList& To, const QStringList& Cc, const QStringList& Bcc,
                                  const TXMessage& Message, bool IsAmazon, int ActiveTaskID,
                                  const TMemberIDText& MemberID);

// A recipient entry split into address (between "<" and ">", else the whole
// entry) and name (before "<", unquoted); both trimmed and sanitized.
TSmtpAddress SplitRecipientEntry(const QString& Entry);
// The display form with the name quoted when it needs it: "Name" <address>.
QString RecipientDisplayText(const TSmtpAddress& Address);

// The header form of an address for the member-ID header: "@" as "%" and "."
// as "+", with the characters "%", "+" and "=" of the address first written
// as "=" and two hex digits, so that MemberIDHeaderAddress gives it back.
QString MemberIDHeaderForm(const QString& Email);
QString MemberIDHeaderAddress(const QString& HeaderForm);
// The "X-Mailer-UID" value of a message to Email: "UID" + MemberID for a
// member (MemberID above 0), else the header form of Email, with its keyed
// tag under Secret (foundation/MemberIDTag.h); without a secret untagged.
QString MemberIDHeaderValue(const QByteArray& Secret, int MemberID, const QString& Email);

