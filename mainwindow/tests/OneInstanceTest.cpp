#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "mainwindow/OneInstance.h"
#include "mainwindow/Splash.h"
#include "mainwindow/tests/MainWindowFixture.h"

namespace {

struct WireCase {
  const char* name;
  QByteArray data;
  bool ok;
  bool complete;
};

QByteArray Number(quint32 n) { return QByteArray(reinterpret_cast<const char*>(&n), 4); }

TEST(OneInstance, TheWireFormReadsBackAndRefusesWhatIsMalformed) {
  const QStringList params{"/S", "C:/temp/~EIDTEMP_2.eid", "/TRAY", "Zoë"};
  const QByteArray good = EncodeHandOver(params);
  QStringList read;
  bool complete = false;
  ASSERT_TRUE(DecodeHandOver(good, read, complete));
  EXPECT_TRUE(complete);
  EXPECT_EQ(read, params);

  const WireCase cases[] = {
      {"partial", good.left(good.size() - 2), false, false},
      {"magic only", "QVT1", false, false},
      {"wrong magic", "XYZ1" + good.mid(4), false, false},
      {"trailing bytes", good + "x", false, true},
      {"too many", "QVT1" + Number(TOneInstance::kMaxParams + 1), false, true},
      {"too long", "QVT1" + Number(1) + Number(TOneInstance::kMaxParamBytes + 1), false, true},
      {"none", "QVT1" + Number(0), true, true},
  };
  for (const WireCase& c : cases) {
    EXPECT_EQ(DecodeHandOver(c.data, read, complete), c.ok) << c.name;
    if (c.ok || c.complete) {
      EXPECT_EQ(complete, c.complete) << c.name;
    }
  }
  // Arguments beyond the limits are cut, not sent whole.
  QStringList many;
  for (int i = 0; i < 40; ++i) many.append(QString::number(i));
  ASSERT_TRUE(DecodeHandOver(EncodeHandOver(many), read, complete));
  EXPECT_EQ(read.size(), TOneInstance::kMaxParams);
}

TEST(OneInstance, NewAmongTheFirstFourArgumentsRunsAFurtherCopy) {
  EXPECT_TRUE(OneInstanceCheckInstances({"QvtDesk", "/C", "/new"}));
  EXPECT_TRUE(OneInstanceCheckInstances({"QvtDesk", "a", "b", "c", "/NEW"}));
  EXPECT_FALSE(OneInstanceCheckInstances({"QvtDesk", "a", "b", "c", "d", "/NEW"}));
  EXPECT_FALSE(OneInstanceCheckInstances({"QvtDesk"}));
}

TEST(Splash, ShownUnlessTheFirstArgumentIsASwitch) {
  EXPECT_TRUE(SplashWanted({"QvtDesk"}));
  EXPECT_TRUE(SplashWanted({"QvtDesk", ""}));
  QTemporaryFile letter;
  ASSERT_TRUE(letter.open());
  EXPECT_TRUE(SplashWanted({"QvtDesk", letter.fileName()}));
  EXPECT_TRUE(SplashWanted({"QvtDesk", "letter.qvt"}));
  for (const char* s : {"/C", "/M", "/TRAY", "/anything"}) EXPECT_FALSE(SplashWanted({"QvtDesk", s})) << s;
}

TEST(OneInstance, WithoutARunningCopyNothingIsHandedOver) {
  EXPECT_FALSE(TOneInstance::HandOver({"/C"}, 500));
}

TEST(OneInstance, ASocketFileLeftByAnEndedCopyIsTakenOver) {
  const QByteArray path = QFile::encodeName(TOneInstance::ServerPath());
  QFile::remove(QString::fromLocal8Bit(path));
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(size_t(path.size()), sizeof(addr.sun_path));
  memcpy(addr.sun_path, path.constData(), path.size());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  close(fd);  // the file stays, nobody listens

  TOneInstance first;
  EXPECT_TRUE(first.Listen());
  TOneInstance second;
  EXPECT_FALSE(second.Listen());
  EXPECT_TRUE(first.Listening());
}

TEST(OneInstance, APeerOfAnotherUserIsNotTheOwnUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a peer as another user";
  // Under /tmp itself: the test's own temporary folders are closed to others.
  char folder[] = "/tmp/qvt-peer-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  chmod(folder, 0777);
  const std::string path = std::string(folder) + "/s";
  const int server = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  memcpy(addr.sun_path, path.c_str(), path.size());
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  chmod(path.c_str(), 0777);
  ASSERT_EQ(listen(server, 2), 0);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) _exit(3);
    char b;
    (void)read(fd, &b, 1);  // until the test closes its side
    _exit(0);
  }
  pollfd waiting{server, POLLIN, 0};
  if (poll(&waiting, 1, 30000) != 1) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    FAIL() << "the other user's peer did not connect";
  }
  const int other = accept(server, nullptr, nullptr);
  ASSERT_GE(other, 0);
  EXPECT_FALSE(PeerIsOwnUser(other));
  close(other);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  const int own = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(connect(own, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  const int mine = accept(server, nullptr, nullptr);
  EXPECT_TRUE(PeerIsOwnUser(mine));
  close(mine);
  close(own);
  close(server);
  unlink(path.c_str());
  rmdir(folder);
}

// A second start of the program itself hands its switch to this window and ends.
TEST_F(MainWindowTest, ASecondProgramStartHandsItsSwitchToTheRunningWindowAndEnds) {
  auto* instance = new TOneInstance;
  ASSERT_TRUE(instance->Listen());
  Start(instance);
  QProcess second;
  QEventLoop loop;
  QTimer bound;
  bound.setSingleShot(true);
  QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(&second, &QProcess::finished, &loop, &QEventLoop::quit);
  bound.start(60000);
  second.start(QStringLiteral(QVT_DESK_PROGRAM), {"/C", "second"});
  loop.exec();
  ASSERT_EQ(second.state(), QProcess::NotRunning) << "the second start did not end";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  for (int i = 0; i < 100 && processed.isEmpty(); ++i) QCoreApplication::processEvents();
  ASSERT_EQ(processed.size(), 1);
  EXPECT_EQ(processed[0], (QStringList{"/C", "second", ""}));
}

// Three second starts in quick succession, over the real socket: each is
// carried out, in the order they came.
TEST_F(MainWindowTest, QuickSecondStartsOverTheSocketAreAllCarriedOutInOrder) {
  auto* instance = new TOneInstance;
  ASSERT_TRUE(instance->Listen());
  Start(instance);
  std::atomic<int> accepted{0};
  std::atomic<bool> finished{false};
  std::thread starts([&] {
    for (const QStringList& args : {QStringList{"first.csv"}, QStringList{"second.csv"}, QStringList{"/C", "x"}})
      if (TOneInstance::HandOver(args, 10000)) ++accepted;
    finished = true;
  });
  // The window answers the starts while it runs its events; bounded.
  QEventLoop loop;
  QTimer poll, bound;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (finished && processed.size() >= accepted) loop.quit();
  });
  QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
  poll.start(5);
  bound.setSingleShot(true);
  bound.start(60000);
  loop.exec();
  starts.join();
  EXPECT_EQ(accepted, 3);
  EXPECT_EQ(processed, (QList<QStringList>{{"first.csv", "", ""}, {"second.csv", "", ""}, {"/C", "x", ""}}));
}

}  // namespace
