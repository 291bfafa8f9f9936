#include "outlook/sync/SyncActionCodes.h"

namespace {

// Images of the main window's small toolbar list; the delete actions share one.
constexpr int kImageSkip = 48, kImageAddMember = 49, kImageAddContact = 50, kImageUpdateMember = 51,
              kImageUpdateContact = 52, kImageDelete = 53, kImageUnknown = -1;

}  // namespace

void GetSyncActionCaption(int Action, bool LongForm, int& ImageIndex, QString& Caption) {
  const QString product = LongForm ? QStringLiteral("Quorvant") : QStringLiteral("QVT");
  switch (Action) {
    case saSkip: ImageIndex = kImageSkip; Caption = QStringLiteral("Skip Contact"); return;
    case saAddMember: ImageIndex = kImageAddMember; Caption = QStringLiteral("Add to %1").arg(product); return;
    case saAddContact: ImageIndex = kImageAddContact; Caption = QStringLiteral("Add to Outlook"); return;
    case saUpdateMember:
      ImageIndex = kImageUpdateMember;
      Caption = QStringLiteral("Update %1 Member").arg(product);
      return;
    case saUpdateContact: ImageIndex = kImageUpdateContact; Caption = QStringLiteral("Update Outlook Contact"); return;
    case saDeleteMember: ImageIndex = kImageDelete; Caption = QStringLiteral("Delete %1 Member").arg(product); return;
    case saDeleteContact: ImageIndex = kImageDelete; Caption = QStringLiteral("Delete Outlook Contact"); return;
    default: ImageIndex = kImageUnknown; Caption = QStringLiteral("???"); return;
  }
}

QString SyncActionName(int Action) {
  int image = 0;
  QString caption;
  GetSyncActionCaption(Action, false, image, caption);
  return caption;
}

QString SyncActionLongName(int Action) {
  int image = 0;
  QString caption;
  GetSyncActionCaption(Action, true, image, caption);
  return caption;
}
