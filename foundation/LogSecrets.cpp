/*
 * Hides secrets in log text in two passes: first the registered strings, then whatever follows
 * known markers such as a password field. The registered strings form one list for the whole
 * process, guarded by a mutex and ordered from longest to shortest. Both the masking and the
 * choice of which entry to drop when the list is full rely on that order.
 */
#include "foundation/LogSecrets.h"

#include <QMutex>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

constexpr int kMaxSecrets = 256;
// A one- or two-character secret would blot out pieces of ordinary words all over the log.
constexpr int kMinSecretLength = 3;
const QString kMask = QStringLiteral("*****");

QMutex& Lock() {
  static QMutex mutex;
  return mutex;
}
QStringList& Secrets() {
  static QStringList secrets;
  return secrets;
}

// Each pattern keeps its first group and hides what follows it.
const QList<QRegularExpression>& Patterns() {
  // A password field is hidden up to the next blank, but PASS and AUTH arguments to the end of the
  // line. "QVT-ID: 42-9af3" becomes "QVT-ID: 42-*****".
  static const QList<QRegularExpression> patterns = {
      QRegularExpression(QStringLiteral("((?:PW|PASSWORD):)\\S+"), QRegularExpression::CaseInsensitiveOption),
      // Protocol commands are upper case; a lower-case "pass" is a word of a sentence.
      QRegularExpression(QStringLiteral("(\\bPASS\\s+)\\S.*")),
      QRegularExpression(QStringLiteral("(\\bAUTH\\s+[A-Z0-9_-]+\\s+)\\S.*")),
      QRegularExpression(QStringLiteral("(QVT-ID:\\s*\\d+-)[0-9a-f]+"), QRegularExpression::CaseInsensitiveOption),
      QRegularExpression(QStringLiteral("(\\bUID\\d+\\.T)[0-9a-f]+"), QRegularExpression::CaseInsensitiveOption),
      QRegularExpression(QStringLiteral("(%[^\\s%]+\\.T)[0-9a-f]{8,}"), QRegularExpression::CaseInsensitiveOption),
  };
  return patterns;
}

}  // namespace

void AddLogSecret(const QString& Secret) {
  if (Secret.size() < kMinSecretLength) return;
  QMutexLocker locker(&Lock());
  QStringList& secrets = Secrets();
  if (secrets.contains(Secret)) return;
  while (secrets.size() >= kMaxSecrets) secrets.removeLast();
  // The longest first, so a secret inside another is not half hidden.
  const auto at = std::find_if(secrets.begin(), secrets.end(), [&](const QString& s) { return s.size() < Secret.size(); });
  secrets.insert(at, Secret);
}

void ClearLogSecrets() {
  QMutexLocker locker(&Lock());
  Secrets().clear();
}

QString MaskLogSecrets(const QString& Text) {
  QString s = Text;
  {
    // The lock covers only the shared list; the patterns below work on the local copy.
    QMutexLocker locker(&Lock());
    for (const QString& secret : std::as_const(Secrets()))
      if (s.contains(secret)) s.replace(secret, kMask);
  }
  for (const QRegularExpression& re : Patterns())
    if (re.match(s).hasMatch()) s.replace(re, QStringLiteral("\\1") + kMask);
  return s;
}
