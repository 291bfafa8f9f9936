#include "gui/memberdb/dlgUpgradeBanner.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"

namespace {

const QString kBannerText = QStringLiteral("Upgrading your Database...");
constexpr int kMostDots = 8, kFewestDots = 3;
constexpr int kTickMs = 333;

QPointer<TdlgUpgradeBanner>& Banner() {
  static QPointer<TdlgUpgradeBanner> banner;
  return banner;
}

int TrailingDots(const QString& Text) {
  int dots = 0;
  for (qsizetype i = Text.size() - 1; i >= 0 && Text[i] == u'.'; --i) ++dots;
  return dots;
}

}  // namespace

QString NextUpgradeBannerText(const QString& Text, bool& Growing) {
  const int dots = TrailingDots(Text);
  if (Growing && dots >= kMostDots) Growing = false;
  else if (!Growing && dots <= kFewestDots) Growing = true;
  return Growing ? Text + u'.' : Text.left(Text.size() - 1);
}

TdlgUpgradeBanner::TdlgUpgradeBanner(QWidget* Parent) : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("dlgUpgradeBanner"));
  setWindowTitle(QStringLiteral("Quorvant"));
  lblMessage = new QLabel(kBannerText, this);
  lblMessage->setObjectName(QStringLiteral("lblMessage"));
  lblMessage->setMinimumWidth(lblMessage->fontMetrics().horizontalAdvance(kBannerText + "......") + 8);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 16, 24, 16);
  layout->addWidget(lblMessage);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kTickMs);
  connect(Timer1, &QTimer::timeout, this, &TdlgUpgradeBanner::Timer1Timer);
  Timer1->start();
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TdlgUpgradeBanner::Timer1Timer() { lblMessage->setText(NextUpgradeBannerText(lblMessage->text(), fGrowing)); }

void ShowUpgradeBannerWindow(const std::function<bool()>& MainWindowVisible) {
  try {
    if (Banner() || (MainWindowVisible && MainWindowVisible())) return;
    Banner() = new TdlgUpgradeBanner();
    Banner()->setAttribute(Qt::WA_DeleteOnClose);
    Banner()->show();
    QApplication::processEvents();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("ShowUpgradeBanner"), "Error: " + ExceptionMessage(e));
  }
}

void HideUpgradeBannerWindow() {
  try {
    if (!Banner()) return;
    TdlgUpgradeBanner* banner = Banner();
    Banner() = nullptr;
    banner->hide();
    delete banner;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("HideUpgradeBanner"), "Error: " + ExceptionMessage(e));
  }
}

TdlgUpgradeBanner* UpgradeBannerWindow() { return Banner(); }
