/*
 * Turns a telephone number and a port setting into either a dial command written to a serial
 * device or a "tel:" address for the desktop. DialPhoneNumber is the entry point: it checks the
 * characters, picks the route and turns an EError from either route into a message and a false
 * result. The character check comes first because the functions that build and write the command
 * do not repeat it.
 */
#include "dialogs/phone/PhoneDialing.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "foundation/DesktopOpener.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/UserMessages.h"

namespace {

// Both bounds feed the route choice, the list of default devices and the index in ComPortDevice,
// which keeps the three in step.
constexpr int kFirstComPort = 1;
constexpr int kLastComPort = 4;

// Closes the descriptor on every path; a failed close is reported by Close.
class TPortHandle {
public:
  explicit TPortHandle(int Fd) : fFd(Fd) {}
  ~TPortHandle() {
    if (fFd >= 0) ::close(fFd);
  }
  // A copy would close the same descriptor a second time, by which time the number may belong to
  // another open file.
  TPortHandle(const TPortHandle&) = delete;
  TPortHandle& operator=(const TPortHandle&) = delete;
  int Fd() const { return fFd; }
  bool Close() {
    const int fd = fFd;
    // Cleared before closing so that the destructor does not close it again, even when this close
    // reports an error.
    fFd = -1;
    return ::close(fd) == 0;
  }

private:
  int fFd;
};

// A single write may take only part of the data, so the loop goes on from done until all bytes are
// out.
bool WriteAll(int Fd, const QByteArray& Data) {
  qsizetype done = 0;
  while (done < Data.size()) {
    const ssize_t n = ::write(Fd, Data.constData() + done, static_cast<size_t>(Data.size() - done));
    // A signal arrived before anything was written; done is unchanged and the same bytes are tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

}  // namespace

TDialRoute DialRouteFor(int Port) {
  return Port >= kFirstComPort && Port <= kLastComPort ? TDialRoute::ComPort : TDialRoute::Desktop;
}

QStringList DefaultComPortDevices() {
  QStringList devices;
  for (int i = kFirstComPort; i <= kLastComPort; ++i) devices << QStringLiteral("/dev/ttyS%1").arg(i - 1);
  return devices;
}

QString ComPortDevice(int Port, const QStringList& Devices) {
  // Must come before the index is used: only ports 1 to 4 give an index of 0 to 3 that the default
  // list can answer.
  if (DialRouteFor(Port) != TDialRoute::ComPort) return QString();
  const qsizetype index = Port - kFirstComPort;
  const QString chosen = index < Devices.size() ? Devices.at(index).trimmed() : QString();
  return chosen.isEmpty() ? DefaultComPortDevices().at(index) : chosen;
}

bool IsDialableNumber(const QString& Number) {
  static const QString kAllowed = QStringLiteral(" +*#,.-()WPTX");
  for (const QChar c : Number) {
    // Compares with the ASCII digits instead of asking Qt for digits, which would also accept
    // those of other scripts.
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) continue;
    if (!kAllowed.contains(c.toUpper())) return false;
  }
  return true;
}

QByteArray ComDialString(const QString& Number) {
  QString number = Number.toUpper();
  const qsizetype x = number.indexOf(QLatin1Char('X'));
  // "555-1234 x12" becomes "555-1234 " here; the blank before the extension stays in the command.
  if (x >= 0) number.truncate(x);
  return QByteArrayLiteral("ATDT ") + number.toLatin1() + QByteArrayLiteral("\r\n");
}

QUrl TelUrl(const QString& Number) {
  // The text is already percent-encoded, so it is parsed as such; otherwise the percent signs
  // could be encoded again.
  return QUrl::fromEncoded(QByteArrayLiteral("tel:") + Number.toUtf8().toPercentEncoding("!*'()+"),
                           QUrl::StrictMode);
}

void DialViaComPort(const QString& PortName, const QString& Number) {
  const QByteArray dial = ComDialString(Number);
  // No O_CREAT: only an existing device is opened; flock makes the open
  // exclusive among cooperating programs. O_NONBLOCK keeps the open from
  // waiting for a modem's carrier; the write itself blocks again.
  TPortHandle port(::open(PortName.toLocal8Bit().constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  const int flags = port.Fd() < 0 ? -1 : ::fcntl(port.Fd(), F_GETFL);
  // A failed open gives flags of -1 and skips both calls. If a later step fails, the throw still
  // closes the descriptor through port.
  if (flags < 0 || ::fcntl(port.Fd(), F_SETFL, flags & ~O_NONBLOCK) != 0 ||
      ::flock(port.Fd(), LOCK_EX | LOCK_NB) != 0)
    throw EError(QStringLiteral("Unable to open communications port \"%1\".").arg(PortName));
  const bool written = WriteAll(port.Fd(), dial);
  // Close stands first so that it runs even after a failed write; its own failure counts as a
  // dialing error too.
  if (!port.Close() || !written)
    throw EError(QStringLiteral("Error dialing communicating with port \"%1\".").arg(PortName));
}

void DialViaTapi(const QString& Number) {
  if (!OpenWithDesktop(TelUrl(Number))) throw EError(QStringLiteral("Unable to dial the number."));
}

bool DialPhoneNumber(const QString& Number, int Port, const QStringList& Devices) {
  // A blank number passes this check on purpose of the condition and is reported inside the try
  // block, with the error text instead of this warning.
  if (!Number.trimmed().isEmpty() && !IsDialableNumber(Number)) {
    ShowUserMessage(TMessageKind::Warning, QStringLiteral("You have not specified a valid telephone number."));
    return false;
  }
  const THourglass hourglass = ShowHourglass();
  try {
    if (Number.trimmed().isEmpty()) throw EError(QStringLiteral("No number specified"));
    if (DialRouteFor(Port) == TDialRoute::ComPort) DialViaComPort(ComPortDevice(Port, Devices), Number);
    else DialViaTapi(Number);
    return true;
  } catch (const EError& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered dialing your phone: ") + e.MessageText());
    return false;
  }
}

QStringList PhoneCallNumbers(const QString& Phone, const QString& Mobile) {
  QStringList numbers;
  // The phone number comes before the mobile one, and a number entered in both fields is listed
  // twice.
  for (const QString& n : {Phone.trimmed(), Mobile.trimmed()})
    if (!n.isEmpty()) numbers << n;
  return numbers;
}
