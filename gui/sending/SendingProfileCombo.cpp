#include "gui/sending/SendingProfileCombo.h"

#include <QComboBox>

#include "foundation/DebugLogHook.h"
#include "sending/AllSendingProfilesList.h"
#include "sending/SendingProfiles.h"

const char* const kNoneItem = "< None >";
const char* const kNewSendingProfileItem = "New Sending Profile...";

namespace {

QString ItemData(const QComboBox* Combo, int Index) { return Combo->itemData(Index, Qt::UserRole).toString(); }

bool IsExtraItem(const QComboBox* Combo, int Index) { return ItemData(Combo, Index).isEmpty(); }

void AddProfileItem(QComboBox* Combo, int Position, const QString& Item) {
  int id = 0, method = 0;
  QString name;
  ParseSendingProfileComboItem(Item, id, method, name);
  Combo->insertItem(Position, name, Item);
}

}  // namespace

bool ParseSendingProfileComboItem(const QString& Item, int& ID, int& Method, QString& Name) {
  const qsizetype first = Item.indexOf(u'~');
  const qsizetype second = first < 0 ? -1 : Item.indexOf(u'~', first + 1);
  ID = -1;
  Method = 0;
  Name = Item;
  if (second < 0) return false;
  bool idOk = false, methodOk = false;
  const int id = Item.left(first).toInt(&idOk);
  const int method = Item.mid(first + 1, second - first - 1).toInt(&methodOk);
  if (!idOk || !methodOk) return false;
  ID = id;
  Method = method;
  Name = Item.mid(second + 1);
  return true;
}

void AddSendingProfilesToCombo(TSendingProfiles& Profiles, QComboBox* Combo, bool OfferNew, int LeaveOut) {
  const QString tag = QStringLiteral("AddSendingProfilesToCombo");
  AddToDebugLog(tag, QStringLiteral("Start"));
  const int selected = GetSelectedSendingProfileIDInCombo(Combo);
  QStringList items;
  LoadProfilesFromIni(Profiles.GetProfilesIniFilename(), &items, LeaveOut, nullptr, nullptr);
  AddToDebugLog(tag, QStringLiteral("Count: %1").arg(items.size()));
  Combo->clear();
  for (const QString& item : items) AddProfileItem(Combo, Combo->count(), item);
  if (items.isEmpty()) Combo->addItem(QString::fromLatin1(kNoneItem));
  if (OfferNew) Combo->addItem(QString::fromLatin1(kNewSendingProfileItem));
  Combo->setCurrentIndex(Combo->count() > 0 ? 0 : -1);
  if (selected > 0) SetSelectedSendingProfileIDInCombo(Combo, selected);
  AddToDebugLog(tag, QStringLiteral("End"));
}

void SetSelectedSendingProfileIDInCombo(QComboBox* Combo, int ID) {
  const QString tag = QStringLiteral("SetSelectedSendingProfileIDInCombo");
  if (ID == kAdminRoleProfileID)
    ID = SendingProfiles().GetProfileID(kAdminRole);
  else if (ID == kAutomatedRoleProfileID)
    ID = SendingProfiles().GetProfileID(kAutomatedRole);
  else if (ID == kForwardingRoleProfileID)
    ID = SendingProfiles().GetProfileID(kForwardingRole);
  const QString prefix = QString::number(ID) + u'~';
  AddToDebugLog(tag, QStringLiteral("Searching for: ") + prefix);
  for (int i = 0; i < Combo->count(); ++i) {
    AddToDebugLog(tag, ItemData(Combo, i));
    if (ItemData(Combo, i).startsWith(prefix)) {
      AddToDebugLog(tag, QStringLiteral("Found at #%1").arg(i));
      Combo->setCurrentIndex(i);
      break;
    }
  }
  if (Combo->currentIndex() < 0 && Combo->count() > 0) Combo->setCurrentIndex(0);
  AddToDebugLog(tag, QStringLiteral("Index: %1").arg(Combo->currentIndex()));
}

int GetSelectedSendingProfileIDInCombo(const QComboBox* Combo) {
  const int index = Combo->currentIndex();
  if (index < 0 || IsExtraItem(Combo, index)) return -1;
  int id = -1, method = 0;
  QString name;
  return ParseSendingProfileComboItem(ItemData(Combo, index), id, method, name) ? id : -1;
}

int GetSendingProfileIDInComboOrZero(const QComboBox* Combo) {
  const int id = GetSelectedSendingProfileIDInCombo(Combo);
  return id < 0 ? 0 : id;
}

QString SendingProfileComboItemText(const QComboBox* Combo, int Index, const QString& SenderText) {
  const QString text = Combo->itemText(Index);
  if (IsExtraItem(Combo, Index) || SenderText.isEmpty()) return text;
  return QStringLiteral("%1, Sender: %2").arg(text, SenderText);
}

bool CheckNewSendingProfileInCombo(QComboBox* Combo) {
  const int index = Combo->currentIndex();
  if (index < 0 || Combo->itemText(index) != QString::fromLatin1(kNewSendingProfileItem) || !IsExtraItem(Combo, index))
    return false;
  TSendingProfile profile;
  if (!SendingProfiles().AddProfile(profile)) {
    Combo->setCurrentIndex(0);
    return false;
  }
  // After the last profile, before "< None >" and "New Sending Profile...".
  int position = 0;
  while (position < Combo->count() && !IsExtraItem(Combo, position)) ++position;
  QStringList item;
  profile.AddToStrings(item, -1);
  AddProfileItem(Combo, position, item.first());
  Combo->setCurrentIndex(position);
  return true;
}
