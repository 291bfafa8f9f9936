// The folder processing's collecting of sender and recipient addresses over
// 10,000 messages of one folder of the folder store (a Maildir folder of
// ".eml" files), beside a Python script reading the same folder with
// mailbox.Maildir and email.utils.getaddresses. Prints both rates (messages
// a second), their ratio and whether both give the same addresses (compared
// without regard to case).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>

#include "bench/support/BenchProgram.h"
#include "outlook/FolderMailStore.h"
#include "outlook/OutlookRoutines.h"
#include "outlook/OutlookServices.h"
#include "outlook/processing/FolderProcessing.h"

namespace {

constexpr int kMessages = 10000;
constexpr int kMembers = 5000;   // the pool of To recipients
constexpr int kCopies = 3000;    // the pool of Cc recipients ("Last, First" names)
constexpr int kDistinct = kMessages + 1 + kMembers + kCopies;
const QString kStore = QStringLiteral("Personal Folders");
const QString kFolder = QStringLiteral("Bench");

QByteArray Message(int N) {
  static const QByteArray paragraph =
      "The committee met on Tuesday and agreed on the schedule for the spring newsletter. "
      "Please send your articles before the end of the month; late pieces go into the next issue.\r\n";
  QByteArray body;
  for (int i = 0; i < 12; ++i) body += paragraph;
  const QByteArray sender = N % 2 ? QStringLiteral("Person %1 <person.%1@host%2.example.org>").arg(N).arg(N % 97).toUtf8()
                                  : QStringLiteral("\"Sender%1, Pat\" <person.%1@host%2.example.org>").arg(N).arg(N % 97).toUtf8();
  return "Return-Path: <bounce@example.org>\r\nFrom: " + sender +
         "\r\nTo: List <list@example.org>, " +
         QStringLiteral("Member %1 <member.%1@pool.example.net>").arg(N % kMembers).toUtf8() + "\r\nCc: " +
         QStringLiteral("\"Smith%1, Ann\" <ann.%1@copies.example.net>").arg(N % kCopies).toUtf8() +
         "\r\nSubject: Newsletter article " + QByteArray::number(N) +
         "\r\nDate: Tue, 01 Dec 2026 10:00:00 +0000\r\nMessage-ID: <" + QByteArray::number(N) +
         "@bench.example.org>\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n" + body;
}

// The store with the folder's messages written into "new" the way a mail
// program delivers them. The folder's path on disk, or empty on failure.
QString FillStore(const QString& Root) {
  const auto client = std::make_shared<TFolderMailClient>(Root);
  client->CreateStore(kStore, true);
  client->GetNameSpace(QStringLiteral("MAPI"))->Folders().at(0)->AddFolder(kFolder);
  const QString folder = Root + u'/' + kStore + u'/' + kFolder;
  for (int n = 0; n < kMessages; ++n) {
    QFile f(QStringLiteral("%1/new/1700000000.M%2P1.bench.eml").arg(folder).arg(n));
    const QByteArray raw = Message(n);
    if (!f.open(QIODevice::WriteOnly) || f.write(raw) != raw.size() || !f.flush()) return QString();
  }
  return folder;
}

// The bare address of "Name <address>" or "address", in lower case.
QStringList Folded(const QStringList& List) {
  QStringList r;
  r.reserve(List.size());
  for (const QString& s : List) {
    const qsizetype open = s.lastIndexOf(u'<');
    r << (open >= 0 && s.endsWith(u'>') ? s.mid(open + 1, s.size() - open - 2) : s).trimmed().toLower();
  }
  std::sort(r.begin(), r.end());
  return r;
}

struct TResult {
  double Seconds = 0;
  QStringList Addresses;
  bool Ok = false;
};

TResult Ours() {
  TFolderProcessingRequest r;
  QStringList found;
  r.Addresses = &found;
  r.Folder.Init(kStore + QStringLiteral("//") + kFolder);
  r.Action = kCollectAddressesOnly;
  r.Sources = {true, true, false, false};
  QElapsedTimer clock;
  clock.start();
  const bool ok = ProcessMessageFolder(r);
  return {clock.nsecsElapsed() / 1e9, found, ok};
}

// The script's own time of its collecting (without the interpreter's start).
TResult Python(const QString& Folder) {
  QProcess p;
  p.start(QStringLiteral("python3"), {QStringLiteral(QVT_COLLECT_SCRIPT), Folder});
  if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  if (lines.isEmpty()) return {};
  const double seconds = lines.takeFirst().toDouble();
  return {seconds, lines, true};
}

void BM_MailboxAddressesBesidePython(benchmark::State& State) {
  const std::filesystem::path dir = MakeBenchFolder("mailbox_addresses");
  const QString root = QString::fromStdString((dir / "store").string());
  const QString folder = FillStore(root);
  if (folder.isEmpty()) {
    std::filesystem::remove_all(dir);
    State.SkipWithError("the store could not be written");
    return;
  }
  TOutlookProgramSettings settings;
  settings.MailStoreRoot = root;
  InstallOutlookServices(settings);
  TResult ours, theirs;
  for (auto _ : State) {
    ours = Ours();
    theirs = Python(folder);
    State.SetIterationTime(ours.Seconds);
  }
  ResetOutlookModule();
  const bool equal = Folded(ours.Addresses) == Folded(theirs.Addresses);
  const double ourRate = ours.Seconds > 0 ? kMessages / ours.Seconds : 0;
  const double theirRate = theirs.Seconds > 0 ? kMessages / theirs.Seconds : 0;
  State.counters["addresses"] = double(ours.Addresses.size());
  State.counters["messages_per_s"] = ourRate;
  State.counters["python_messages_per_s"] = theirRate;
  State.counters["rate_ratio"] = theirRate > 0 ? ourRate / theirRate : 0;
  std::printf("Folder processing: %.0f messages/s (%.2f s), Python mailbox: %.0f messages/s (%.2f s), "
              "ratio %.2f, %lld addresses, lists %s\n",
              ourRate, ours.Seconds, theirRate, theirs.Seconds, theirRate > 0 ? ourRate / theirRate : 0.0,
              static_cast<long long>(ours.Addresses.size()), equal ? "equal" : "DIFFERENT");
  std::filesystem::remove_all(dir);
  if (!ours.Ok || !theirs.Ok) State.SkipWithError("a side failed");
  else if (!equal || ours.Addresses.size() != kDistinct) State.SkipWithError("the two lists differ");
}

}  // namespace

BENCHMARK(BM_MailboxAddressesBesidePython)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
