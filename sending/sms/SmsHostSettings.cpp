#include "sending/sms/SmsHostSettings.h"

#include "foundation/BoolRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/NumberRoutines.h"
#include "foundation/ProtectedValues.h"
#include "foundation/TextFiles.h"
#include "foundation/UserMessages.h"
#include "platform/AtomicFile.h"
#include "sending/sms/SmsText.h"

namespace {

// A stored template value in protected form: this marker, then the protected text.
const QString kProtectedMarker = QStringLiteral("X:");

QString ProtectionKeyName(const QString& ParameterName) {
  return QStringLiteral("SmsParameter_%1X").arg(ParameterName);
}

QString StoredParameter(const QString& Line, bool Protect) {
  const TSmsParameter p = ParseSmsParameter(Line);
  if (!Protect || p.Name.isEmpty() || p.Value.isEmpty() || IsSmsPlaceholder(p.Value)) return Line;
  return p.Name + QLatin1Char('=') + kProtectedMarker + ScrambleStr(p.Value, ProtectionKeyName(p.Name));
}

QString LoadedParameter(const QString& Line) {
  const TSmsParameter p = ParseSmsParameter(Line);
  if (!p.Value.startsWith(kProtectedMarker) || !IsProtectedText(p.Value.mid(kProtectedMarker.size()))) return Line;
  QString value;
  try {
    value = UnscrambleStr(p.Value.mid(kProtectedMarker.size()), ProtectionKeyName(p.Name));
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("LoadFromHostFile"),
                  QStringLiteral("Parameter %1 could not be opened: %2").arg(p.Name, ExceptionMessage(e)));
  }
  return p.Name + QLatin1Char('=') + value;
}

}  // namespace

void TSmsHostSettings::Clear() { *this = TSmsHostSettings(); }

QString TSmsHostSettings::GetDisplayName() const {
  const QString name = QStringLiteral("Default SMS Account");
  return Sender.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, Sender);
}

QString TSmsHostSettings::GetDefaultPrefix() const {
  const qsizetype plus = CountryPrefix.indexOf(QLatin1Char('+'));
  QString code = plus < 0 ? QString() : CountryPrefix.mid(plus + 1);
  code.remove(QLatin1Char(' '));
  code.remove(QLatin1Char(')'));
  return code.isEmpty() ? QStringLiteral("1") : code;
}

bool TSmsHostSettings::LoadFromHostFile(const QString& FileName) {
  Clear();
  bool ok = false;
  const QStringList lines = ReadTextLines(FileName, &ok);
  if (!ok || lines.isEmpty()) return false;
  qsizetype at = 0;
  int format = 100;
  if (IsIntegerText(lines[0])) {
    format = StrToIntDefault(lines[0], 100);
    ++at;
  }
  const auto next = [&](QString& Out) {
    if (at >= lines.size()) return false;
    Out = lines[at++];
    return true;
  };
  QString line;
  if (!next(PostURL)) return false;
  if (format >= 300 && !next(SignUpURL)) return false;
  if (!next(Sender) || !next(CountryPrefix)) return false;
  if (format >= 200) {
    if (!next(line)) return false;
    IncludePlusPrefix = StrToBoolean(line.trimmed(), false);
  }
  if (!next(line)) return false;
  MaxLength = StrToIntDefault(line, 1);
  if (!next(line)) return false;
  RecipientsPerPost = StrToIntDefault(line, 1);
  if (format >= 400) {
    if (!next(line)) return false;
    if (line.trimmed().compare(QLatin1String("---"), Qt::CaseInsensitive) != 0) {
      ShowUserMessage(TMessageKind::Error,
                      QStringLiteral("Error Encountered processing SMS configuration: \n\n") + FileName);
      return false;
    }
  }
  QStringList parameters = lines.mid(at);
  while (!parameters.isEmpty() && parameters.last().trimmed().isEmpty()) parameters.removeLast();
  for (QString& p : parameters) p = LoadedParameter(p);
  PostParameters = parameters;
  return true;
}

bool TSmsHostSettings::SaveToHostFile(const QString& FileName, bool ProtectSecrets) const {
  QStringList lines{QString::number(kFormat), PostURL, SignUpURL, Sender, CountryPrefix, BoolToText(IncludePlusPrefix),
                    QString::number(MaxLength), QString::number(RecipientsPerPost), QStringLiteral("---")};
  try {
    for (const QString& p : PostParameters) lines << StoredParameter(p, ProtectSecrets);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("SaveToHostFile"), QStringLiteral("Error: ") + ExceptionMessage(e));
    return false;
  }
  QString text;
  for (const QString& l : lines) {
    QString clean = l;
    clean.remove(QLatin1Char('\r'));
    clean.remove(QLatin1Char('\n'));
    text += clean + QStringLiteral("\r\n");
  }
  return WriteFileAtomically(FileName, text.toUtf8(), true);
}

TSmsHostSettings& SmsHostSettings() {
  static TSmsHostSettings settings;
  return settings;
}
