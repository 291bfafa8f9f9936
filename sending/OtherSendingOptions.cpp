#include "sending/OtherSendingOptions.h"

#include <QFileInfo>

#include <algorithm>

#include "foundation/SettingsRoutines.h"

const QString TOtherSendingOptions::kNoneText = QStringLiteral("< None >");
const QString TOtherSendingOptions::kHeaderPlaceholder = QStringLiteral("Custom-Field: Field Value");
const QString TOtherSendingOptions::kDefaultMailer = QStringLiteral("Quorvant %VERSION%");

namespace {

constexpr int kWeeksOffset = 10000;       // reminder frequencies from here on count weeks
constexpr int kMethodSmtpServer = 4;      // sending methods the mailer identification applies to
constexpr int kMethodInternalServer = 5;
constexpr int kDefaultSleepMinutes = 60;  // shown while sleep prevention is off
constexpr int kProgressShown = 0;         // DisableSendProgress values
constexpr int kProgressHidden = 1;
constexpr int kProgressShownToo = 2;
const QString kStoredNoMailer = QStringLiteral("-");
const QString kImagesFolderDefault = QStringLiteral("%SETTINGS%\\Images");

bool HoldsLineBreakOrNul(const QString& S) {
  return S.contains(QLatin1Char('\r')) || S.contains(QLatin1Char('\n')) || S.contains(QChar(0));
}

}  // namespace

void TOtherSendingOptions::Load(const TOtherSendingRecords& R, const TOtherSendingContext& C) {
  OneClickSending = R.Editor.OneClickSending;
  ShowPreviewBeforeSending = R.Editor.ShowPreviewBeforeSending;
  CheckSpellingBeforeSending = R.Editor.CheckSpellingBeforeSending;
  DefaultFontName = R.UserDefaults.DefaultFontName;
  DefaultFontSizeText = QString::number(R.UserDefaults.DefaultFontSize);
  WebSafeFontsOnly = R.Editor.WebSafeFontsOnly;
  StationeryFolder = GetStationeryFolder(R.Editor);
  StationeryFileText = R.Editor.StationeryFile.isEmpty() ? kNoneText : R.Editor.StationeryFile;
  ClipArtFolder = GetClipArtFolder(R.ClipArt.ClipArtFolder);
  JPEGQuality = GetJPEGQuality(R.Images);
  ResizeLargeImages = R.Images.ResizeLargeImages;
  ImagesFolder = R.Images.TemporaryImagesFolder.isEmpty() ? kImagesFolderDefault : R.Images.TemporaryImagesFolder;
  TurnOnHtmlFormat = false;

  MaxSendAttempts = R.Delivery.MaxSendAttempts;
  ResendDelayMinutes = std::max(1, R.Delivery.MinutesDelayBetweenAutomatedResendAttempts);
  UnpackReminderFrequency(R.Automated.SendReminderFrequency, ReminderCount, ReminderInWeeks);
  ReminderOnAnyMessage = R.Automated.UpdateReminderDateOnAnySend;
  RemindersEnabled = R.Automated.SendReminderForUnassignedGroups || C.RemindersInUse;
  LogAutomatedMessages = R.Automated.LogAutomatedMessages;
  PreventSleep = R.Delivery.PreventSleepMinutes != 0;
  PreventSleepMinutes = PreventSleep ? R.Delivery.PreventSleepMinutes : kDefaultSleepMinutes;
  ShowSendingErrors = !R.Delivery.NeverShowSendingErrors;
  AddUserIDToHeader = R.Delivery.AddUserIDToHeader;
  SendTasksInOrder = R.Delivery.SendTasksFIFO;
  MailerText = MailerTextOf(R.Delivery.SMTPXMailerApp);
  MailerEnabled = C.MailerEnabled;
  CheckStopConditionsDays = R.Delivery.CheckStopConditionsFrequency;
  AmazonMethodShown = R.Legacy.AmazonSendingShowApiOption && R.Legacy.UseApiForAmazonSending;
  AmazonUseWebApi = R.Legacy.UseApiForAmazonSending;
  CustomHeaderText = CustomHeaderTextOf(R.Delivery.CustomHeaderField, R.Delivery.CustomHeaderValue);
  const int progress = R.GeneralSending.DisableSendProgress;
  ShowProgress = progress == kProgressShown || progress == kProgressShownToo;
  fShownProgress = ShowProgress;
}

QString TOtherSendingOptions::Check() const {
  QString field, value;
  if (SplitCustomHeader(CustomHeaderText, field, value) == TCustomHeaderSplit::Refused)
    return QStringLiteral("\"%1\" is not a valid message header field. Enter a field name of letters, digits and "
                          "dashes, a colon and the field's value, on one line.")
        .arg(field);
  return QString();
}

