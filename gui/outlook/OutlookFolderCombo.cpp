#include "gui/outlook/OutlookFolderCombo.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QPainter>
#include <QStyledItemDelegate>

#include "foundation/SettingsFolder.h"
#include "foundation/TextFiles.h"
#include "gui/controls/OwnerDrawRoutines.h"
#include "gui/outlook/OutlookFolderImages.h"
#include "gui/outlook/dlgGetOLFolder.h"
#include "outlook/OutlookFolderComboList.h"

namespace {

QString ItemText(const QComboBox* Combo, int Index) { return Combo->itemData(Index, Qt::UserRole).toString(); }

QString ShownText(const QString& Text) {
  return Text == kOtherFolderItem ? Text : StrToOutlookFolder(Text).GetDisplayName();
}

QStringList ItemTexts(const QComboBox* Combo) {
  QStringList r;
  for (int i = 0; i < Combo->count(); ++i) r.append(ItemText(Combo, i));
  return r;
}

void SetItems(QComboBox* Combo, const TOutlookFolderComboList& List) {
  const QSignalBlocker block(Combo);
  Combo->clear();
  for (const QString& text : List.Items) Combo->addItem(ShownText(text), text);
  Combo->setCurrentIndex(List.Selected);
}

class TOutlookFolderComboDelegate : public QStyledItemDelegate {
public:
  explicit TOutlookFolderComboDelegate(QComboBox* Combo) : QStyledItemDelegate(Combo), fCombo(Combo) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const bool selected = Option.state & QStyle::State_Selected;
    if (selected) Painter->fillRect(Option.rect, Option.palette.highlight());
    DrawOutlookFolderComboItem(fCombo, Painter, Index.row(), Option.rect, selected);
  }
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    size.setHeight(std::max(size.height(), 18));
    size.setWidth(size.width() + 20);
    return size;
  }

private:
  QComboBox* fCombo;
};

}  // namespace

QString OutlookFolderListFile(bool Contacts) {
  return SettingsFolderPath(Contacts ? kContactFolderListFile : kMailFolderListFile);
}

void SetUpOutlookFolderCombo(QComboBox* Combo) { Combo->setItemDelegate(new TOutlookFolderComboDelegate(Combo)); }

void FillOutlookFolderCombo(QComboBox* Combo, const TOutlookFolder& Folder, const QString& DefaultText, bool Contacts,
                            const QString& ListFile) {
  QStringList items = ItemTexts(Combo);
  if (!ListFile.isEmpty() && QFileInfo::exists(ListFile)) {
    bool ok = false;
    const QStringList lines = ReadTextLines(ListFile, &ok);
    if (ok) items = lines;
  }
  SetItems(Combo, OutlookFolderComboItems(items, Folder, DefaultText, Contacts));
}

void SetOutlookFolderCombo(QComboBox* Combo, const TOutlookFolder& Folder, const QString& ListFile,
                           bool InboxAsDefault) {
  FillOutlookFolderCombo(Combo, Folder, InboxAsDefault ? QStringLiteral("Inbox") : QString(), false, ListFile);
}

void SetOutlookContactsFolderCombo(QComboBox* Combo, const TOutlookFolder& Folder, const QString& ListFile,
                                   bool WithDefault) {
  FillOutlookFolderCombo(Combo, Folder, WithDefault ? QStringLiteral("Outlook Contacts") : QString(), true, ListFile);
}

void ResetOutlookFolderComboToInbox(QComboBox* Combo) {
  TOutlookFolderComboList list;
  list.Items = QStringList{QStringLiteral("Inbox")};
  list.Selected = 0;
  SetItems(Combo, list);
}

TOutlookFolder GetOutlookFolderFromCombo(const QComboBox* Combo) {
  const QString text = ItemText(Combo, Combo->currentIndex());
  return text == kOtherFolderItem ? TOutlookFolder() : StrToOutlookFolder(text);
}

bool SelectOutlookFolderForComboEx(QWidget* Owner, const QString& Heading, QComboBox* Combo, const QString& ListFile,
                                   bool AllowInbox, bool ContactsOnly) {
  TOutlookFolder folder = GetOutlookFolderFromCombo(Combo);
  if (!SelectOutlookFolderEx(Owner, Heading, folder, AllowInbox, ContactsOnly)) return false;
  FillOutlookFolderCombo(Combo, folder, QString(), ContactsOnly, QString());
  if (!ListFile.isEmpty()) WriteTextLines(ListFile, ItemTexts(Combo));  // a list that is not saved only costs history
  return true;
}

bool SelectOutlookFolderForCombo(QWidget* Owner, const QString& Heading, QComboBox* Combo, const QString& ListFile) {
  return SelectOutlookFolderForComboEx(Owner, Heading, Combo, ListFile, true, false);
}

bool SelectOutlookContactsFolderForCombo(QWidget* Owner, const QString& Heading, QComboBox* Combo,
                                         const QString& ListFile) {
  return SelectOutlookFolderForComboEx(Owner, Heading, Combo, ListFile, false, true);
}

void CheckOtherFolderInCombo(QComboBox* Combo, const QString& ListFile, bool Contacts) {
  if (ItemText(Combo, Combo->currentIndex()) != kOtherFolderItem) return;
  QWidget* owner = QApplication::activeWindow();
  const bool picked =
      Contacts ? SelectOutlookContactsFolderForCombo(owner, QStringLiteral("Select an Outlook Contacts folder:"), Combo,
                                                     ListFile)
               : SelectOutlookFolderForCombo(owner, QStringLiteral("Select an Outlook folder:"), Combo, ListFile);
  if (!picked && Combo->count() > 1) Combo->setCurrentIndex(0);
}

void CheckOtherMailFolderInCombo(QComboBox* Combo, const QString& ListFile) {
  CheckOtherFolderInCombo(Combo, ListFile, false);
}

void CheckOtherContactsFolderInCombo(QComboBox* Combo, const QString& ListFile) {
  CheckOtherFolderInCombo(Combo, ListFile, true);
}

void DrawOutlookFolderComboItem(QComboBox* Combo, QPainter* Canvas, int Index, const QRect& Rect, bool Selected) {
  const QString text = ItemText(Combo, Index);
  if (text == kOtherFolderItem) {
    DrawListItem(Combo, Canvas, Rect, text, nullptr, -1, Selected);
    return;
  }
  const TOutlookFolder folder = StrToOutlookFolder(text);
  DrawListItem(Combo, Canvas, Rect, folder.GetDisplayName(), &OutlookFolderImages(), folder.GetFolderType(), Selected);
}
