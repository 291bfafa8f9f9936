#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
volatile int gWriteEnd = -1;  // read by the handler only

void OnSignal(int Signal) {
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(Signal);
  const int fd = gWriteEnd;
  // A full pipe already holds a request: dropping this one loses nothing.
  if (fd >= 0) (void)!write(fd, &number, 1);
  errno = saved;
}

}  // namespace

TTerminationSignals::TTerminationSignals(QObject* Owner) : QObject(Owner) {
  if (gWriteEnd >= 0 || pipe2(fPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  gWriteEnd = fPipe[1];
  struct sigaction action {};
  action.sa_handler = &OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : kSignals) sigaction(s, &action, nullptr);
  fNotifier = new QSocketNotifier(fPipe[0], QSocketNotifier::Read, this);
  connect(fNotifier, &QSocketNotifier::activated, this, &TTerminationSignals::ReadSignals);
}

TTerminationSignals::~TTerminationSignals() {
  if (!fNotifier) return;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int s : kSignals) sigaction(s, &action, nullptr);
  gWriteEnd = -1;
  delete fNotifier;
  close(fPipe[0]);
  close(fPipe[1]);
}

void TTerminationSignals::ReadSignals() {
  unsigned char numbers[16];
  ssize_t n;
  while ((n = read(fPipe[0], numbers, sizeof numbers)) > 0)
    for (ssize_t i = 0; i < n; ++i) emit Received(numbers[i]);
}
