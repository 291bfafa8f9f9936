/*
 * Times the splitting of one generated CSV line into a list, at 100 and 10,000 fields, and reports
 * it as bytes per second.
 */
#include <benchmark/benchmark.h>

#include <QStringList>

#include "foundation/TextSplitting.h"

namespace {

// One long CSV line: plain, quoted and quoted-with-doubled-quote fields.
QString MakeCsvLine(int fields) {
  QStringList parts;
  for (int i = 0; i < fields; ++i) {
    switch (i % 3) {
      case 0: parts << QStringLiteral("member%1@example.org").arg(i); break;
      case 1: parts << QStringLiteral("\"Smith, John %1\"").arg(i); break;
      default: parts << QStringLiteral("\"say \"\"hi\"\" %1\"").arg(i); break;
    }
  }
  return parts.join(u',');
}

void BM_SplitToListQuoted(benchmark::State& state) {
  const QString line = MakeCsvLine(static_cast<int>(state.range(0)));
  QStringList items;
  for (auto _ : state) {
    SplitToList(items, line, u',', true, true, true);
    benchmark::DoNotOptimize(items.size());
  }
  // Counts two bytes per character, as QString holds UTF-16.
  state.SetBytesProcessed(state.iterations() * line.size() * qint64(sizeof(QChar)));
}

}  // namespace

BENCHMARK(BM_SplitToListQuoted)->Arg(100)->Arg(10000);
