#include "gui/controls/XCoolTrayIcon.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include "platform/Clock.h"

namespace {
constexpr int kEnterExitMs = 20;
}

TXCoolTrayIcon::TXCoolTrayIcon(QObject* Owner)
    : QObject(Owner),
      DoubleClickTime(QApplication::doubleClickInterval()),
      fTray(new QSystemTrayIcon(this)),
      fCycleTimer(new QTimer(this)),
      fPoll(new QTimer(this)) {
  connect(fCycleTimer, &QTimer::timeout, this, [this] { CycleTick(); });
  fPoll->setInterval(10);
  connect(fPoll, &QTimer::timeout, this, [this] { CheckTimers(); });
  connect(fTray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    const QPoint at = QCursor::pos();
    switch (reason) {
      case QSystemTrayIcon::Trigger:
        HandleTrayMessage(tmLButtonDown, at);
        HandleTrayMessage(tmLButtonUp, at);
        break;
      case QSystemTrayIcon::DoubleClick:
        HandleTrayMessage(tmLButtonDblClk, at);
        HandleTrayMessage(tmLButtonUp, at);
        break;
      case QSystemTrayIcon::Context:
        HandleTrayMessage(tmRButtonDown, at);
        HandleTrayMessage(tmRButtonUp, at);
        break;
      case QSystemTrayIcon::MiddleClick:
        HandleTrayMessage(tmMButtonDown, at);
        HandleTrayMessage(tmMButtonUp, at);
        break;
      case QSystemTrayIcon::Unknown:
        break;
    }
  });
  connect(fTray, &QSystemTrayIcon::messageClicked, this, [this] { HandleTrayMessage(tmBalloonClick); });
  if (auto* owner = qobject_cast<QWidget*>(Owner)) {
    MainForm = owner;
    owner->installEventFilter(this);
  }
}

TXCoolTrayIcon::~TXCoolTrayIcon() { fTray->hide(); }

void TXCoolTrayIcon::SetHint(const QString& Value) {
  fHint = Value;
  ModifyIcon();
}

void TXCoolTrayIcon::SetShowHint(bool Value) {
  fShowHint = Value;
  ModifyIcon();
}

QString TXCoolTrayIcon::Tip() const { return fShowHint && !fHint.isEmpty() ? fHint.left(127) : QString(); }

void TXCoolTrayIcon::SetIconIndex(int Value) {
  fIconIndex = std::clamp(Value, 0, 1);
  ModifyIcon();
}

QIcon TXCoolTrayIcon::CurrentIcon() const {
  if (fIconIndex == 1 && !IconXP2.isNull()) return IconXP2;
  if (fIconIndex == 1 && !Icon2.isNull()) return Icon2;
  if (!IconXP.isNull()) return IconXP;
  return Icon;
}

void TXCoolTrayIcon::SetIconVisible(bool Value) {
  if (Value)
    ShowIcon();
  else
    HideIcon();
}

bool TXCoolTrayIcon::ShowIcon() {
  fVisible = true;
  ModifyIcon();
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
  fTray->show();
  return true;
}

