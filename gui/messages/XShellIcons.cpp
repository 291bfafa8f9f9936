#include "gui/messages/XShellIcons.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>

#include "gui/controls/ImageList.h"

namespace {

// The program's one pair of icon lists; index 0 stays empty.
struct TSystemImageLists {
  TImageList Small{QSize(16, 16)};
  TImageList Large{QSize(32, 32)};
  QHash<QString, int> IndexOfKey;  // icon name or cache key -> index
  TSystemImageLists() {
    QPixmap blank(32, 32);
    blank.fill(Qt::transparent);
    Small.Add(blank);
    Large.Add(blank);
  }
};

TSystemImageLists& Lists() {
  static TSystemImageLists lists;
  return lists;
}

}  // namespace

TXShellIcons::TXShellIcons(QObject* Owner) : QObject(Owner) { LoadSystemImageLists(); }

TXShellIcons::~TXShellIcons() { FreeImageLists(); }

void TXShellIcons::LoadSystemImageLists() {
  // Without a GUI application there are no icons: the lists stay empty.
  fLoaded = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  if (fLoaded) Lists();
}

// The lists are shared: a component never destroys them.
void TXShellIcons::FreeImageLists() { fLoaded = false; }

const TImageList& TXShellIcons::SmallImages() const {
  static const TImageList empty;
  return fLoaded ? Lists().Small : empty;
}

const TImageList& TXShellIcons::LargeImages() const {
  static const TImageList empty(QSize(32, 32));
  return fLoaded ? Lists().Large : empty;
}

int GetShellIconIndex(const QString& FileName) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || FileName.isEmpty()) return -1;
  const QFileInfo info(FileName);
  if (!info.exists()) return -1;
  static QFileIconProvider provider;
  const QIcon icon = provider.icon(info);
  if (icon.isNull()) return -1;
  const QString key = icon.name().isEmpty() ? QString::number(icon.cacheKey()) : icon.name();
  TSystemImageLists& lists = Lists();
  if (const auto it = lists.IndexOfKey.constFind(key); it != lists.IndexOfKey.constEnd()) return *it;
  const QPixmap small = icon.pixmap(16, 16), large = icon.pixmap(32, 32);
  if (small.isNull()) return -1;
  const int index = lists.Small.Add(small);
  lists.Large.Add(large.isNull() ? small : large);
  lists.IndexOfKey.insert(key, index);
  return index > 0 ? index : -1;
}
