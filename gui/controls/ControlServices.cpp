/*
 * Supplies the desktop side of services that lower layers reach through hooks: message boxes, the
 * beep and the opening of URLs. InstallControlServices registers them. ShowMessageBox first
 * decides whether a box can be shown at all, then has MakeMessageBox build it and turns the button
 * pressed into an answer.
 */
#include "gui/controls/ControlServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>

#include "foundation/ControlBeep.h"
#include "foundation/DesktopOpener.h"

std::unique_ptr<QMessageBox> MakeMessageBox(TMessageKind Kind, const QString& Text, TMessageButtons Buttons,
                                            QWidget* Parent) {
  // Indexed by the number of Kind, so the order must follow TMessageKind, and a new kind needs an
  // icon here.
  static const QMessageBox::Icon kIcons[] = {QMessageBox::Information, QMessageBox::Warning,
                                             QMessageBox::Critical, QMessageBox::Question};
  // A button set that none of the tests below matches leaves the box with OK alone.
  QMessageBox::StandardButtons standard = QMessageBox::Ok;
  if (Buttons == TMessageButtons::OKCancel) standard = QMessageBox::Ok | QMessageBox::Cancel;
  if (Buttons == TMessageButtons::YesNo) standard = QMessageBox::Yes | QMessageBox::No;
  if (Buttons == TMessageButtons::YesNoCancel) standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  if (Buttons == TMessageButtons::YesNoAll) standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll;
  auto box = std::make_unique<QMessageBox>(kIcons[static_cast<int>(Kind)], QApplication::applicationDisplayName(),
                                           Text, standard, Parent);
  // The texts carry names, addresses and message lines: never markup.
  box->setTextFormat(Qt::PlainText);
  return box;
}

TMessageAnswer ShowMessageBox(TMessageKind Kind, const QString& Text, TMessageButtons Buttons, QWidget* Parent) {
  // A widget cannot exist without a QApplication, and on the offscreen platform nobody could press
  // a button, so exec would wait without end.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
      QGuiApplication::platformName() == QLatin1String("offscreen")) {
    // The text goes in as an argument, so a percent sign in it is not read as a format.
    qWarning("%s", qUtf8Printable(Text));
    return CautiousAnswer(Buttons);
  }
  const std::unique_ptr<QMessageBox> box = MakeMessageBox(Kind, Text, Buttons, Parent);
  switch (box->exec()) {
    case QMessageBox::Cancel: return TMessageAnswer::Cancel;
    case QMessageBox::Yes: return TMessageAnswer::Yes;
    case QMessageBox::YesToAll: return TMessageAnswer::All;
    case QMessageBox::No: return TMessageAnswer::No;
    case QMessageBox::Ok: return TMessageAnswer::OK;
    // Any result not listed gets the same answer as a run without a desktop.
    default: return CautiousAnswer(Buttons);
  }
}

void InstallControlServices() {
  SetUserMessageHook(&ShowMessageBox);
  SetControlBeepHook([] { QApplication::beep(); });
  // The desktop starts its handler from an argument list (xdg-open), never a shell line.
  SetDesktopOpenerHook([](const QUrl& Url) { return QDesktopServices::openUrl(Url); });
}
