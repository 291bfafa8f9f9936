#include "gui/outlook/OutlookFolderImages.h"

#include <QApplication>
#include <QStyle>

#include "gui/controls/ImageList.h"
#include "outlook/OutlookFolderTree.h"

namespace {

QStyle::StandardPixmap PictureOfKind(int Kind) {
  switch (Kind) {
    case fkStoreWithInbox:
    case fkStore: return QStyle::SP_DriveHDIcon;
    case fkContacts: return QStyle::SP_FileDialogContentsView;
    case fkDeletedItems: return QStyle::SP_TrashIcon;
    case fkDrafts: return QStyle::SP_FileDialogDetailedView;
    case fkInbox: return QStyle::SP_ArrowDown;
    case fkOutbox: return QStyle::SP_ArrowUp;
    case fkSentItems: return QStyle::SP_DialogApplyButton;
    case fkJunk: return QStyle::SP_MessageBoxWarning;
    default: return QStyle::SP_DirIcon;
  }
}

}  // namespace

const TImageList& OutlookFolderImages() {
  static const TImageList images = [] {
    TImageList list;
    QStyle* style = QApplication::style();
    for (int kind = 0; kind <= fkJunk; ++kind) list.Add(style->standardIcon(PictureOfKind(kind)).pixmap(16, 16));
    return list;
  }();
  return images;
}
