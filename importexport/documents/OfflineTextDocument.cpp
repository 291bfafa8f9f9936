#include "importexport/documents/OfflineTextDocument.h"

#include <QUrl>

TOfflineTextDocument::TOfflineTextDocument(QObject* Parent) : QTextDocument(Parent) {}

QVariant TOfflineTextDocument::loadResource(int Type, const QUrl& Name) {
  // The base class answers "data:" addresses itself, but would also read
  // local files and ask its parent; only the former is wanted.
  if (Name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
    return QTextDocument::loadResource(Type, Name);
  return QVariant();
}
