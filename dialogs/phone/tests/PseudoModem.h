#pragma once

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>

// A pseudo-terminal in raw mode standing in for a modem: what is written to
// its device arrives unchanged at its master side.
class TPseudoModem {
public:
  TPseudoModem() {
    fMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fMaster < 0 || ::grantpt(fMaster) != 0 || ::unlockpt(fMaster) != 0) return;
    fDevice = QString::fromLocal8Bit(::ptsname(fMaster));
    // Keeps the line open between dials and turns output processing off.
    fSlave = ::open(fDevice.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    termios t{};
    if (fSlave < 0 || ::tcgetattr(fSlave, &t) != 0) return;
    ::cfmakeraw(&t);
    if (::tcsetattr(fSlave, TCSANOW, &t) != 0) fDevice.clear();
  }
  ~TPseudoModem() {
    if (fSlave >= 0) ::close(fSlave);
    if (fMaster >= 0) ::close(fMaster);
  }
  TPseudoModem(const TPseudoModem&) = delete;
  TPseudoModem& operator=(const TPseudoModem&) = delete;
  const QString& Device() const { return fDevice; }
  int Slave() const { return fSlave; }
  // What has arrived, read until nothing more comes within a short bound.
  QByteArray Received() const {
    QByteArray got;
    pollfd p{fMaster, POLLIN, 0};
    while (::poll(&p, 1, 200) > 0 && (p.revents & POLLIN)) {
      char buf[256];
      const ssize_t n = ::read(fMaster, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, n);
    }
    return got;
  }

private:
  int fMaster = -1;
  int fSlave = -1;
  QString fDevice;
};
