/*
 * A combo box of font families that draws each name in its own typeface, with an optional TrueType
 * mark. Fill is the centre: it asks the family source, filters through Accepted, sorts, and stores
 * each family's flags beside its name, where the item delegate reads them when painting. Changing
 * the source or a filter runs Fill again with the present name, so the selection survives if that
 * family is still listed.
 */
#include "gui/controls/ExFontComboBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Fill writes the flags under this role; the delegate and ItemFlags read them back.
constexpr int kFlagsRole = Qt::UserRole + 5;

// Holds a bare pointer to the combo box, which is also its parent and so outlives its use.
class TFontItemDelegate : public QStyledItemDelegate {
public:
  explicit TFontItemDelegate(TExFontComboBox* Combo) : QStyledItemDelegate(Combo), fCombo(Combo) {}

  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QSize s = QStyledItemDelegate::sizeHint(Option, Index);
    // Twice the point size, at least 16: 10 points give 20. A font sized in pixels reports -1 and
    // gets 16.
    s.setHeight(std::max(2 * fCombo->font().pointSize(), 16));
    return s;
  }

  void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const int flags = Index.data(kFlagsRole).toInt();
    const QString name = Index.data(Qt::DisplayRole).toString();
    const bool selected = Option.state & QStyle::State_Selected;
    const QPalette& pal = fCombo->palette();
    const QColor back = selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
    P->save();
    P->fillRect(Option.rect, back);
    QFont font = fCombo->font();
    // SystemFontFamilies sets 0x200 for scalable families without Latin letters; their names are
    // drawn in the combo box's own font to stay readable.
    if (fCombo->UseItemFont() && !(flags & 0x200)) font.setFamily(name);
    P->setFont(font);
    int indent = 2;
    if (fCombo->DrawTTGlyph) {
      // Every row is indented, marked or not, so the names line up.
      indent = 22;
      if (flags & 4)
        P->drawPixmap(Option.rect.left() + 2, Option.rect.top() + (Option.rect.height() - 12) / 2,
                      TExFontComboBox::TrueTypeMark(back));
    }
    QColor text = pal.color(QPalette::Text);
    // Tested before the selection, so such a family keeps the disabled colour even when
    // highlighted.
    if (!fCombo->isEnabled() || (flags & 0x200)) text = pal.color(QPalette::Disabled, QPalette::Text);
    else if (selected) text = pal.color(QPalette::HighlightedText);
    P->setPen(text);
    P->drawText(Option.rect.adjusted(indent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    P->restore();
  }

private:
  TExFontComboBox* fCombo;
};

// A serif "T" with its top-left corner at (X, Y).
void DrawT(QPainter& P, int X, int Y, const QColor& C) {
  // The letter covers 8 by 9 pixels, with a stem two pixels wide.
  P.setPen(C);
  P.drawLine(X, Y, X + 7, Y);
  P.drawLine(X, Y, X, Y + 3);
  P.drawLine(X + 7, Y, X + 7, Y + 3);
  P.drawPoint(X + 1, Y + 1);
  P.drawPoint(X + 6, Y + 1);
  P.drawLine(X + 3, Y, X + 3, Y + 8);
  P.drawLine(X + 4, Y, X + 4, Y + 8);
  P.drawLine(X + 1, Y + 8, X + 7, Y + 8);
}

}  // namespace

QList<TFontFamily> SystemFontFamilies() {
  QList<TFontFamily> result;
  for (const QString& family : QFontDatabase::families()) {
    int flags = QFontDatabase::isSmoothlyScalable(family) ? 4 : 0;
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    // 0x100 and 0x200 exclude each other: a scalable family without Symbol or Latin gets 4 + 0x200
    // = 0x204, a bitmap one without them gets 0.
    if (systems.contains(QFontDatabase::Symbol)) flags |= 0x100;
    else if ((flags & 4) && !systems.contains(QFontDatabase::Latin)) flags |= 0x200;
    result.append({family, flags});
  }
  return result;
}

const QStringList& WebSafeFontNames() {
  static const QStringList names{"Arial",           "Arial Black",         "Avant Garde",    "Book Antiqua",
                                 "Bookman",         "Comic Sans MS",       "Courier",        "Courier New",
                                 "Garamond",        "Georgia",             "Impact",         "Lucida Console",
                                 "Lucida Sans Unicode", "Palatino",        "Palatino Linotype", "Tahoma",
                                 "Times New Roman", "Trebuchet MS",        "Verdana"};
  return names;
}

