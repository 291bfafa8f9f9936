#include "foundation/VersionRoutines.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include "foundation/FolderRoutines.h"

namespace {

QString ProgramFile() { return GetAppExeName(); }

bool IsProgramFile(const QString& fileName) {
  if (fileName.isEmpty() || !QCoreApplication::instance()) return false;
  const QString canonical = QFileInfo(fileName).canonicalFilePath();
  return !canonical.isEmpty() && canonical == QFileInfo(ProgramFile()).canonicalFilePath();
}

QString DigitsOf(const QString& s) {
  QString digits;
  for (const QChar c : s)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
  return digits;
}

// The running program's version as four numbers; '' when it has none.
QString ProgramVersionNumbers() {
  if (QCoreApplication::applicationVersion().isEmpty()) return QString();
  QStringList parts;
  for (const QString& part : QCoreApplication::applicationVersion().split(QLatin1Char('.')))
    parts << QString::number(DigitsOf(part).toInt());
  while (parts.size() < 4) parts << QStringLiteral("0");
  return parts.mid(0, 4).join(QLatin1Char('.'));
}

}  // namespace

QString GetVersionInfoValue(const QString& FileName, const QString& Name) {
  if (!IsProgramFile(FileName)) return QStringLiteral("?.?");
  QString value;
  if (Name == QLatin1String("ProductName")) value = QCoreApplication::applicationName();
  else if (Name == QLatin1String("ProductVersion") || Name == QLatin1String("FileVersion"))
    value = QCoreApplication::applicationVersion();
  else if (Name == QLatin1String("CompanyName")) value = QCoreApplication::organizationName();
  return value.isEmpty() ? QStringLiteral("?.?") : value;
}

QString GetFileVersionStr(const QString& FileName) {
  return IsProgramFile(FileName) ? ProgramVersionNumbers() : QString();
}

// The program's own version needs no look-up of its file (every SMTP
// message's X-Mailer line asks for it).
QString GetAppVersionStr() { return QCoreApplication::instance() ? ProgramVersionNumbers() : QString(); }

QString GetProductVersionStr(const QString& FileName, bool WithName) {
  const QString version = GetVersionInfoValue(FileName, QStringLiteral("ProductVersion"));
  if (!WithName) return version;
  return GetVersionInfoValue(FileName, QStringLiteral("ProductName")) + QLatin1Char(' ') + version;
}

QString GetAppProductVersion() { return GetProductVersionStr(ProgramFile(), false); }

void SplitVersionDigits(const QString& Version, QString& Major, QString& Minor) {
  const qsizetype dot = Version.indexOf(QLatin1Char('.'));
  Major = DigitsOf(dot < 0 ? Version : Version.left(dot));
  Minor = dot < 0 ? QString() : DigitsOf(Version.mid(dot + 1));
}

void GetAppVersionParts(QString& Major, QString& Minor) { SplitVersionDigits(GetAppProductVersion(), Major, Minor); }

int VersionTextToNumber(const QString& Version) {
  QString major, minor;
  SplitVersionDigits(Version, major, minor);
  bool ok = false;
  const int majorNumber = major.toInt(&ok);
  if (!ok) return 0;
  minor = minor.left(2);
  if (minor.size() == 1) minor += QLatin1Char('0');
  return majorNumber * 100 + minor.toInt();
}

int GetFileVersionNumber(const QString& FileName) { return VersionTextToNumber(GetProductVersionStr(FileName)); }

int GetVersionNumberOrApp(const QString& FileName) {
  return GetFileVersionNumber(FileName.isEmpty() ? ProgramFile() : FileName);
}

int GetMajorVersion(const QString& FileName) { return GetVersionNumberOrApp(FileName) / 100; }
