#include "platform/MailClientClasses.h"

#include <QMap>
#include <QRegularExpression>

namespace {

struct TClass {
  TMailClientFactory Factory;
  PMailClient Running;
};

QMap<QString, TClass>& Classes() {
  static QMap<QString, TClass> classes;
  return classes;
}

// The registered entry for ClassName, or for its name without a version number.
TClass* Lookup(const QString& ClassName) {
  auto& classes = Classes();
  QString key = ClassName.trimmed().toCaseFolded();
  auto it = classes.find(key);
  if (it == classes.end()) {
    static const QRegularExpression versioned(QStringLiteral("^(.+)\\.\\d+$"));
    const auto m = versioned.match(key);
    if (m.hasMatch()) it = classes.find(m.captured(1));
  }
  return it == classes.end() ? nullptr : &it.value();
}

}  // namespace

void RegisterMailClientClass(const QString& ClassName, TMailClientFactory Factory) {
  const QString key = ClassName.trimmed().toCaseFolded();
  if (Factory)
    Classes()[key].Factory = std::move(Factory);
  else
    Classes().remove(key);
}

bool MailClientClassRegistered(const QString& ClassName) { return Lookup(ClassName) != nullptr; }

PMailClient GetActiveMailClient(const QString& ClassName) {
  TClass* c = Lookup(ClassName);
  if (!c) throw EMailClientError(QStringLiteral("Invalid class string"));
  return c->Running;
}

PMailClient CreateMailClient(const QString& ClassName) {
  TClass* c = Lookup(ClassName);
  if (!c) throw EMailClientError(QStringLiteral("Invalid class string"));
  PMailClient client = c->Factory();
  if (!client) throw EMailClientError(QStringLiteral("The server process could not be started"));
  c->Running = client;
  return client;
}

void ReleaseActiveMailClient(const QString& ClassName) {
  if (TClass* c = Lookup(ClassName)) c->Running.reset();
}
