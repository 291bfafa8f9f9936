#include "gui/outlook/SyncImages.h"

#include <QApplication>
#include <QStyle>

#include "outlook/sync/SyncActionCodes.h"

namespace {

QIcon Standard(QStyle::StandardPixmap Picture) { return QApplication::style()->standardIcon(Picture); }

}  // namespace

QIcon SyncActionIcon(int Action) {
  int image = -1;
  QString caption;
  GetSyncActionCaption(Action, false, image, caption);
  if (image < 0) return Standard(QStyle::SP_MessageBoxQuestion);
  switch (Action) {
    case saAddMember: return Standard(QStyle::SP_ArrowLeft);
    case saAddContact: return Standard(QStyle::SP_ArrowRight);
    case saUpdateMember: return Standard(QStyle::SP_MediaSeekBackward);
    case saUpdateContact: return Standard(QStyle::SP_MediaSeekForward);
    case saDeleteMember:
    case saDeleteContact: return Standard(QStyle::SP_TrashIcon);
    default: return Standard(QStyle::SP_DialogCancelButton);
  }
}

QIcon SyncStatusIcon(int Status) {
  switch (Status) {
    case ssQvtOnly: return Standard(QStyle::SP_ComputerIcon);
    case ssOutlookOnly: return Standard(QStyle::SP_FileDialogContentsView);
    case ssChangedInQvt:
    case ssChangedInOutlook: return Standard(QStyle::SP_FileDialogDetailedView);
    case ssChangedInBoth: return Standard(QStyle::SP_BrowserReload);
    case ssBlocked: return Standard(QStyle::SP_MessageBoxCritical);
    case ssUnchanged: return Standard(QStyle::SP_DialogApplyButton);
    default: return QIcon();
  }
}

QIcon SyncNeutralIcon() { return Standard(QStyle::SP_MediaStop); }
