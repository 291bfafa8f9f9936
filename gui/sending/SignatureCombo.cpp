#include "gui/sending/SignatureCombo.h"

#include <QComboBox>
#include <QMenu>

#include <algorithm>

#include "foundation/DebugLogHook.h"
#include "gui/sending/SendingProfileCombo.h"
#include "sending/SendingHooks.h"
#include "sending/SendingSignature.h"

const char* const kNewSignatureItem = "New Signature...";

namespace {

// Signature items sorted by name, ignoring case.
QStringList SortedSignatureItems(int ID, QString* TextTarget) {
  QStringList items;
  AddSignaturesToCombo(items, ID, TextTarget);
  std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  return items;
}

int ItemID(const QComboBox* Combo, int Index) {
  int id = -1;
  QString name;
  return ParseSignatureComboItem(Combo->itemData(Index, Qt::UserRole).toString(), id, name) ? id : -1;
}

}  // namespace

void FillSignatureList(QComboBox* Combo, int ID, bool OfferNoneAndNew, QString* TextTarget) {
  Combo->clear();
  if (OfferNoneAndNew) Combo->addItem(QString::fromLatin1(kNoneItem));
  for (const QString& item : SortedSignatureItems(ID, TextTarget)) {
    int id = 0;
    QString name;
    ParseSignatureComboItem(item, id, name);
    Combo->addItem(name, item);
  }
  if (OfferNoneAndNew) Combo->addItem(QString::fromLatin1(kNewSignatureItem));
  Combo->setCurrentIndex(Combo->count() > 0 ? 0 : -1);
  SetSelectedSignatureIDInCombo(Combo, ID);
}

void SetSelectedSignatureIDInCombo(QComboBox* Combo, int ID) {
  const QString tag = QStringLiteral("SetSelectedSignatureIDInCombo");
  AddToDebugLog(tag, QStringLiteral("Searching for: ~%1").arg(ID));
  // The ID is compared whole: "~12" must not pick the signature "~123".
  for (int i = 0; i < Combo->count(); ++i) {
    AddToDebugLog(tag, Combo->itemData(i, Qt::UserRole).toString());
    if (ID > 0 && ItemID(Combo, i) == ID) {
      AddToDebugLog(tag, QStringLiteral("Found at #%1").arg(i));
      Combo->setCurrentIndex(i);
      break;
    }
  }
  if (Combo->currentIndex() < 0 && Combo->count() > 0) Combo->setCurrentIndex(0);
  AddToDebugLog(tag, QStringLiteral("Index: %1").arg(Combo->currentIndex()));
}

int GetSelectedSignatureIDInCombo(const QComboBox* Combo) {
  const int index = Combo->currentIndex();
  return index < 0 ? -1 : ItemID(Combo, index);
}

bool CheckNewSignatureInCombo(QComboBox* Combo, int& IndexOrID) {
  const int index = Combo->currentIndex();
  if (index < 0 || Combo->itemText(index) != QString::fromLatin1(kNewSignatureItem) || ItemID(Combo, index) != -1)
    return false;
  const int id = EditSendingSignature(0);
  if (id < 1) {
    Combo->setCurrentIndex(IndexOrID >= 0 && IndexOrID < Combo->count() ? IndexOrID : 0);
    return false;
  }
  FillSignatureList(Combo, id, true, nullptr);
  IndexOrID = id;
  return true;
}

void AddSignaturesToMenu(QMenu* Menu, bool OfferNew, bool OfferEdit, const std::function<void(int)>& Clicked) {
  Menu->clear();
  const auto add = [&](const QString& text, int tag) {
    QAction* action = Menu->addAction(text);
    action->setData(tag);
    QObject::connect(action, &QAction::triggered, Menu, [Clicked, tag] {
      if (Clicked) Clicked(tag);
    });
  };
  for (const QString& item : SortedSignatureItems(0, nullptr)) {
    int id = 0;
    QString name;
    if (ParseSignatureComboItem(item, id, name)) add(name, id);
  }
  if (OfferNew || OfferEdit) Menu->addSeparator();
  if (OfferNew) add(QString::fromLatin1(kNewSignatureItem), -1);
  if (OfferEdit) add(QStringLiteral("Edit Signatures..."), -2);
}
