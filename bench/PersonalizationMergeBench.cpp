/*
 * Measures how fast a prepared personalization template renders an HTML body for many recipients,
 * set against a bare memory copy of as many bytes. The body is generated first, its fields and
 * conditions are extracted from it, and the template is built once from both. Each iteration then
 * renders for every recipient in turn, keeping the output sizes, and a second loop replays those
 * sizes with memcpy. The recipients' values include ready-made answers for the conditions, so the
 * names in that list must match the conditions written into the body.
 */
#include <benchmark/benchmark.h>

#include <QStringList>

#include <cstring>
#include <ctime>
#include <vector>

#include "foundation/HtmlRegExprRoutines.h"
#include "messages/ConditionList.h"
#include "messages/FieldValueSource.h"
#include "messages/PersonalizationTemplate.h"

namespace {

constexpr int kRecipients = 100000;
// Value sets are reused in rotation, so each one serves 100 of the 100,000 recipients.
constexpr int kDistinctRecipients = 1000;

// MakeBody walks this list with a fixed limit of 20, which has to change together with the number
// of entries.
const char* const kFields[] = {
    "%FirstName%",       "%LastName%",          "%FullName%",           "%Email%",         "%Company%",
    "%Field:City%",      "%Field:Country%",     "%Field:Phone%",        "%MemberID%",      "%Email.LINK%",
    "%FirstName.UPCASE%", "%Field:Web_Site.ENC%", "%Group%",              "%Date%",          "%SenderName%",
    "%SenderEmail%",     "%Field:Title%",       "%Field:State%",        "%Field:ZIP%",     "%LastName.TICASE%",
};

// About 10 KB of HTML with the 20 fields spread through it and three
// conditional blocks, one with an else-if chain.
QString MakeBody() {
  const QString filler = QStringLiteral(
      "<p style=\"font-family:Arial;font-size:10pt\">Thank you for being with us this year. Here is what is new "
      "in our club, with dates, places and the people to ask.</p>\r\n");
  QString body = QStringLiteral("<HTML><HEAD><TITLE>News</TITLE></HEAD><BODY>\r\n");
  int field = 0;
  // Each pass adds a filler paragraph and, while they last, one field, together under 200
  // characters. The 20 fields are thus all placed within about 4,000 characters, well before the
  // loop ends.
  while (body.size() < 9800) {
    body += filler;
    if (field < 20) body += QStringLiteral("<p>") + QLatin1String(kFields[field++]) + QStringLiteral("</p>\r\n");
    // The contains test makes each block go in once, on the first pass beyond its size. It looks
    // for text found only in the condition: %Field:Country% has no equals sign after the name and
    // so does not count as a match.
    if (body.size() > 2500 && !body.contains(QLatin1String("Country=")))
      body += QStringLiteral("%CONDITION:Country=France%<p>Bonjour!</p>%CONDITION:ELSEIF:Country=Norway%<p>Hei!</p>"
                             "%CONDITION:ELSE%<p>Hello!</p>%CONDITION:END%\r\n");
    if (body.size() > 5000 && !body.contains(QLatin1String("Age&gt;")))
      body += QStringLiteral("%CONDITION:Age&gt;=18%<p>Members' evening: adults only.</p>%CONDITION:END%\r\n");
    if (body.size() > 7500 && !body.contains(QLatin1String("Phone<>~")))
      body += QStringLiteral("%CONDITION:Phone<>~%<p>We will call you.</p>%CONDITION:ELSE%<p>Add a phone number."
                             "</p>%CONDITION:END%\r\n");
  }
  return body + QStringLiteral("</BODY></HTML>\r\n");
}

QStringList FieldsOf(const QString& Body) {
  QStringList fields;
  ExtractPersonalizationFields(Body, &fields, false);
  // Runs before the conditions are appended, so it affects the field names alone.
  fields.removeDuplicates();
  TConditionList list;
  list.SetText(Body);
  for (int i = 0; i < list.Count(); ++i) fields << QStringLiteral("CONDITION:") + list.GetCondition(i).Condition;
  return fields;
}

// Seconds of processor time of this thread: on a shared machine it leaves
// out the time the thread waits for a processor.
double ThreadSeconds() {
  // Only differences between two calls mean anything. Whole seconds and nanoseconds are joined: 2
  // s and 500,000,000 ns give 2.5.
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

std::vector<TValueListSource> MakeRecipients() {
  static const char* const countries[] = {"France", "Norway", "Chile"};
  std::vector<TValueListSource> sources;
  sources.reserve(kDistinctRecipients);
  for (int i = 0; i < kDistinctRecipients; ++i) {
    const QString n = QString::number(i);
    // The entries with a tilde are answers to the conditions and must agree with the plain values.
    // For i = 4 the country is Norway, so COUNTRY~NORWAY is True and COUNTRY~FRANCE False; the
    // phone is filled, so PHONE<>~ is True; AGE>~18 is False because 4 divides by 4. An odd i has
    // an empty phone and False for PHONE<>~.
    sources.emplace_back(QStringList{
        "FIRSTNAME=Anna" + n, "LASTNAME=berg-" + n, "FULLNAME=Anna Berg " + n, "EMAIL=anna" + n + "@example.org",
        "COMPANY=Berg & Sons", "CITY=Springfield", QStringLiteral("COUNTRY=") + countries[i % 3],
        "PHONE=" + (i % 2 ? QString() : "+47 555 " + n), "INDEX=" + n, "WEB SITE=http://example.org/~" + n,
        "GROUP=Members", "TITLE=Dr", "STATE=Oslo", "ZIP=0" + n,
        QStringLiteral("COUNTRY~FRANCE=") + (i % 3 == 0 ? "True" : "False"),
        QStringLiteral("COUNTRY~NORWAY=") + (i % 3 == 1 ? "True" : "False"),
        QStringLiteral("AGE>~18=") + (i % 4 ? "True" : "False"),
        QStringLiteral("PHONE<>~=") + (i % 2 ? "False" : "True")});
  }
  return sources;
}

// Merges the body for 100,000 recipients and copies the same output bytes
// with memcpy; reports both times (processor time of the thread) and their
// ratio.
void BM_MergeHtmlBodyFor100000Recipients(benchmark::State& state) {
  const QString body = MakeBody();
  const QStringList fields = FieldsOf(body);
  const std::vector<TValueListSource> sources = MakeRecipients();
  TMessageMergeSettings settings;
  settings.Sender = {"List Owner", "owner@example.net"};
  settings.DateFormat = "mmmm d, yyyy";
  settings.HasDefaults = true;
  // Built outside the loop, so the timing covers rendering and not the preparation of the
  // template.
  TPersonalizationTemplate merge(body, fields, TMergeTarget::Html, settings);
  const TSmtpAddress recipient{"Anna Berg", "anna@example.org"};

  QString out;
  std::vector<qsizetype> sizes(kRecipients);
  QString sample;
  merge.Render(recipient, sources[0], sample);
  // Sized from one rendered message plus 4,096 characters of room for recipients with longer
  // values. The contents don't matter, as only the copying is timed.
  std::vector<char> from(size_t(sample.size() + 4096) * sizeof(QChar)), to(from.size());

  double mergeSeconds = 0, copySeconds = 0;
  qint64 bytes = 0;
  for (auto _ : state) {
    // Reset each time, so the output volume reported is that of one run, while the seconds add up
    // and are divided by the number of runs below.
    bytes = 0;
    const double t0 = ThreadSeconds();
    for (int r = 0; r < kRecipients; ++r) {
      merge.Render(recipient, sources[size_t(r % kDistinctRecipients)], out);
      // Kept for the copy loop, which repeats the same lengths in the same order.
      sizes[size_t(r)] = out.size();
      benchmark::DoNotOptimize(out.constData());
    }
    const double t1 = ThreadSeconds();
    for (int r = 0; r < kRecipients; ++r) {
      const size_t n = size_t(sizes[size_t(r)]) * sizeof(QChar);
      // The smaller of the two sizes keeps the copy inside both buffers, should a message outgrow
      // the spare room.
      std::memcpy(to.data(), from.data(), std::min(n, from.size()));
      benchmark::DoNotOptimize(to.data());
      // Makes the compiler treat the copied bytes as read, so the memcpy is not removed.
      benchmark::ClobberMemory();
      bytes += qint64(n);
    }
    const double t2 = ThreadSeconds();
    mergeSeconds += t1 - t0;
    copySeconds += t2 - t1;
  }
  const double runs = double(state.iterations());
  state.counters["body_chars"] = double(body.size());
  state.counters["fields"] = double(fields.size());
  state.counters["out_MB_per_run"] = double(bytes) / 1e6;
  state.counters["merge_ms"] = mergeSeconds / runs * 1e3;
  state.counters["memcpy_ms"] = copySeconds / runs * 1e3;
  // Merge time as a multiple of copy time: 300 ms against 30 ms gives 10. Zero stands for a copy
  // too short to measure.
  state.counters["ratio"] = copySeconds > 0 ? mergeSeconds / copySeconds : 0;
}

}  // namespace

BENCHMARK(BM_MergeHtmlBodyFor100000Recipients)->Iterations(3)->Unit(benchmark::kMillisecond);
