#include "mainwindow/Splash.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QSplashScreen>

namespace {
QSplashScreen* gSplash = nullptr;

QPixmap SplashPicture() {
  QPixmap picture(420, 180);
  picture.fill(QColor(0x1f, 0x4e, 0x79));
  QPainter p(&picture);
  p.setPen(Qt::white);
  QFont title = QApplication::font();
  title.setPointSize(26);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRect(0, 30, 420, 70), Qt::AlignCenter, QStringLiteral("Quorvant"));
  QFont sub = QApplication::font();
  sub.setPointSize(11);
  p.setFont(sub);
  p.drawText(QRect(0, 100, 420, 40), Qt::AlignCenter, QStringLiteral("Mailing List Management Software"));
  return picture;
}
}  // namespace

// Paths here begin with "/" as switches do: an existing file is a path.
bool SplashWanted(const QStringList& Args) {
  return Args.size() < 2 || !Args[1].startsWith(u'/') || QFileInfo::exists(Args[1]);
}

void ShowSplash() {
  if (gSplash) return;
  gSplash = new QSplashScreen(SplashPicture());
  gSplash->setObjectName(QStringLiteral("frmSplash"));
  gSplash->show();
}

void HideSplashWindow() {
  if (!gSplash) return;
  gSplash->hide();
  delete gSplash;
  gSplash = nullptr;
}

bool IsSplashShowing() { return gSplash != nullptr; }
