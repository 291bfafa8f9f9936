/*
 * Reads acknowledgement strings from an INI file and fills in their placeholders. The public
 * getters pick a language, pass through ReadString with that language's cache slot, and hand the
 * raw text to ApplyAckStringValues. The loaded file, both caches and the "already told" flag live
 * in one static object that ResetAckStrings clears. A failed read gives an empty string and
 * switches the acknowledgements off through the installed services.
 */
#include "messages/automated/AckStrings.h"

#include <QFileInfo>

#include <memory>

#include "foundation/AsciiCase.h"
#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/FolderRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "messages/automated/AutomatedMessageServices.h"

namespace {

const QString kFileName = QStringLiteral("Localize.txt");
const QString kEnglish = QStringLiteral("English");
const char* const kTag = "GetLocalizedAckString";

// The last string read of one language.
struct TAckStringCache {
  QString Identifier;
  QString Language;
  QString Text;
};

// Localized and English have separate slots because a localized lookup may fall back to English;
// with one slot the two reads would keep displacing each other.
struct TAckStrings {
  std::unique_ptr<TMemIniFile> File;
  TAckStringCache Localized, English;
  bool FailureShown = false;
};

TAckStrings& Strings() {
  static TAckStrings strings;
  return strings;
}

// The choice between the two folders is made once, when the file is first needed. A file put into
// the settings folder later is not seen until ResetAckStrings, which also ends the life of the
// returned reference.
TMemIniFile& LoadedFile() {
  TAckStrings& s = Strings();
  if (!s.File) {
    const QString own = GetSettingsFolder() + kFileName;
    const QString name = SafeFileExists(own) ? own : AutomatedMessageServices().ProgramFolder() + kFileName;
    s.File = std::make_unique<TMemIniFile>(name);
  }
  return *s.File;
}

// The acknowledgements cannot be given their texts: they are switched off
// and the user told once why.
void ReportReadFailure(const QString& Detail) {
  TAckStrings& s = Strings();
  // Switching off is repeated at each failure, while the log line and the message come once until
  // ResetAckStrings.
  AutomatedMessageServices().SwitchAcknowledgementsOff();
  if (s.FailureShown) return;
  // Set before the message is shown, so a failure that happens while it is open does not bring up
  // a second one.
  s.FailureShown = true;
  AddToDebugLog(QLatin1String(kTag),
                QStringLiteral("Error reading acknowledgement strings (") + Detail +
                    QStringLiteral("): subscribe and unsubscribe acknowledgements switched off"),
                true);
  ShowUserMessage(TMessageKind::Information,
                  QStringLiteral("An error was encountered reading your acknowledgement strings from the file, "
                                 "Localize.txt.  Sending of acknowledgements will be disabled.  Please try "
                                 "reinstalling Quorvant."));
}

QString ReadString(TAckStringCache& Cache, const QString& Identifier, const QString& Language) {
  // An empty cached text never counts as a hit, so a string that was not found is looked up again
  // each time.
  if (SameText(Cache.Identifier, Identifier) && SameText(Cache.Language, Language) && !Cache.Text.isEmpty())
    return Cache.Text;
  QString text;
  try {
    text = LoadedFile().ReadString(Language, Identifier, QString());
    // An empty text alone is no failure: with the program folder's file present it is returned as
    // it is, and LocalizedAckText can fall back to English. The test looks at the program folder
    // even when the settings folder's file was the one loaded.
    if (text.isEmpty() && !SafeFileExists(AutomatedMessageServices().ProgramFolder() + kFileName)) {
      ReportReadFailure(Identifier + QStringLiteral(" in ") + Language);
      return QString();
    }
  } catch (const std::exception& e) {
    ReportReadFailure(QString::fromUtf8(e.what()));
    return QString();
  }
  Cache = {Identifier, Language, text};
  return text;
}

QString ConfiguredLanguage() {
  const QString language = AutomatedMessageServices().Settings().Automated.AckLanguage.trimmed();
  return language.isEmpty() ? kEnglish : language;
}

}  // namespace

QString EnglishAckText(const QString& Identifier) { return ReadString(Strings().English, Identifier, kEnglish); }

QString LocalizedAckText(const QString& Identifier) {
  const QString language = ConfiguredLanguage();
  // English goes straight to its own slot, so a missing English string is not read twice.
  if (SameText(language, kEnglish)) return EnglishAckText(Identifier);
  const QString text = ReadString(Strings().Localized, Identifier, language);
  return text.isEmpty() ? EnglishAckText(Identifier) : text;
}

// Placeholders match in any case: with ExtraText "News", "%GROUP% left" becomes "News left". The
// date is turned into text only when the text asks for it.
QString ApplyAckStringValues(const QString& Text, const QString& Email, const QString& ExtraText, TDateTime Date) {
  QString result = Text;
  result.replace(QStringLiteral("%Email%"), Email, Qt::CaseInsensitive);
  result.replace(QStringLiteral("%Group%"), ExtraText, Qt::CaseInsensitive);
  result.replace(QStringLiteral("%EMAIL2%"), ExtraText, Qt::CaseInsensitive);
  if (result.contains(QStringLiteral("%Date%"), Qt::CaseInsensitive))
    result.replace(QStringLiteral("%Date%"), DateTimeToText(Date), Qt::CaseInsensitive);
  return result;
}

QString GetLocalizedAckString(const QString& Identifier, const TSmtpAddress& Address, const QString& ExtraText,
                              TDateTime Date) {
  return ApplyAckStringValues(LocalizedAckText(Identifier), GetSmtpAddressEmail(Address), ExtraText, Date);
}

QString GetEnglishAckString(const QString& Identifier, const TSmtpAddress& Address, const QString& ExtraText,
                            TDateTime Date) {
  return ApplyAckStringValues(EnglishAckText(Identifier), GetSmtpAddressEmail(Address), ExtraText, Date);
}

// Loads the file if needed. Nothing is caught here, so an exception from loading reaches the
// caller, unlike in ReadString.
QStringList AckLanguageNames() { return LoadedFile().ReadSections(); }

// Clears FailureShown as well, so a new failure is reported again. It does not switch the
// acknowledgements back on.
void ResetAckStrings() {
  TAckStrings& s = Strings();
  s.File.reset();
  s.Localized = {};
  s.English = {};
  s.FailureShown = false;
}