TExFontComboBox::TExFontComboBox(QWidget* Parent) : QComboBox(Parent), fSource(SystemFontFamilies) {
  setMaxVisibleItems(16);
  setItemDelegate(new TFontItemDelegate(this));
  Fill(QString());
}

void TExFontComboBox::SetFamilySource(std::function<QList<TFontFamily>()> Source) {
  // An empty Source falls back to the system's families, so Fill can call fSource unchecked.
  fSource = Source ? std::move(Source) : std::function<QList<TFontFamily>()>(SystemFontFamilies);
  Fill(GetFontName());
}

bool TExFontComboBox::Accepted(const TFontFamily& F) const {
  if (fTTonly && !(F.Flags & 4)) return false;
  // A leading "@" marks the vertical variants of fonts on Windows.
  if (F.Name == "Default" || F.Name.startsWith('@') || F.Name.startsWith("WST_")) return false;
  return !fWebSafeOnly || WebSafeFontNames().contains(F.Name, Qt::CaseSensitive);
}

void TExFontComboBox::Fill(const QString& Wanted) {
  // Filling sends no signals, even when the selection changes; callers must read GetFontName
  // afterwards.
  const QSignalBlocker block(this);
  clear();
  QList<TFontFamily> families;
  for (const TFontFamily& f : fSource())
    if (Accepted(f) && std::none_of(families.begin(), families.end(), [&](const TFontFamily& g) { return g.Name == f.Name; }))
      families.append(f);
  std::sort(families.begin(), families.end(), [](const TFontFamily& a, const TFontFamily& b) {
    return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
  });
  for (const TFontFamily& f : families) {
    addItem(f.Name);
    setItemData(count() - 1, f.Flags, kFlagsRole);
  }
  // No wanted name selects the first family; a name that is not listed selects nothing, and
  // GetFontName then gives ''.
  if (Wanted.isEmpty())
    setCurrentIndex(count() > 0 ? 0 : -1);
  else
    setCurrentIndex(findText(Wanted, Qt::MatchExactly));
}

QString TExFontComboBox::GetFontName() const { return currentIndex() >= 0 ? currentText() : QString(); }

void TExFontComboBox::SetFontName(const QString& Value) {
  if (Value == GetFontName()) return;
  // Unlike Fill, this lets the change signals through. An unknown name clears the selection.
  setCurrentIndex(findText(Value, Qt::MatchExactly));
}

int TExFontComboBox::ItemFlags(int Index) const { return itemData(Index, kFlagsRole).toInt(); }

void TExFontComboBox::SetTTonly(bool Value) {
  if (fTTonly == Value) return;
  fTTonly = Value;
  Fill(GetFontName());
}

void TExFontComboBox::SetWebSafeOnly(bool Value) {
  if (fWebSafeOnly == Value) return;
  fWebSafeOnly = Value;
  Fill(GetFontName());
}

void TExFontComboBox::SetUseItemFont(bool Value) {
  if (fUseItemFont == Value) return;
  fUseItemFont = Value;
  Fill(GetFontName());
}

void TExFontComboBox::SetDropDownWidth(int Value) {
  if (fDropDownWidth == Value) return;
  fDropDownWidth = Value;
  if (Value > 0) view()->setMinimumWidth(Value);
}

QPixmap TExFontComboBox::TrueTypeMark(const QColor& Background) {
  QPixmap mark(12, 12);
  // The pixmap is opaque, so the caller passes the row's colour, highlighted or not.
  mark.fill(Background);
  QPainter p(&mark);
  DrawT(p, 0, 0, QColor(192, 192, 192));
  // Drawn over the grey letter; from (4, 3) it reaches exactly the last pixel, (11, 11).
  DrawT(p, 4, 3, QColor(0, 0, 255));
  return mark;
}

void TExFontComboBox::changeEvent(QEvent* Event) {
  QComboBox::changeEvent(Event);
  // Row heights come from the combo box's font through sizeHint, so the list must be laid out
  // again.
  if (Event->type() == QEvent::FontChange) view()->doItemsLayout();
}
