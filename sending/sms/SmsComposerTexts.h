#pragma once

#include <QString>
#include <QStringList>

// The texts of the SMS composer apart from its widgets: the message text,
// its task name and window title, the text check, the status bar and the
// statistics of the preview.

// The editor's text with blanks and line breaks trimmed from both ends.
QString SmsMessageText(const QString& EditorText);
// The text with each line break (CR LF, or a lone LF or CR) as two blanks.
QString SmsTaskName(const QString& Text);
// "%s - SMS" of the task name cut to 60 characters with "...", "Untitled"
// in its place when the text is empty.
QString SmsWindowTitle(const QString& Text);

// The text check before sending: an empty text is refused; a text longer
// than MaxLength (CountSmsCharacters) asks whether to continue, worded for a
// personalized text (whose length is only known per recipient) or a plain
// one. False when the text is refused or the answer is No. The questions go
// through the user-message routine.
bool ValidateSmsText(const QString& Text, bool Personalized, int MaxLength);

// What kind of recipients the status bar counts.
enum class TSmsRecipientKind {
  Members,  // members or groups: only those with mobile numbers count
  Numbers,  // a typed list or a recipient file
};
// " Approx. n Recipients" for an estimate, "n Recipients (with mobile phone
// numbers)" for members and groups, "n Recipients" for lists and files.
QString SmsRecipientStatusText(int Count, bool Estimated, TSmsRecipientKind Kind);
// "Characters: " + CountSmsCharacters of Text + "/" + MaxLength.
QString SmsCharactersText(const QString& Text, int MaxLength);

// What the preview's statistics page reports.
struct TSmsPreviewStatistics {
  QString TaskName;
  int Characters = 0;
  int Recipients = 0;
  bool Personalized = false;
  int RecipientsPerPost = 1;
  double AverageSecondsPerRecipient = 0;  // 0: not known
};
// The "caption|value" lines of the preview's statistics page: the message,
// its length, the recipients, the posts (only for an unpersonalized text
// whose post count differs from the recipients), and with a known average
// above 20 recipients a note of the time the delivery took before.
QStringList SmsPreviewStatisticsLines(const TSmsPreviewStatistics& S);
