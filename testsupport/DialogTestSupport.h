#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

#include "foundation/UserMessages.h"

namespace qvt::test {

// Runs Action on the next modal dialog of class T once it is shown (within
// about ten seconds; the test fails otherwise).
template <class T>
void WhenShown(std::function<void(T&)> Action) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, Action] {
    if (auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget()); dlg && dlg->isVisible()) {
      timer->stop();
      timer->deleteLater();
      Action(*dlg);
      return;
    }
    if (++*tries > 1000) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no dialog of class " << T::staticMetaObject.className() << " was shown";
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
    }
  });
  timer->start();
}

// Answers the program's message boxes from a list (then the cautious
// answer), and records their texts.
class MessageAnswers {
public:
  MessageAnswers() {
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons buttons, QWidget*) {
      texts << text;
      if (!answers.empty()) {
        const TMessageAnswer a = answers.front();
        answers.pop_front();
        return a;
      }
      return buttons == TMessageButtons::OK ? TMessageAnswer::OK
             : buttons == TMessageButtons::YesNo ? TMessageAnswer::No
                                                  : TMessageAnswer::Cancel;
    });
  }
  ~MessageAnswers() { SetUserMessageHook({}); }
  MessageAnswers(const MessageAnswers&) = delete;
  MessageAnswers& operator=(const MessageAnswers&) = delete;

  std::deque<TMessageAnswer> answers;
  QStringList texts;
};

// Saves a picture of the widget in the build folder.
inline void SaveScreenshot(QWidget& Widget, const QString& Name) {
  const QImage shot = Widget.grab().toImage();
  const QString file = QStringLiteral(QVT_BUILD_DIR "/") + Name;
  EXPECT_TRUE(shot.save(file, "PNG")) << file.toStdString();
}

}  // namespace qvt::test