void TOtherSendingOptions::Store(const TOtherSendingRecords& R, bool OtherTab) const {
  R.Editor.OneClickSending = OneClickSending;
  R.Editor.ShowPreviewBeforeSending = ShowPreviewBeforeSending;
  R.Editor.CheckSpellingBeforeSending = CheckSpellingBeforeSending;
  R.UserDefaults.DefaultFontName = DefaultFontName;
  R.UserDefaults.DefaultFontSize = FontSizeOf(DefaultFontSizeText);
  R.Editor.WebSafeFontsOnly = WebSafeFontsOnly;
  R.Editor.StationeryFolder = StationeryFolder;
  R.Editor.StationeryFile = StationeryFileToStore(StationeryFileText, StationeryFileEnabled());
  if (TurnOnHtmlFormat) R.Editor.MessageFormatHTML = true;
  R.ClipArt.ClipArtFolder = ClipArtFolder;
  R.Images.JPEGQuality = JPEGQuality;
  R.Images.ResizeLargeImages = ResizeLargeImages;
  R.Images.TemporaryImagesFolder = ImagesFolder;
  if (!OtherTab) return;

  R.Delivery.MaxSendAttempts = MaxSendAttempts;
  R.Delivery.MinutesDelayBetweenAutomatedResendAttempts = ResendDelayMinutes;
  R.Automated.SendReminderFrequency = PackReminderFrequency(ReminderCount, ReminderInWeeks);
  R.Automated.UpdateReminderDateOnAnySend = ReminderOnAnyMessage;
  R.Automated.LogAutomatedMessages = LogAutomatedMessages;
  R.Delivery.PreventSleepMinutes = PreventSleep ? PreventSleepMinutes : 0;
  R.Delivery.NeverShowSendingErrors = !ShowSendingErrors;
  R.Delivery.AddUserIDToHeader = AddUserIDToHeader;
  R.Delivery.SendTasksFIFO = SendTasksInOrder;
  if (MailerEnabled) R.Delivery.SMTPXMailerApp = MailerToStore(MailerText);
  R.Delivery.CheckStopConditionsFrequency = CheckStopConditionsDays;
  if (AmazonMethodShown) R.Legacy.UseApiForAmazonSending = AmazonUseWebApi;
  QString field, value;
  if (SplitCustomHeader(CustomHeaderText, field, value) == TCustomHeaderSplit::Split) {
    R.Delivery.CustomHeaderField = field;
    R.Delivery.CustomHeaderValue = value;
  }
  if (ShowProgress != fShownProgress) R.GeneralSending.DisableSendProgress = ShowProgress ? kProgressShown : kProgressHidden;
}

void TOtherSendingOptions::UnpackReminderFrequency(int Stored, int& Count, bool& Weeks) {
  Weeks = Stored >= kWeeksOffset;
  Count = Weeks ? Stored - kWeeksOffset : Stored;
}

int TOtherSendingOptions::PackReminderFrequency(int Count, bool Weeks) { return Weeks ? Count + kWeeksOffset : Count; }

QString TOtherSendingOptions::CustomHeaderTextOf(const QString& Field, const QString& Value) {
  return Field.isEmpty() ? kHeaderPlaceholder : Field + QStringLiteral(": ") + Value;
}

TCustomHeaderSplit TOtherSendingOptions::SplitCustomHeader(const QString& Text, QString& Field, QString& Value) {
  if (Text.compare(kHeaderPlaceholder, Qt::CaseInsensitive) == 0) return TCustomHeaderSplit::Placeholder;
  const qsizetype colon = Text.indexOf(QLatin1Char(':'));
  if (colon < 0) {
    Field = Text.trimmed();
    Value = Field;
  } else {
    Field = Text.left(colon).trimmed();
    Value = Text.mid(colon + 1).trimmed();
  }
  if (!IsHeaderFieldName(Field) || HoldsLineBreakOrNul(Value)) return TCustomHeaderSplit::Refused;
  return TCustomHeaderSplit::Split;
}

bool TOtherSendingOptions::IsHeaderFieldName(const QString& Name) {
  if (Name.isEmpty()) return false;
  return std::all_of(Name.begin(), Name.end(), [](QChar c) {
    return c.unicode() > 32 && c.unicode() < 127 && c != QLatin1Char(':');
  });
}

QString TOtherSendingOptions::MailerTextOf(const QString& Stored) {
  if (Stored == kStoredNoMailer) return kNoneText;
  if (Stored.isEmpty()) return kDefaultMailer;
  return Stored;
}

QString TOtherSendingOptions::MailerToStore(const QString& Text) {
  QString clean = Text;
  clean.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QChar(0));
  if (clean.isEmpty() || clean.compare(kNoneText, Qt::CaseInsensitive) == 0) return kNoneText;
  return clean;
}

int TOtherSendingOptions::FontSizeOf(const QString& Text) {
  bool ok = false;
  const int size = Text.trimmed().toInt(&ok);
  return ok ? size : 0;
}

bool TOtherSendingOptions::SendsThroughSmtp(int Method) {
  return Method == kMethodSmtpServer || Method == kMethodInternalServer;
}

QString TOtherSendingOptions::StationeryFileToStore(const QString& Text, bool Enabled) {
  if (!Enabled || Text == kNoneText || Text.isEmpty() || !QFileInfo(Text).isFile()) return QString();
  return Text;
}
