/*
 * Keeps schema names in combo boxes under an item data role while the boxes show display names.
 * The free functions work on any QComboBox; TSchemaCombo adds a remembered choice, a change signal
 * and a place in a shared list of live combos. Through that list RefillAll reaches each open
 * picker, while a plain QComboBox has to be refilled by its owner.
 */
#include "gui/incoming/webforms/SchemaCombo.h"

#include <QList>
#include <QPointer>

#include "foundation/WebFormMapping.h"
#include "gui/incoming/webforms/WebFormWindows.h"
#include "incoming/webforms/SchemaPicker.h"

namespace {
constexpr int kSchemaRole = Qt::UserRole + 1;

QList<QPointer<TSchemaCombo>>& LiveCombos() {
  static QList<QPointer<TSchemaCombo>> combos;
  return combos;
}

QString ItemOf(const QComboBox* Combo, int Index) { return Combo->itemData(Index, kSchemaRole).toString(); }
}  // namespace

void FillSchemaCombo(QComboBox* Combo) {
  // Read before clear(), which drops the item data; an empty combo has index -1 and gives an empty
  // name.
  const QString previous = Combo->currentIndex() >= 0 ? ItemOf(Combo, Combo->currentIndex()) : QString();
  const TSchemaComboItems items = SchemaComboItems(previous);
  const QSignalBlocker block(Combo);
  Combo->clear();
  // The shown text is the display name; the item's data keeps the schema name.
  for (const QString& item : items.Items) {
    Combo->addItem(SchemaItemText(item));
    Combo->setItemData(Combo->count() - 1, item, kSchemaRole);
  }
  Combo->setCurrentIndex(items.Selected);
}

QString GetSchemaFromCombo(const QComboBox* Combo) {
  return Combo->currentIndex() < 0 ? QString() : SchemaOfComboItem(ItemOf(Combo, Combo->currentIndex()));
}

void SelectSchemaInCombo(QComboBox* Combo, const QString& Schema) {
  QStringList items;
  for (int i = 0; i < Combo->count(); ++i) items << ItemOf(Combo, i);
  // The names are collected in combo order, so the index found is also the combo index; -1 falls
  // back to item 0.
  const int at = IndexOfSchema(items, Schema);
  const QSignalBlocker block(Combo);
  Combo->setCurrentIndex(at < 0 ? 0 : at);
}

QString DrawSchemaComboItem(const QComboBox* Combo, int Index) { return SchemaItemText(ItemOf(Combo, Index)); }

// False covers both an ordinary choice and a cancelled editor, so callers must compare the schema
// themselves to notice a change.
bool SchemaComboChange(QComboBox* Combo, const QString& Previous) {
  if (Combo->currentIndex() < 0 || !IsCreateNewSchemaItem(ItemOf(Combo, Combo->currentIndex()))) return false;
  const QString name = NewSchemaName();
  if (!EditWebFormSchema(TWebFormOptionsMode::SchemaOnly, name, Combo->window())) {
    SelectSchemaInCombo(Combo, Previous);
    return false;
  }
  FillSchemaCombo(Combo);
  SelectSchemaInCombo(Combo, name);
  return true;
}

TSchemaCombo::TSchemaCombo(QWidget* Parent) : QComboBox(Parent) {
  setObjectName(QStringLiteral("cmbSchema"));
  FillSchemaCombo(this);
  fPrevious = Schema();
  LiveCombos().append(this);
  // activated fires for user choices but not for setCurrentIndex, so SetSchema does not emit
  // SchemaChanged.
  connect(this, qOverload<int>(&QComboBox::activated), this, [this] { Activated(); });
}

TSchemaCombo::~TSchemaCombo() { LiveCombos().removeAll(this); }

void TSchemaCombo::SetSchema(const QString& Name) {
  SelectSchemaInCombo(this, Name);
  fPrevious = Schema();
}

void TSchemaCombo::Activated() {
  SchemaComboChange(this, fPrevious);
  // After a cancelled "Create New Schema..." the old choice is back and equals fPrevious, so no
  // signal goes out.
  if (Schema() == fPrevious) return;
  fPrevious = Schema();
  emit SchemaChanged(fPrevious);
}

void TSchemaCombo::RefillAll() {
  // Destroyed combos leave null pointers, which the loop below would dereference.
  LiveCombos().removeAll(nullptr);
  for (const QPointer<TSchemaCombo>& c : LiveCombos()) {
    FillSchemaCombo(c);
    c->update();
  }
}
