// The folder extraction over 2,000 files in 20 sub-folders holding 200 MB of
// text with 100,000 distinct addresses (each written twice, once in capitals,
// in different files), beside "grep -rhoiE" with the same pattern piped to
// "sort -fu" on the same folder. Prints both times, their ratio and whether
// both give the same addresses (compared without regard to case).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>

#include "bench/support/BenchProgram.h"
#include "dialogs/FolderAddressExtraction.h"

namespace {

constexpr int kFolders = 20;
constexpr int kFiles = 2000;
constexpr int kAddresses = 100000;
constexpr qint64 kFileBytes = 200LL * 1000 * 1000 / kFiles;
constexpr int kAllFiles = 4;  // "All files (*.*)"
// The extraction's pattern in the extended syntax grep reads.
const char* const kGrepPattern = "[_a-zA-Z0-9.-]+@([_a-zA-Z0-9-]+(\\.[_a-zA-Z0-9-]+)+)";

QString Address(int I) { return QStringLiteral("member.%1_x@host%2.example.org").arg(I).arg(I % 997); }

// File F holds the addresses F*50 .. F*50+49 and, in capitals, those of the
// file before it, among lines of plain words.
bool WriteFolder(const QString& Root) {
  const int perFile = kAddresses / kFiles;
  const QByteArray words = "The quick brown fox writes to the list about the meeting on Tuesday; ";
  for (int f = 0; f < kFiles; ++f) {
    const QString folder = QStringLiteral("%1/part%2").arg(Root).arg(f % kFolders);
    if (!QDir().mkpath(folder)) return false;
    QByteArray text;
    text.reserve(kFileBytes + 4096);
    const int previous = (f + kFiles - 1) % kFiles;
    int next = 0;
    while (text.size() < kFileBytes) {
      text += words;
      if (next < 2 * perFile && text.size() > (next + 1) * (kFileBytes / (2 * perFile + 1))) {
        const QString a = next < perFile ? Address(f * perFile + next) : Address(previous * perFile + next - perFile).toUpper();
        text += "<" + a.toLatin1() + "> ";
        ++next;
      }
    }
    QFile file(QStringLiteral("%1/file%2.txt").arg(folder).arg(f));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush()) return false;
  }
  return true;
}

QStringList Folded(QStringList List) {
  for (QString& s : List) s = s.toLower();
  std::sort(List.begin(), List.end());
  return List;
}

struct TResult {
  double Seconds = 0;
  QStringList Addresses;
};

TResult Extraction(const QString& Root) {
  QElapsedTimer clock;
  clock.start();
  TFolderAddressExtraction extraction({});
  extraction.Run(TFolderAddressExtraction::FilesOf(Root, kAllFiles, true));
  TResult r{clock.nsecsElapsed() / 1e9, extraction.Addresses()};
  return r;
}

TResult GrepSort(const QString& Root) {
  QElapsedTimer clock;
  clock.start();
  QProcess grep, sort;
  grep.setStandardOutputProcess(&sort);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  grep.setProcessEnvironment(env);
  sort.setProcessEnvironment(env);
  grep.start(QStringLiteral("grep"), {QStringLiteral("-rhoiE"), QString::fromLatin1(kGrepPattern), Root});
  sort.start(QStringLiteral("sort"), {QStringLiteral("-fu")});
  grep.waitForFinished(-1);
  sort.waitForFinished(-1);
  const QStringList lines = QString::fromLatin1(sort.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  return {clock.nsecsElapsed() / 1e9, lines};
}

void BM_FolderExtractionBesideGrep(benchmark::State& State) {
  const std::filesystem::path dir = MakeBenchFolder("folder_extraction");
  const QString root = QString::fromStdString(dir.string()) + QStringLiteral("/source");
  if (!WriteFolder(root)) {
    std::filesystem::remove_all(dir);
    State.SkipWithError("the folder could not be written");
    return;
  }
  TResult ours, theirs;
  for (auto _ : State) {
    ours = Extraction(root);
    theirs = GrepSort(root);
    State.SetIterationTime(ours.Seconds);
  }
  const bool equal = Folded(ours.Addresses) == Folded(theirs.Addresses);
  State.counters["addresses"] = double(ours.Addresses.size());
  State.counters["extraction_to_grep_ratio"] = theirs.Seconds > 0 ? ours.Seconds / theirs.Seconds : 0;
  std::printf("Extraction: %.2f s, grep | sort: %.2f s, ratio %.2f, %lld addresses, lists %s\n", ours.Seconds,
              theirs.Seconds, theirs.Seconds > 0 ? ours.Seconds / theirs.Seconds : 0.0,
              static_cast<long long>(ours.Addresses.size()), equal ? "equal" : "DIFFERENT");
  std::filesystem::remove_all(dir);
  if (!equal || ours.Addresses.size() != kAddresses) State.SkipWithError("the two lists differ");
}

}  // namespace

BENCHMARK(BM_FolderExtractionBesideGrep)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
