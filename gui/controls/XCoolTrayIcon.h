#pragma once

#include <QDateTime>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class QMenu;
class QSystemTrayIcon;
class QTimer;
class QWidget;

// What the desktop reports of the icon: mouse buttons and moves over it,
// and the balloon's life.
enum TTrayMessage {
  tmMouseMove,
  tmLButtonDown,
  tmLButtonUp,
  tmLButtonDblClk,
  tmRButtonDown,
  tmRButtonUp,
  tmMButtonDown,
  tmMButtonUp,
  tmBalloonShow,
  tmBalloonHide,
  tmBalloonTimeout,
  tmBalloonClick,
};

// One icon in the desktop's notification area: mouse messages become
// events (a single click is reported only once the double-click time has
// passed without a second click when OnDblClick is set), a pop-up menu, two
// icon slots that can alternate, and hiding the main form instead of
// minimising it. Times come from the program's clock.
class TXCoolTrayIcon : public QObject {
  Q_OBJECT
public:
  explicit TXCoolTrayIcon(QObject* Owner = nullptr);
  ~TXCoolTrayIcon() override;

  bool Enabled = true;
  bool LeftPopup = false;
  bool WantEnterExitEvents = false;
  bool MinimizeToTray = false;
  QMenu* PopupMenu = nullptr;  // not owned
  QWidget* MainForm = nullptr;  // hidden and shown by the icon
  // The double-click time in milliseconds (the desktop's by default).
  int DoubleClickTime;

  QString Hint() const { return fHint; }
  void SetHint(const QString& Value);
  bool ShowHint() const { return fShowHint; }
  void SetShowHint(bool Value);
  // The tip shown: the first 127 characters of Hint, '' without ShowHint.
  QString Tip() const;
  // Slot 0 and slot 1, each with a variant for the newer desktop.
  QIcon Icon, IconXP, Icon2, IconXP2;
  // Applies changed icons.
  void IconsChanged() { ModifyIcon(); }
  int IconIndex() const { return fIconIndex; }
  // Clamped to 0..1.
  void SetIconIndex(int Value);
  // The icon the slot shows (slot 1 when it has a picture, the newer
  // variant first).
  QIcon CurrentIcon() const;
  bool IconVisible() const { return fVisible; }
  void SetIconVisible(bool Value);
  bool CycleIcons() const { return fCycle; }
  // Off stops cycling and shows slot 0.
  void SetCycleIcons(bool Value);
  int CycleInterval() const { return fCycleInterval; }
  void SetCycleInterval(int Value);

  bool ShowIcon();
  bool HideIcon();
  bool ModifyIcon();
  void ShowMainForm();
  void HideMainForm();

  std::function<void(QObject*)> OnClick, OnDblClick, OnMouseEnter, OnMouseExit, OnMinimizeToTray;
  std::function<void(QObject*, Qt::MouseButton, QPoint)> OnMouseDown, OnMouseUp;
  std::function<void(QObject*, QPoint)> OnMouseMove;
  std::function<void(QObject*, int NextIndex)> OnCycle;
  std::function<void(QObject*)> OnBalloonHintShow, OnBalloonHintHide, OnBalloonHintTimeout, OnBalloonHintClick;

  // Handles one message from the desktop at the cursor position At.
  void HandleTrayMessage(TTrayMessage Message, QPoint At = QPoint());
  // Runs the click and enter/exit timers that are due by the clock.
  void CheckTimers();
  // One step of icon cycling.
  void CycleTick();
  // The click timer is running.
  bool ClickTimerRunning() const { return fClickDue.has_value(); }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void ShowMenu();
  void MinimizeToTrayNow();

  QSystemTrayIcon* fTray;
  QTimer* fCycleTimer;
  QTimer* fPoll;  // drives CheckTimers while a timer is pending
  QString fHint;
  bool fShowHint = true;
  int fIconIndex = 0;
  bool fVisible = false;
  bool fCycle = false;
  int fCycleInterval = 0;
  std::optional<QDateTime> fClickDue;  // the click timer
  std::optional<QDateTime> fExitDue;   // the next enter/exit check
  QPoint fLastPos;
  bool fOutside = true;
  bool fLeftDown = false;
  bool fClickPending = false;
  bool fDblClicked = false;
};
