#include "gui/controls/XSpinEdit.h"

#include <QKeyEvent>
#include <QLocale>
#include <QToolButton>

#include <algorithm>

#include "foundation/ControlBeep.h"

namespace {
constexpr int kArrowWidth = 16;
}

TXSpinEdit::TXSpinEdit(QWidget* Parent) : QLineEdit(Parent), fUp(new QToolButton(this)), fDown(new QToolButton(this)) {
  setText("0");
  for (QToolButton* b : {fUp, fDown}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    b->setCursor(Qt::ArrowCursor);
  }
  fUp->setObjectName("btnUp");
  fDown->setObjectName("btnDown");
  fUp->setArrowType(Qt::UpArrow);
  fDown->setArrowType(Qt::DownArrow);
  connect(fUp, &QToolButton::clicked, this, [this] { ArrowStep(true); });
  connect(fDown, &QToolButton::clicked, this, [this] { ArrowStep(false); });
  setTextMargins(0, 0, kArrowWidth + 2, 0);
}

int TXSpinEdit::Clamped(int V) const {
  if (MinValue == MaxValue) return V;
  return std::clamp(V, std::min(MinValue, MaxValue), std::max(MinValue, MaxValue));
}

int TXSpinEdit::Value() const {
  if (!fZeroText.isEmpty() && text().compare(fZeroText, Qt::CaseInsensitive) == 0) return 0;
  bool ok = false;
  const int v = text().trimmed().toInt(&ok);
  return ok ? v : MinValue;
}

void TXSpinEdit::SetValue(int V) {
  const int v = Clamped(V);
  setText(!fZeroText.isEmpty() && v == 0 ? fZeroText : QString::number(v));
}

void TXSpinEdit::SetZeroText(const QString& Value) {
  const bool wasZero = this->Value() == 0;
  fZeroText = Value;
  if (wasZero) SetValue(0);
}

bool TXSpinEdit::IsValidChar(QChar Key) const {
  const ushort code = Key.unicode();
  if (!EditorEnabled && (code == 8 || code >= 32)) return false;
  if (Key == '+' || Key == '-' || Key.isDigit() || Key == QLocale().decimalPoint().front()) return true;
  if (code < 32) return code != 13;
  return !fZeroText.isEmpty() && Key == fZeroText.front();
}

void TXSpinEdit::UpClick() {
  if (isReadOnly()) {
    ControlBeep();
    return;
  }
  int v = Value() + Increment;
  if (!fZeroText.isEmpty() && text() == fZeroText && OnGetDefaultValue) OnGetDefaultValue(this, v);
  SetValue(v);
}

void TXSpinEdit::DownClick() {
  if (isReadOnly()) {
    ControlBeep();
    return;
  }
  int v = Value() - Increment;
  if (!fZeroText.isEmpty() && text() == fZeroText && OnGetDefaultValue) OnGetDefaultValue(this, v);
  SetValue(v);
}

void TXSpinEdit::ArrowStep(bool Up) {
  if (!hasFocus() && isEnabled() && focusPolicy() != Qt::NoFocus) setFocus();
  if (Up)
    UpClick();
  else
    DownClick();
}

void TXSpinEdit::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Up) {
    UpClick();
    return;
  }
  if (Event->key() == Qt::Key_Down) {
    DownClick();
    return;
  }
  if (Event->matches(QKeySequence::Cut) || Event->matches(QKeySequence::Paste)) {
    if (EditorEnabled && !isReadOnly()) QLineEdit::keyPressEvent(Event);
    return;
  }
  const QString typed = Event->text();
  if (typed.size() == 1 && !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    const QChar key = typed.front();
    const bool numberChar = key == '+' || key == '-' || key.isDigit() || key == QLocale().decimalPoint().front();
    if (!fZeroText.isEmpty() && !numberChar && key.toUpper() == fZeroText.front().toUpper()) {
      SetValue(0);
      return;
    }
    if (!IsValidChar(key)) {
      ControlBeep();
      return;
    }
  }
  QLineEdit::keyPressEvent(Event);
}

void TXSpinEdit::focusInEvent(QFocusEvent* Event) {
  QLineEdit::focusInEvent(Event);
  if (AutoSelect && Event->reason() != Qt::MouseFocusReason) selectAll();
}

void TXSpinEdit::focusOutEvent(QFocusEvent* Event) {
  const int v = Value();
  if (Clamped(v) != v) SetValue(v);
  QLineEdit::focusOutEvent(Event);
}

void TXSpinEdit::resizeEvent(QResizeEvent* Event) {
  QLineEdit::resizeEvent(Event);
  const int h = height();
  fUp->setGeometry(width() - kArrowWidth - 1, 1, kArrowWidth, (h - 2) / 2);
  fDown->setGeometry(width() - kArrowWidth - 1, 1 + (h - 2) / 2, kArrowWidth, h - 2 - (h - 2) / 2);
}

void TXSpinEdit::changeEvent(QEvent* Event) {
  QLineEdit::changeEvent(Event);
  if (Event->type() == QEvent::EnabledChange) {
    fUp->setEnabled(isEnabled());
    fDown->setEnabled(isEnabled());
  }
}
