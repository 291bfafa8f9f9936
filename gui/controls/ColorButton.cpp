/*
 * Shows a colour as the button's icon and lets the user pick another from a menu that the
 * constructor builds once. Picks from the swatches, None and the dialog go through Choose, which
 * stores the colour, redraws the face and then signals. Code that calls SetColor directly gets the
 * first two steps only, so a form can load a value without hearing its own change come back.
 */
#include "gui/controls/ColorButton.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

namespace {
constexpr int kColumns = 8;
constexpr int kSwatchSize = 16;

QIcon FaceIcon(const QColor& Color) {
  QPixmap face(kSwatchSize, kSwatchSize);
  face.fill(Color.isValid() ? Color : QColor(Qt::white));
  QPainter painter(&face);
  painter.setPen(QColor(Qt::darkGray));
  // The outline reaches one pixel past the given size, so 15 covers pixels 0 to 15 of the 16.
  painter.drawRect(0, 0, kSwatchSize - 1, kSwatchSize - 1);
  if (!Color.isValid()) {
    painter.setPen(QColor(Qt::red));
    painter.drawLine(1, kSwatchSize - 2, kSwatchSize - 2, 1);
  }
  return QIcon(face);
}
}  // namespace

TColorButton::TColorButton(QWidget* Parent) : QToolButton(Parent), fMenu(new QMenu(this)) {
  setPopupMode(QToolButton::InstantPopup);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setMenu(fMenu);
  // An empty OtherColorsDialog counts as a cancel, so this default must be set for the menu entry
  // to do anything.
  OtherColorsDialog = [this](const QColor& Current) {
    QColorDialog dialog(Current.isValid() ? Current : QColor(Qt::white), this);
    dialog.setObjectName(QStringLiteral("dlgColor"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : QColor();
  };

  auto* grid = new QWidget(fMenu);
  grid->setObjectName(QStringLiteral("Swatches"));
  auto* layout = new QGridLayout(grid);
  layout->setSpacing(2);
  layout->setContentsMargins(4, 4, 4, 4);
  const QList<QColor>& swatches = Swatches();
  for (int i = 0; i < swatches.size(); ++i) {
    auto* swatch = new QToolButton(grid);
    swatch->setObjectName(QStringLiteral("Swatch%1").arg(i));
    swatch->setIcon(FaceIcon(swatches[i]));
    swatch->setAutoRaise(true);
    swatch->setToolTip(swatches[i].name(QColor::HexRgb).toUpper());
    connect(swatch, &QToolButton::clicked, this, [this, color = swatches[i]] {
      // A click on a button inside a widget action does not close the menu, so it is closed by
      // hand, and before Choose, so that receivers of the signal run without the popup open.
      fMenu->close();
      Choose(color);
    });
    // Swatch 10 lands in row 1, column 2.
    layout->addWidget(swatch, i / kColumns, i % kColumns);
  }
  auto* gridAction = new QWidgetAction(fMenu);
  gridAction->setDefaultWidget(grid);
  fMenu->addAction(gridAction);
  fMenu->addSeparator();
  QAction* none = fMenu->addAction(QStringLiteral("None"), this, [this] { Choose(QColor()); });
  none->setObjectName(QStringLiteral("actNone"));
  QAction* other = fMenu->addAction(QStringLiteral("Other Colors..."), this, [this] {
    const QColor chosen = OtherColorsDialog ? OtherColorsDialog(fColor) : QColor();
    // An invalid colour here means the dialog was cancelled and the old colour stays, unlike None,
    // which passes an invalid colour on purpose.
    if (chosen.isValid()) Choose(chosen);
  });
  other->setObjectName(QStringLiteral("actOtherColors"));
  UpdateFace();
}

const QList<QColor>& TColorButton::Swatches() {
  // Built on the first call and then shared by all buttons.
  static const QList<QColor> swatches = [] {
    QList<QColor> list;
    for (const char* hex : {"#000000", "#993300", "#333300", "#003300", "#003366", "#000080", "#333399", "#333333",
                            "#800000", "#FF6600", "#808000", "#008000", "#008080", "#0000FF", "#666699", "#808080",
                            "#FF0000", "#FF9900", "#99CC00", "#339966", "#33CCCC", "#3366FF", "#800080", "#999999",
                            "#FF00FF", "#FFCC00", "#FFFF00", "#00FF00", "#00FFFF", "#00CCFF", "#993366", "#C0C0C0",
                            "#FF99CC", "#FFCC99", "#FFFF99", "#CCFFCC", "#CCFFFF", "#99CCFF", "#CC99FF", "#FFFFFF"})
      list << QColor(QLatin1String(hex));
    return list;
  }();
  return swatches;
}

void TColorButton::SetColor(const QColor& Value) {
  // QColor's comparison includes the colour model, so a red given as HSV would differ from the
  // same red in the swatches; storing RGB avoids that.
  fColor = Value.isValid() ? Value.toRgb() : QColor();
  UpdateFace();
}

void TColorButton::Choose(const QColor& Value) {
  SetColor(Value);
  // Sent even when the same colour is picked again.
  emit ColorChanged(fColor);
}

void TColorButton::UpdateFace() {
  setIcon(FaceIcon(fColor));
}