bool TXCoolTrayIcon::HideIcon() {
  fVisible = false;
  fTray->hide();
  return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TXCoolTrayIcon::ModifyIcon() {
  fTray->setIcon(CurrentIcon());
  fTray->setToolTip(Tip());
  return fVisible && QSystemTrayIcon::isSystemTrayAvailable();
}

void TXCoolTrayIcon::SetCycleIcons(bool Value) {
  fCycle = Value;
  if (Value) {
    fCycleTimer->start(std::max(1, fCycleInterval));
  } else {
    fCycleTimer->stop();
    SetIconIndex(0);
  }
}

void TXCoolTrayIcon::SetCycleInterval(int Value) {
  fCycleInterval = Value;
  SetCycleIcons(fCycle);
}

void TXCoolTrayIcon::CycleTick() {
  fIconIndex = fIconIndex == 0 ? 1 : 0;
  if (OnCycle) OnCycle(this, fIconIndex);
  ModifyIcon();
}

void TXCoolTrayIcon::ShowMainForm() {
  if (!MainForm) return;
  if (MainForm->isMinimized()) MainForm->showNormal();
  MainForm->show();
  MainForm->raise();
  MainForm->activateWindow();
}

void TXCoolTrayIcon::HideMainForm() {
  if (MainForm) MainForm->hide();
}

void TXCoolTrayIcon::MinimizeToTrayNow() {
  HideMainForm();
  ShowIcon();
}

void TXCoolTrayIcon::ShowMenu() {
  if (!PopupMenu) return;
  if (MainForm) MainForm->activateWindow();
  PopupMenu->popup(QCursor::pos());
}

void TXCoolTrayIcon::HandleTrayMessage(TTrayMessage Message, QPoint At) {
  const bool mouse = Message <= tmMButtonUp;
  if (mouse && !Enabled) return;
  switch (Message) {
    case tmMouseMove:
      if (WantEnterExitEvents && fOutside) {
        if (OnMouseEnter) OnMouseEnter(this);
        fOutside = false;
        fExitDue = GetClock().Now().addMSecs(kEnterExitMs);
        fPoll->start();
      }
      if (OnMouseMove) OnMouseMove(this, At);
      fLastPos = At;
      break;
    case tmLButtonDown:
      if (OnDblClick) {
        fClickDue = GetClock().Now().addMSecs(DoubleClickTime);
        fPoll->start();
      }
      if (OnMouseDown) OnMouseDown(this, Qt::LeftButton, At);
      fLeftDown = true;
      if (LeftPopup) ShowMenu();
      break;
    case tmLButtonUp:
      if (fLeftDown) {
        fClickPending = true;
        if (!fClickDue) {
          fClickPending = false;
          fLeftDown = false;
          if (OnClick) OnClick(this);
        }
      }
      fLeftDown = false;
      if (OnMouseUp) OnMouseUp(this, Qt::LeftButton, At);
      break;
    case tmLButtonDblClk:
      fClickPending = false;
      fDblClicked = true;
      if (OnDblClick) OnDblClick(this);
      if (PopupMenu && !LeftPopup && PopupMenu->defaultAction()) PopupMenu->defaultAction()->trigger();
      break;
    case tmRButtonDown:
      if (OnMouseDown) OnMouseDown(this, Qt::RightButton, At);
      ShowMenu();
      break;
    case tmRButtonUp:
      if (OnMouseUp) OnMouseUp(this, Qt::RightButton, At);
      break;
    case tmMButtonDown:
      if (OnMouseDown) OnMouseDown(this, Qt::MiddleButton, At);
      break;
    case tmMButtonUp:
      if (OnMouseUp) OnMouseUp(this, Qt::MiddleButton, At);
      break;
    case tmBalloonShow:
      if (OnBalloonHintShow) OnBalloonHintShow(this);
      break;
    case tmBalloonHide:
      if (OnBalloonHintHide) OnBalloonHintHide(this);
      break;
    case tmBalloonTimeout:
      if (OnBalloonHintTimeout) OnBalloonHintTimeout(this);
      break;
    case tmBalloonClick:
      if (OnBalloonHintClick) OnBalloonHintClick(this);
      break;
  }
}

void TXCoolTrayIcon::CheckTimers() {
  const QDateTime now = GetClock().Now();
  if (fClickDue && now >= *fClickDue) {
    fClickDue.reset();
    if (!fDblClicked && fClickPending) {
      fClickPending = false;
      if (OnClick) OnClick(this);
    }
    fDblClicked = false;
  }
  if (fExitDue && now >= *fExitDue) {
    fExitDue = now.addMSecs(kEnterExitMs);
    if (!fOutside && QCursor::pos() != fLastPos) {
      fOutside = true;
      fExitDue.reset();
      if (OnMouseExit) OnMouseExit(this);
    }
  }
  if (!fClickDue && !fExitDue) fPoll->stop();
}

bool TXCoolTrayIcon::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == MainForm && Event->type() == QEvent::WindowStateChange && MinimizeToTray &&
      MainForm->isMinimized()) {
    if (OnMinimizeToTray) OnMinimizeToTray(this);
    QTimer::singleShot(0, this, [this] { MinimizeToTrayNow(); });
  }
  return QObject::eventFilter(Watched, Event);
}
