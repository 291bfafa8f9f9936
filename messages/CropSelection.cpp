#include "messages/CropSelection.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include "messages/BoundedImage.h"

TCropSelection TCropSelection::Initial(const QSize& Size) {
  TCropSelection s;
  s.Exists = true;
  const int w = Size.width(), h = Size.height();
  s.First = QPoint(w / 5, h / 5);
  s.Second = QPoint(w - w / 5, h - h / 5);
  return s;
}

QString TCropSelection::Caption() const {
  if (!Exists) return QStringLiteral("Crop Image");
  return QStringLiteral("Crop Image (%1, %2, %3, %4)").arg(First.x()).arg(First.y()).arg(Second.x()).arg(Second.y());
}

bool TCropSelection::KeyUp(int Key, Qt::KeyboardModifiers Modifiers) {
  if (!Exists) return false;
  const Qt::KeyboardModifiers held = Modifiers & ~Qt::KeypadModifier;
  if (held == Qt::NoModifier) {
    QPoint step;
    switch (Key) {
      case Qt::Key_Left: step = QPoint(-1, 0); break;
      case Qt::Key_Up: step = QPoint(0, -1); break;
      case Qt::Key_Right: step = QPoint(1, 0); break;
      case Qt::Key_Down: step = QPoint(0, 1); break;
      default: return false;
    }
    First += step;
    Second += step;
    return true;
  }
  if (held != Qt::ShiftModifier) return false;
  switch (Key) {
    case Qt::Key_Left: First.rx() -= 1; return true;
    case Qt::Key_Up: First.ry() -= 1; return true;
    case Qt::Key_Right: Second.rx() += 1; return true;
    case Qt::Key_Down: Second.ry() += 1; return true;
    default: return false;
  }
}

QRect TCropSelection::Normalized() const {
  const int left = qMin(First.x(), Second.x()), right = qMax(First.x(), Second.x());
  const int top = qMin(First.y(), Second.y()), bottom = qMax(First.y(), Second.y());
  return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

bool TCropSelection::IsValid() const {
  const QRect r = Normalized();
  return Exists && r.width() > 0 && r.height() > 0;
}

bool CropImageToFile(const QString& Source, const QString& Dest, const QRect& Rect, int JpegQuality, QString* Error) {
  auto fail = [Error](const QString& Reason) {
    if (Error) *Error = Reason;
    return false;
  };
  const TBoundedImage picture = ReadBoundedImage(Source);
  if (picture.Image.isNull()) return fail(picture.Error);
  const QRect cut = Rect.intersected(picture.Image.rect());
  if (cut.isEmpty()) return fail(QStringLiteral("The selection lies outside the picture"));
  const QImage part = picture.Image.copy(cut);
  QSaveFile out(Dest);
  if (!out.open(QIODevice::WriteOnly)) return fail(out.errorString());
  QImageWriter writer(&out, QFileInfo(Dest).suffix().toLatin1().toLower());
  const QString suffix = QFileInfo(Dest).suffix().toLower();
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) writer.setQuality(JpegQuality);
  if (!writer.write(part)) {
    out.cancelWriting();
    return fail(writer.errorString());
  }
  if (!out.commit()) return fail(out.errorString());
  return true;
}
