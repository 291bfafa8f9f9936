#include "sending/direct/ValidateDomainCaches.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

#include "foundation/MailRoutines.h"

namespace {

bool Contains(const QStringList& List, const QString& Key) {
  return !Key.isEmpty() && std::binary_search(List.begin(), List.end(), Key);
}

void Insert(QStringList& List, const QString& Key) {
  if (Key.isEmpty()) return;
  const auto at = std::lower_bound(List.begin(), List.end(), Key);
  if (at == List.end() || *at != Key) List.insert(at, Key);
}

void Read(const QString& Path, QStringList& List) {
  List.clear();
  QFile f(Path);
  if (!f.open(QIODevice::ReadOnly)) return;
  // Bounded: a cache file is a list of domains, not megabytes.
  const QByteArray bytes = f.read(16 * 1024 * 1024);
  for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n')))
    Insert(List, line.trimmed());
}

bool Write(const QString& Path, const QStringList& List) {
  QSaveFile f(Path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  const QByteArray text = (List.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
  return f.write(text) == text.size() && f.commit();
}

}  // namespace

QString TValidateDomainCaches::DomainKey(const QString& Address) {
  // Domains compare without case; the key is the lower-case domain, capitalized.
  return GetEmailDomain(Address.trimmed().toLower(), true, true);
}

void TValidateDomainCaches::Load(const QString& Folder) {
  Read(QDir(Folder).filePath(QLatin1String(kValidFile)), fValid);
  Read(QDir(Folder).filePath(QLatin1String(kInvalidFile)), fInvalid);
}

bool TValidateDomainCaches::Save(const QString& Folder) {
  if (fValid.isEmpty()) fInvalid.clear();
  bool ok = true;
  if (fValid.size() > 1) ok = Write(QDir(Folder).filePath(QLatin1String(kValidFile)), fValid) && ok;
  if (fInvalid.size() > 1) ok = Write(QDir(Folder).filePath(QLatin1String(kInvalidFile)), fInvalid) && ok;
  return ok;
}

bool TValidateDomainCaches::IsValid(const QString& Address) const { return Contains(fValid, DomainKey(Address)); }
bool TValidateDomainCaches::IsInvalid(const QString& Address) const { return Contains(fInvalid, DomainKey(Address)); }
void TValidateDomainCaches::AddValid(const QString& Address) { Insert(fValid, DomainKey(Address)); }
void TValidateDomainCaches::AddInvalid(const QString& Address) { Insert(fInvalid, DomainKey(Address)); }
