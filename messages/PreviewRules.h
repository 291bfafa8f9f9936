#pragma once

#include <QStringList>

#include <QString>

#include "foundation/SmtpAddress.h"

// The texts and page choices of the message preview, apart from its widgets.

// Kinds of message the preview shows.
enum TPreviewKind : int { pkEmail = 1, pkSms = 2, pkLetter = 3 };

// The mode flags of one preview.
struct TPreviewModes {
  bool CanNavigate = false;
  bool CanExclude = false;
  bool ConfirmMode = false;    // an "OK" beside "Close": the delivery is confirmed
  bool AutomatedMode = false;  // an example of a message the program sends by itself
  // FIELD=value lines every recipient is shown with, over its own: the
  // result fields of an automated message, which no recipient holds.
  QStringList FixedValues;
};

// The heading before a recipient is shown.
QString PreviewLoadHeading(const TPreviewModes& Modes, int RecipientCount);
// The heading of a shown recipient; Position counts from 0.
QString PreviewRecipientHeading(const TPreviewModes& Modes, const QString& Email, int Position, int Count);

// The pages of one kind of message.
struct TPreviewPages {
  bool Html = false;           // "Preview": the HTML view
  bool Source = false;         // "HTML Source"
  bool PlainText = false;      // the plain text
  bool WordProcessor = false;  // the letter's text
  QString PlainTextCaption;    // "Plain Text", or "Preview" when it is the only page
  bool SubjectShown = false;
  bool SenderShown = false;
  bool PrintButton = false;    // "Print..." of the letters
};
TPreviewPages PreviewPagesFor(int Kind, bool IsHTML);

// "This message will not be sent!" ("printed" for letters), two line breaks and Reason.
QString PreviewExcludedText(int Kind, const QString& Reason);

// The line appended to an SMS: "(WARNING! Characters: 170/160)" over the limit.
QString SmsLengthLine(int Length, int Limit);

// A merged sender text that is not a valid address after cleaning becomes
// the sender's display text.
QString MergedSenderText(const QString& Merged, const TSmtpAddress& Sender);

// The sender text the editor's preview shows and the sender it passes: the
// display form when the method can set its own sender, else the words
// "Email Software Default Sender" in quotes; a display form holding fields
// makes the sender the profile's sender address.
struct TPreviewSender {
  QString Text;
  TSmtpAddress Sender;
};
TPreviewSender PreviewSenderFor(const TSmtpAddress& Effective, const TSmtpAddress& ProfileSender,
                                bool CanSetCustomSender);

// The placeholders of FieldsUsed that stay empty for the shown recipient:
// no value in Values (KEY=value) and no default in Defaults (KEY=default).
// Conditions and computed fields are left out.
QStringList EmptyFieldsWithoutDefault(const QStringList& FieldsUsed, const QStringList& Values,
                                      const QStringList& Defaults);
// The Statistics lines that name them ('' none).
QStringList EmptyFieldStatisticsLines(const QStringList& Fields);
