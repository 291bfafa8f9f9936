#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "foundation/UserMessages.h"
#include "foundation/tests/TempFolderTest.h"

// Runs Act on the next modal dialog of type D once it is shown (polled on
// each turn of the event loop).
template <class D>
void OnNextDialog(std::function<void(D&)> Act) {
  auto* timer = new QTimer;
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [timer, Act] {
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    Act(*dialog);
  });
  timer->start();
}

// A temporary folder with "Settings.ini" in it; the message boxes are
// answered OK and their texts kept.
class MessageDialogTest : public TempFolderTest {
protected:
  void SetUp() override {
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      messages << Text;
      return TMessageAnswer::OK;
    });
  }
  void TearDown() override { SetUserMessageHook({}); }
  QString IniFile() const { return Path("Settings.ini"); }
  // Saves a picture of Widget as Name in the build folder's screenshot folder.
  static void SaveScreenshot(QWidget& Widget, const QString& Name) {
    const QString folder = QStringLiteral(QVT_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(Widget.grab().toImage().save(folder + "/" + Name, "PNG")) << Name.toStdString();
  }
  // A small real picture in the folder; its path.
  QString Picture(const QString& Name) const {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    EXPECT_TRUE(picture.save(Path(Name)));
    return Path(Name);
  }
  QStringList messages;
};
