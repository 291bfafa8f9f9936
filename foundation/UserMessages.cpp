#include "foundation/UserMessages.h"

#include <QApplication>
#include <QMessageBox>

namespace {

TUserMessageHook& Hook() {
  static TUserMessageHook hook;
  return hook;
}

TMessageAnswer CautiousAnswer(TMessageButtons buttons) {
  switch (buttons) {
    case TMessageButtons::OKCancel: return TMessageAnswer::Cancel;
    case TMessageButtons::YesNo: return TMessageAnswer::No;
    default: return TMessageAnswer::OK;
  }
}

TMessageAnswer ShowMessageBox(TMessageKind kind, const QString& text, TMessageButtons buttons, QWidget* parent) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
      QGuiApplication::platformName() == QLatin1String("offscreen")) {
    qWarning("%s", qUtf8Printable(text));
    return CautiousAnswer(buttons);
  }
  static const QMessageBox::Icon kIcons[] = {QMessageBox::Information, QMessageBox::Warning,
                                             QMessageBox::Critical, QMessageBox::Question};
  QMessageBox::StandardButtons standard = QMessageBox::Ok;
  if (buttons == TMessageButtons::OKCancel) standard = QMessageBox::Ok | QMessageBox::Cancel;
  if (buttons == TMessageButtons::YesNo) standard = QMessageBox::Yes | QMessageBox::No;
  QMessageBox box(kIcons[static_cast<int>(kind)], QApplication::applicationDisplayName(), text, standard, parent);
  switch (box.exec()) {
    case QMessageBox::Cancel: return TMessageAnswer::Cancel;
    case QMessageBox::Yes: return TMessageAnswer::Yes;
    case QMessageBox::No: return TMessageAnswer::No;
    case QMessageBox::Ok: return TMessageAnswer::OK;
    default: return CautiousAnswer(buttons);
  }
}

}  // namespace

TMessageAnswer ShowUserMessage(TMessageKind kind, const QString& text, TMessageButtons buttons, QWidget* parent) {
  if (Hook()) return Hook()(kind, text, buttons, parent);
  return ShowMessageBox(kind, text, buttons, parent);
}

void SetUserMessageHook(TUserMessageHook hook) { Hook() = std::move(hook); }
