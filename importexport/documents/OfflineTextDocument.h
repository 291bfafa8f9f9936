#pragma once

#include <QTextDocument>

// A text document that loads nothing from outside: a picture or style
// sheet it names is shown only when it was added as a resource or is a
// "data:" address; remote addresses and local files stay empty. Loaded
// HTML therefore tells no server it was opened and reads no file.
class TOfflineTextDocument : public QTextDocument {
  Q_OBJECT
public:
  explicit TOfflineTextDocument(QObject* Parent = nullptr);

protected:
  QVariant loadResource(int Type, const QUrl& Name) override;
};
