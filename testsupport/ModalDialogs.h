#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

namespace qvt::test {

// Runs Work once on the next modal window of class T once it is shown
// (polled on the turns of the event loop the modal window runs).
template <class T>
void OnModal(const std::function<void(T&)>& Work) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [=] {
    auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!dlg || !dlg->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    Work(*dlg);
  });
  timer->start();
}

}  // namespace qvt::test
