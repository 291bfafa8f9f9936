#pragma once

#include <QString>

#include "foundation/ProgramSettings.h"

// The program-wide settings "Other Sending Options" edits, by reference.
struct TOtherSendingRecords {
  TMessageEditorSettings& Editor;
  TUserDefaults& UserDefaults;
  TImageSettings& Images;
  TClipArtSettings& ClipArt;
  TDeliverySettings& Delivery;
  TAutomatedMessages& Automated;
  TLegacyOptions& Legacy;
  TGeneralSendingOptions& GeneralSending;
};

// What the dialog cannot read from the records.
struct TOtherSendingContext {
  bool RemindersInUse = false;  // a group that is not deleted has reminders on
  bool MailerEnabled = false;   // the admin or automated profile sends by SMTP or the internal server
};

// How a custom header text is taken.
enum class TCustomHeaderSplit { Placeholder, Split, Refused };

// The values the controls of "Other Sending Options" show, loaded from the
// settings records and stored back by the dialog's rules. The dialog is
// a thin view over this record.
class TOtherSendingOptions {
public:
  static const QString kNoneText;           // "< None >"
  static const QString kHeaderPlaceholder;  // "Custom-Field: Field Value"
  static const QString kDefaultMailer;      // "Quorvant %VERSION%"

  // "Message Editor"
  bool OneClickSending = true;
  bool ShowPreviewBeforeSending = false;
  bool CheckSpellingBeforeSending = false;
  QString DefaultFontName;
  QString DefaultFontSizeText;
  bool WebSafeFontsOnly = false;
  QString StationeryFolder;
  QString StationeryFileText;  // the file, or kNoneText
  QString ClipArtFolder;
  int JPEGQuality = 90;
  bool ResizeLargeImages = false;
  QString ImagesFolder;
  bool TurnOnHtmlFormat = false;  // a default stationery was chosen with the picker

  // " Other Sending Options "
  int MaxSendAttempts = 3;
  int ResendDelayMinutes = 5;
  int ReminderCount = 12;
  bool ReminderInWeeks = false;
  bool ReminderOnAnyMessage = false;
  bool RemindersEnabled = false;
  bool LogAutomatedMessages = false;
  bool PreventSleep = false;
  int PreventSleepMinutes = 60;
  bool ShowSendingErrors = true;
  bool AddUserIDToHeader = false;
  bool SendTasksInOrder = true;
  QString MailerText;
  bool MailerEnabled = false;
  int CheckStopConditionsDays = 7;
  bool AmazonMethodShown = false;
  bool AmazonUseWebApi = false;
  QString CustomHeaderText;
  bool ShowProgress = true;

  // Every value from the records, with the display rules.
  void Load(const TOtherSendingRecords& R, const TOtherSendingContext& C);
  // '' when OK may store; else the message to show (the dialog stays open).
  QString Check() const;
  // Stores the "Message Editor" values, and with OtherTab those of the
  // other tab. REQUIRES: Check() gave ''.
  void Store(const TOtherSendingRecords& R, bool OtherTab) const;

  bool StationeryFileEnabled() const { return !StationeryFolder.isEmpty(); }
  bool ResendDelayEnabled() const { return MaxSendAttempts > 0; }

  // A stored reminder frequency: 10000 and above are weeks, else months.
  static void UnpackReminderFrequency(int Stored, int& Count, bool& Weeks);
  static int PackReminderFrequency(int Count, bool Weeks);
  // The custom header text shown for the two settings.
  static QString CustomHeaderTextOf(const QString& Field, const QString& Value);
  // Splits Text at its first ":"; Refused when the field is no valid header
  // field name or either part holds CR, LF or NUL.
  static TCustomHeaderSplit SplitCustomHeader(const QString& Text, QString& Field, QString& Value);
  // A header field name: printable ASCII without space or ":".
  static bool IsHeaderFieldName(const QString& Name);
  // The mailer shown for a stored value, and the value stored for a text.
  static QString MailerTextOf(const QString& Stored);
  static QString MailerToStore(const QString& Text);
  // The font size of the combo's text; 0 when it is not a number.
  static int FontSizeOf(const QString& Text);
  // The mailer combo is offered for these sending methods of the admin or automated profile.
  static bool SendsThroughSmtp(int Method);
  // The default stationery stored for the field.
  static QString StationeryFileToStore(const QString& Text, bool Enabled);

private:
  bool fShownProgress = true;  // what "Display progress while sending" showed
};
