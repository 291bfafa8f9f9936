#include "messages/PasteKinds.h"

#include <QFileInfo>
#include <QUrl>

#include "foundation/FileNames.h"

bool IsHtmlBodyText(const QString& Text) { return Text.left(300).toUpper().contains(QLatin1String("<HTML")); }

TPastedImageKind PastedImageKind(const QString& Text, const QString& Masks, QString& FileName) {
  FileName.clear();
  if (Text.toUpper().startsWith(QLatin1String("HTTP"))) {
    // The link's path decides, not a query or fragment after it.
    const QString path = QUrl(Text.trimmed()).path();
    if (!FileExtInList(path, Masks)) return TPastedImageKind::None;
    FileName = Text.trimmed();
    return TPastedImageKind::Link;
  }
  if (Text.size() > 254) return TPastedImageKind::None;
  QString name = Text;
  while (!name.isEmpty() && (name.front() == ' ' || name.front() == '"')) name.remove(0, 1);
  while (!name.isEmpty() && (name.back() == ' ' || name.back() == '"')) name.chop(1);
  if (name.isEmpty() || !QFileInfo(name).isFile() || !FileExtInList(name, Masks)) return TPastedImageKind::None;
  FileName = name;
  return TPastedImageKind::File;
}

bool IsBitmapPaste(bool HTMLMode, bool HasImage, bool HasText) { return HTMLMode && HasImage && !HasText; }
