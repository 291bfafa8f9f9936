#include "gui/messages/ColorComboBox.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include "foundation/DebugLogHook.h"
#include "foundation/TextFiles.h"

namespace {
constexpr int kTextColumn = 80;
constexpr int kColorRole = Qt::UserRole + 1;

// Draws an entry: its swatch, outlined, and the colour's name.
class TColorItemDelegate : public QStyledItemDelegate {
public:
  TColorItemDelegate(TColorComboBox* Combo) : QStyledItemDelegate(Combo), fCombo(Combo) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    PaintItem(*Painter, Option.rect, Index.row(), Index.data(kColorRole).value<QColor>(),
              Option.state & QStyle::State_Selected ? Option.palette.highlight() : Option.palette.base(),
              fCombo->isEnabled(), fCombo->ShowText(), fCombo->width());
  }
  static void PaintItem(QPainter& P, const QRect& Rect, int Row, const QColor& Color, const QBrush& Brush,
                        bool Enabled, bool ShowText, int ControlWidth) {
    P.fillRect(Rect, Brush);
    const bool custom = Row == kCustomColorIndex;
    QRect swatch;
    if (ShowText) swatch = QRect(Rect.left() + 4, Rect.top() + 1, qMax(8, ControlWidth - kTextColumn - 4), Rect.height() - 2);
    else if (custom) swatch = QRect(Rect.left() + 1, Rect.top() + 1, Rect.width() / 2 - 1, Rect.height() - 2);
    else swatch = Rect.adjusted(1, 1, -1, -1);
    P.fillRect(swatch, Enabled ? Color : QColor(Qt::gray));
    P.setPen(Enabled ? QColor(Qt::black) : QColor(Qt::gray));
    P.drawRect(swatch.adjusted(0, 0, -1, -1));
    if (!ShowText && !custom) return;
    QString text = custom ? (ShowText ? QStringLiteral("Custom...") : QStringLiteral("...")) : QString();
    if (!custom && Row < ComboColors().size()) text = QLatin1String(ComboColors()[Row].Name);
    const int left = ShowText ? swatch.right() + 6 : Rect.left() + Rect.width() / 2 + 2;
    P.setPen(Enabled ? QColor(Qt::black) : QColor(Qt::gray));
    P.drawText(QRect(left, Rect.top(), Rect.right() - left, Rect.height()), Qt::AlignVCenter | Qt::TextSingleLine, text);
  }

private:
  TColorComboBox* fCombo;
};
}  // namespace

TColorComboBox::TColorComboBox(QWidget* Parent) : QComboBox(Parent) {
  setMinimumWidth(120);
  const QList<TComboColor>& colors = ComboColors();
  for (const TComboColor& c : colors) {
    addItem(ColorIdentifier(c.Color));
    setItemData(count() - 1, c.Color, kColorRole);
  }
  addItem(ColorIdentifier(QColor(Qt::white)));  // the custom entry, white at start
  setItemData(kCustomColorIndex, QColor(Qt::white), kColorRole);
  setItemDelegate(new TColorItemDelegate(this));
  setCurrentIndex(0);
  RunColorDialog = [](QColorDialog& Dialog) { return Dialog.exec(); };
  connect(this, &QComboBox::activated, this, &TColorComboBox::Change);
}

void TColorComboBox::SetShowText(bool Value) {
  fShowText = Value;
  update();
}

void TColorComboBox::ShowState() {
  if (fState.ItemIndex == kCustomColorIndex) {
    setItemText(kCustomColorIndex, fState.CustomText);
    setItemData(kCustomColorIndex, fState.ColorValue, kColorRole);
  }
  setCurrentIndex(fState.ItemIndex);
  update();
}

void TColorComboBox::SetColorValue(const QColor& Color) {
  fState.SetColorValue(Color);
  ShowState();
}

void TColorComboBox::SetHTMLcolor(const QString& Value) {
  fState.SetHTMLcolor(Value);
  ShowState();
}

void TColorComboBox::Change(int Index) {
  if (Index == kCustomColorIndex) {
    QColorDialog dialog(fState.ColorValue, this);
    dialog.setObjectName(QStringLiteral("ColorDlg"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    bool read = false;
    QStringList stored;
    if (!ColorFile.isEmpty()) stored = ReadTextFile(ColorFile, &read).split(u'\n', Qt::SkipEmptyParts);
    const QStringList custom = read ? stored : DefaultCustomColors();
    for (int i = 0; i < custom.size() && i < QColorDialog::customCount(); ++i) {
      const QString hex = custom[i].section(u'=', 1).trimmed();
      if (hex.size() == 6) QColorDialog::setCustomColor(i, HtmlToColor(u'#' + hex));
    }
    ColorDlg = &dialog;
    const bool confirmed = RunColorDialog && RunColorDialog(dialog) == QDialog::Accepted;
    ColorDlg = nullptr;
    if (confirmed) SetColorValue(dialog.currentColor());
    else ShowState();
    if (!ColorFile.isEmpty()) {
      QStringList lines;
      for (int i = 0; i < QColorDialog::customCount(); ++i)
        lines << QStringLiteral("Color%1=%2").arg(QChar(u'A' + i)).arg(ColorToHtml(QColorDialog::customColor(i)).mid(1));
      if (!WriteTextFile(ColorFile, lines.join(u'\n') + u'\n'))
        AddToDebugLog(QStringLiteral("ColorComboBox"), QStringLiteral("Custom colours not saved: ") + ColorFile);
    }
  } else if (Index >= 0 && Index < ComboColors().size()) {
    SetColorValue(ComboColors()[Index].Color);
  }
  emit ColorChanged(fState.ColorValue);
}

void TColorComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  TColorItemDelegate::PaintItem(painter, field, currentIndex(), itemData(currentIndex(), kColorRole).value<QColor>(),
                                palette().base(), isEnabled(), fShowText, width());
}
