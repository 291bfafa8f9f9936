#include "messages/PersonalizationTemplate.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <type_traits>
#include <vector>

#include "foundation/AsciiCase.h"
#include "foundation/BoolRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/HtmlRegExprRoutines.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/MailRoutines.h"
#include "foundation/NameRoutines.h"
#include "foundation/TextRoutines.h"
#include "foundation/TrimRoutines.h"
#include "messages/ComputedFields.h"
#include "messages/ConditionList.h"
#include "messages/ConditionalText.h"
#include "messages/FieldDefaults.h"
#include "messages/FieldValueSource.h"
#include "messages/MergeServices.h"
#include "messages/MergeValueText.h"
#include "messages/PersonalizationDates.h"
#include "messages/PersonalizationFields.h"
#include "messages/RandomField.h"
#include "platform/Clock.h"

namespace {

// Stands for a field in the text given to the conditional-text parser: it
// is no "%", so no marker or header can begin, end or pass through a field.
constexpr char16_t kFieldMark = 0xFFFF;

enum class TComputed { None, SenderEmail, SenderName, Signature, Date, ReadFromFile, Random, GroupJoinDate };
enum class TFallback { None, FirstName, LastName, FullName, Email, Group };

// How a field's text is written into the output: its view as it is, or a
// stored value with its modifiers applied on the way.
enum TWrite : quint8 { wCopy, wUpper, wLower, wCapitalized, wLink, wMailLink };

qsizetype WrittenLength(QStringView V, quint8 Write) {
  return Write >= wLink ? HtmlLinkLength(V, V, Write == wMailLink) : V.size();
}

// Writes V as Write says at To; the end of what was written.
QChar* WriteText(QChar* To, QStringView V, quint8 Write) {
  switch (Write) {
    case wUpper: return WriteAsciiUpper(To, V);
    case wLower: return WriteAsciiLower(To, V);
    case wCapitalized: return WriteCapitalizedWords(To, V);
    case wLink: return WriteHtmlLink(To, V, V, false);
    case wMailLink: return WriteHtmlLink(To, V, V, true);
    default:
      if (!V.isEmpty()) std::memcpy(static_cast<void*>(To), V.data(), size_t(V.size()) * sizeof(QChar));
      return To + V.size();
  }
}

struct TTemplateField {
  QString Token;  // the text replaced in the message, found in any case
  QString F;      // the field without its modifiers and date offset
  TFieldKey Key;  // its value's name in capitals
  int Flags = 0;  // TFieldModifier bits; ".LINK" only for HTML
  QString Offset;
  TComputed Computed = TComputed::None;
  int DateKind = 0;
  TFallback Fallback = TFallback::None;
  bool UserName = false;    // F is "%Email_User_Name%"
  bool DomainName = false;  // F is "%Email_Domain_Name%"
  bool DateValue = false;   // a stored value is a date to format
  bool Raw = false;         // HTML by design: inserted without escaping
  bool Used = false;        // occurs in the text
  // The modifiers' text written straight into the output for a stored value
  // that no escaping, line break or URL encoding changes.
  bool Direct = false;
  bool DefaultKnown = false;
  QString Default;
  bool FileRead = false;
  QString FileText;
  bool ConstantKnown = false;  // Constant holds the text made when the recipient has no value
  QString Constant;
  TDateTime DateFor = std::numeric_limits<double>::quiet_NaN();  // the time DateText was made for
  QString DateText;
  double DayChecked = std::numeric_limits<double>::quiet_NaN();  // the day DayConstant was found for
  bool DayConstant = false;  // DateText holds for every time of that day
  bool LastKnown = false;    // Out is what the value LastIn became
  QString LastIn;
  int Misses = 0;  // values in a row that were not LastIn
  int Unkept = 0;  // renders left that do not keep the value in LastIn
  QString Out;  // the field's text for the recipient, its storage kept from one to the next
  bool ComputedKnown = false;  // ComputedOut is what the computed text ComputedIn became
  QString ComputedIn;
  QString ComputedOut;
  // Stored date values and their texts, for the day DatesDay.
  QHash<QString, QString> DateTexts;
  double DatesDay = std::numeric_limits<double>::quiet_NaN();
};

struct TConditionEntry {
  TFieldKey Key;     // the name of its result among the values
  QString F;         // the condition as listed
  QString Prepared;  // the same with "&gt;" and "&lt;" unescaped
};

// After this many values in a row that differ from the last, a field's
// values are not kept for the next renders.
constexpr int kMissesBeforeUnkept = 8;
constexpr int kUnkeptRenders = 256;

// A stretch of the message: literal text or one occurrence of a field.
struct TSegment {
  qsizetype Start = 0;   // in the message text
  qsizetype Length = 0;
  int Field = -1;        // -1 for literal text
};

struct TOp {
  enum TKind : quint8 { Literal, Field, Block, Jump };
  TKind Kind = Literal;
  int Index = 0;        // the field, or the block's condition group
  int ElseTarget = 0;   // where a false block goes on
  int EndTarget = 0;    // where an unknown block, or a jump, goes on
  qsizetype Start = 0;  // literal text
  qsizetype Length = 0;
};

// The blocks that share one condition text, and so one result.
struct TConditionGroup {
  std::vector<int> Entries;       // condition entries whose text equals the header
  bool Dynamic = false;           // the header holds a field: compared per recipient
  std::vector<TSegment> Header;   // for a dynamic header
};

// The time the dates of a render are made for. The system clock is read
// again only when the coarse monotonic clock (which moves every few
// milliseconds and costs far less to read) has moved; a clock that was
// installed in its place is read every time.
TDateTime MergeNow() {
  thread_local const TClock* clock = nullptr;
  thread_local bool system = false;
  if (&GetClock() != clock) {
    clock = &GetClock();
    system = dynamic_cast<const TSystemClock*>(clock) != nullptr;
  }
  if (!system) return CurrentDateTime();
  thread_local timespec read{};
  thread_local TDateTime now = 0;
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  if (now == 0 || t.tv_sec != read.tv_sec || t.tv_nsec != read.tv_nsec) {
    now = CurrentDateTime();
    read = t;
  }
  return now;
}

// StrToBoolean(S, false), with the texts the condition results are stored as
// told apart first.
bool ConditionResultTrue(QStringView S) {
  const auto is = [&S](QLatin1StringView Word) {
    if (S.size() != Word.size()) return false;
    for (qsizetype i = 0; i < S.size(); ++i)
      if (S[i].unicode() != char16_t(uchar(Word[i].toLatin1()))) return false;
    return true;
  };
  if (is(QLatin1StringView("True"))) return true;
  if (is(QLatin1StringView("False"))) return false;
  return StrToBoolean(S.toString(), false);
}

// Copies N characters; stretches of up to 32 characters are copied inline
// in overlapping fixed-size pieces, longer ones by memcpy.
inline void CopyChars(QChar* To, const QChar* From, qsizetype N) {
  const size_t bytes = size_t(N) * sizeof(QChar);
  auto* to = reinterpret_cast<char*>(To);
  const auto* from = reinterpret_cast<const char*>(From);
  const auto piece = [&](size_t At, auto Size) { std::memcpy(to + At, from + At, decltype(Size)::value); };
  using T2 = std::integral_constant<size_t, 2>;
  using T4 = std::integral_constant<size_t, 4>;
  using T8 = std::integral_constant<size_t, 8>;
  using T16 = std::integral_constant<size_t, 16>;
  using T32 = std::integral_constant<size_t, 32>;
  if (bytes <= 8) {
    if (bytes >= 4) {
      piece(0, T4{});
      piece(bytes - 4, T4{});
    } else if (bytes == 2) {
      piece(0, T2{});
    }
  } else if (bytes <= 16) {
    piece(0, T8{});
    piece(bytes - 8, T8{});
  } else if (bytes <= 32) {
    piece(0, T16{});
    piece(bytes - 16, T16{});
  } else if (bytes <= 64) {
    piece(0, T32{});
    piece(bytes - 32, T32{});
  } else {
    std::memcpy(to, from, bytes);
  }
}

// A value that cannot leave the folder a path names: no separators, never a
// name of dots only.
QString PathSafeValue(const QString& S) {
  QString r = S;
  r.replace(u'/', u'_').replace(u'\\', u'_').remove(QChar(0));
  if (!r.isEmpty() && std::all_of(r.cbegin(), r.cend(), [](QChar c) { return c == u'.'; })) r.fill(u'_');
  return r;
}

}  // namespace

struct TPersonalizationTemplate::TImpl {
  QString Text;
  TMergeTarget Target;
  bool Html;
  TMessageMergeSettings Settings;
  QHash<QString, QString> DefaultsList;
  std::unique_ptr<TFieldDefaultsFiles> DefaultsFiles;
  std::vector<TTemplateField> Fields;
  std::vector<TConditionEntry> Conditions;
  bool ConditionSeen = false;
  bool ConditionsValid = true;
  std::vector<TSegment> Segments;
  std::vector<TOp> Ops;
  std::vector<TConditionGroup> Groups;
  // Per render: each field's text, a view of the source's value or of what
  // the field keeps.
  std::vector<QStringView> Views;
  std::vector<quint8> Writes;  // per render: each field's TWrite
  // The keys of the used fields and then of the conditions, and per render
  // their stored values, asked for in one call.
  std::vector<const TFieldKey*> Keys;
  std::vector<std::optional<QStringView>> Stored;
  std::vector<qsizetype> Occurrences;  // of each field in the program
  qsizetype LiteralLength = 0;         // of all literal stretches of the program
  QString Work[2];                     // for the steps of an encoding
  std::vector<quint8> EntryTrue;
  std::vector<quint8> GroupResults;
  QString RecipientEmail;  // of the recipient being rendered, once asked for
  bool RecipientEmailKnown = false;
  TDateTime Now = 0;
  bool NowKnown = false;

  TImpl(const QString& T, TMergeTarget G, const TMessageMergeSettings& S)
      : Text(T), Target(G), Html(G == TMergeTarget::Html), Settings(S) {}

  void AddEntry(const QString& Entry);
  void FindFields();
  void BuildProgram();
  void AppendRange(std::vector<TOp>& Ops, const std::vector<qsizetype>& Marks, qsizetype From, qsizetype To) const;
  std::vector<TSegment> SegmentsOf(const std::vector<qsizetype>& Marks, qsizetype From, qsizetype To) const;
  QString FieldDefault(TTemplateField& F);
  QString Computed(TTemplateField& F);
  bool IsPlain(const TTemplateField& F, QStringView Value) const;
  // How F's stored Value goes into the output without being encoded first;
  // none (-1) when an encoding changes it.
  int DirectWrite(const TTemplateField& F, QStringView Value) const;
  QStringView Value(TTemplateField& F, QStringView Stored, const TSmtpAddress& Recipient);
  const QString& EmailOf(const TSmtpAddress& Recipient) {
    if (!RecipientEmailKnown) {
      RecipientEmail = GetSmtpAddressEmail(Recipient);
      RecipientEmailKnown = true;
    }
    return RecipientEmail;
  }
  QString StoredDateText(TTemplateField& F, const QString& V);
  // Whether F.DateText is the date field's text for the time of this render.
  bool DateTextCurrent(TTemplateField& F);
  // Appends Value, encoded for F and the target, to Out.
  void Encode(const TTemplateField& F, QStringView Value, QString& Out);
  quint8 GroupResult(const TConditionGroup& G) const;
  // Appends field K's text of this render.
  void AppendFieldText(QString& Out, size_t K) const {
    const qsizetype at = Out.size();
    Out.resize(at + WrittenLength(Views[K], Writes[K]));
    WriteText(Out.data() + at, Views[K], Writes[K]);
  }
  void Finish(QString& Out) const;
};

void TPersonalizationTemplate::TImpl::AddEntry(const QString& Entry) {
  QString f = Entry;
  QString token;
  const bool condition = IsConditionField(f);
  if (condition) {
    ConditionSeen = true;
    f = TrimRightChars(RemoveConditionPrefix(f), TCharSet(" %"));
  }
  int flags = GetFieldModifierFlags(f);
  if (!Html) flags &= ~fmLink;
  if (flags != 0) {
    token = f;
    f = RemoveFieldModifiers(f);
  }
  const QString offset = ExtractDateOffset(f);
  if (!offset.isEmpty()) {
    // A field with both modifiers and an offset is still found as written.
    if (token.isEmpty()) token = f;
    f = DeleteText(f, offset);
  }
  if (f.isEmpty()) return;
  if (condition) {
    Conditions.push_back(TConditionEntry{TFieldKey(ConditionKey(f).toUpper()), f, UnescapeHtmlComparison(f)});
    return;
  }
  TTemplateField field;
  field.Token = token.isEmpty() ? f : token;
  field.F = f;
  field.Key = TFieldKey(PlaceholderToFieldName(f).toUpper());
  field.Flags = flags;
  field.Offset = offset;
  field.DateValue = IsDateValueField(f);
  field.UserName = SameText(f, QStringLiteral("%Email_User_Name%"));
  field.DomainName = SameText(f, QStringLiteral("%Email_Domain_Name%"));
  const struct {
    const char* Placeholder;
    TFallback Fallback;
  } fallbacks[] = {{"%FirstName%", TFallback::FirstName}, {"%LastName%", TFallback::LastName},
                   {"%FullName%", TFallback::FullName},   {"%Email%", TFallback::Email},
                   {"%Group%", TFallback::Group}};
  for (const auto& fb : fallbacks)
    if (SameText(f, QLatin1String(fb.Placeholder))) field.Fallback = fb.Fallback;
  if (SameText(f, QStringLiteral("%SenderEmail%"))) field.Computed = TComputed::SenderEmail;
  else if (SameText(f, QStringLiteral("%SenderName%"))) field.Computed = TComputed::SenderName;
  else if (SameText(f, QStringLiteral("%Signature%"))) field.Computed = TComputed::Signature;
  else if (GetDatePlaceholderKind(f, field.DateKind)) field.Computed = TComputed::Date;
  else if (IsReadFromFileField(f)) field.Computed = TComputed::ReadFromFile;
  else if (IsRandomField(f)) field.Computed = TComputed::Random;
  else if (IsGroupJoinDateField(f)) field.Computed = TComputed::GroupJoinDate;
  field.Raw = field.Computed == TComputed::Signature || field.Computed == TComputed::ReadFromFile;
  // A link's markup would change case with its value.
  const int cases = fmTiCase | fmUpCase | fmLoCase;
  field.Direct = flags != 0 && !field.DateValue && Target != TMergeTarget::FilePath && !field.Raw &&
                 !((flags & fmLink) && (flags & cases));
  Fields.push_back(std::move(field));
}

// Splits the literal runs at every occurrence of each field, field by field
// in list order; text already taken by a field is not searched again.
void TPersonalizationTemplate::TImpl::FindFields() {
  Segments = {TSegment{0, Text.size(), -1}};
  for (int k = 0; k < int(Fields.size()); ++k) {
    const QString& token = Fields[size_t(k)].Token;
    std::vector<TSegment> next;
    next.reserve(Segments.size());
    for (const TSegment& s : Segments) {
      if (s.Field >= 0) {
        next.push_back(s);
        continue;
      }
      const QString run = Text.mid(s.Start, s.Length);
      qsizetype from = 0;
      for (qsizetype at = AsciiIndexOf(run, token); at >= 0; at = AsciiIndexOf(run, token, from)) {
        if (at > from) next.push_back(TSegment{s.Start + from, at - from, -1});
        next.push_back(TSegment{s.Start + at, token.size(), k});
        Fields[size_t(k)].Used = true;
        from = at + token.size();
      }
      if (from < run.size()) next.push_back(TSegment{s.Start + from, run.size() - from, -1});
    }
    Segments = std::move(next);
  }
}

// The segments that cover [From, To) of the parser's text, whose segment k
// begins at Marks[k].
std::vector<TSegment> TPersonalizationTemplate::TImpl::SegmentsOf(const std::vector<qsizetype>& Marks,
                                                                  qsizetype From, qsizetype To) const {
  std::vector<TSegment> out;
  if (From >= To) return out;
  size_t j = size_t(std::upper_bound(Marks.begin(), Marks.end(), From) - Marks.begin()) - 1;
  while (From < To && j < Segments.size()) {
    const TSegment& s = Segments[j];
    const qsizetype end = Marks[j] + (s.Field >= 0 ? 1 : s.Length);
    const qsizetype take = std::min(To, end) - From;
    if (s.Field >= 0)
      out.push_back(s);
    else
      out.push_back(TSegment{s.Start + (From - Marks[j]), take, -1});
    From += take;
    ++j;
  }
  return out;
}

void TPersonalizationTemplate::TImpl::AppendRange(std::vector<TOp>& Out, const std::vector<qsizetype>& Marks,
                                                  qsizetype From, qsizetype To) const {
  for (const TSegment& s : SegmentsOf(Marks, From, To)) {
    TOp op;
    op.Kind = s.Field >= 0 ? TOp::Field : TOp::Literal;
    op.Index = s.Field;
    op.Start = s.Start;
    op.Length = s.Length;
    Out.push_back(op);
  }
}

// The program that renders a recipient: literal runs and fields, and for
// each conditional block a test that goes on into its true part, jumps to
// its else part or past its end.
void TPersonalizationTemplate::TImpl::BuildProgram() {
  std::vector<qsizetype> marks;  // where each segment begins in the parser's text
  marks.reserve(Segments.size());
  QString skeleton;
  skeleton.reserve(Text.size());
  for (const TSegment& s : Segments) {
    marks.push_back(skeleton.size());
    if (s.Field >= 0)
      skeleton += QChar(kFieldMark);
    else
      skeleton += QStringView(Text).mid(s.Start, s.Length);
  }
  const qsizetype length = skeleton.size();
  const auto flat = [&] { AppendRange(Ops, marks, 0, length); };
  if (!ConditionSeen) return flat();
  TConditionList list;
  list.SetText(skeleton, false);
  ConditionsValid = list.Errors().isEmpty();
  if (!ConditionsValid) return flat();

  struct TBlock {
    qsizetype Start, HeaderStart, TrueStart, TrueEnd, ElseStart, ElseEnd, End;
    bool HasElse;
    int Group;
  };
  std::vector<TBlock> blocks;
  QHash<QString, int> groupOfText;
  for (int i = 0; i < list.Count(); ++i) {
    const TCondition& c = list.GetCondition(i);
    TBlock b;
    b.Start = c.Start - 1;
    b.End = b.Start + c.Length;
    b.HeaderStart = b.Start + (c.IsElseIf ? 18 : 11);
    b.TrueStart = c.TrueStart;
    b.TrueEnd = c.TrueEnd;
    b.HasElse = c.HasElse;
    b.ElseStart = c.ElseIsElseIf ? c.TrueEnd : c.ElseStart;
    b.ElseEnd = c.ElseIsElseIf ? b.End : c.ElseEnd;
    const std::vector<TSegment> header = SegmentsOf(marks, b.HeaderStart, b.TrueStart - 1);
    const bool dynamic = std::any_of(header.begin(), header.end(), [](const TSegment& s) { return s.Field >= 0; });
    if (dynamic) {
      b.Group = int(Groups.size());
      Groups.push_back(TConditionGroup{{}, true, header});
    } else {
      const QString text = c.Condition;
      auto it = groupOfText.constFind(text);
      if (it == groupOfText.constEnd()) {
        TConditionGroup g;
        for (int e = 0; e < int(Conditions.size()); ++e)
          if (Conditions[size_t(e)].F == text || Conditions[size_t(e)].Prepared == text) g.Entries.push_back(e);
        it = groupOfText.insert(text, int(Groups.size()));
        Groups.push_back(std::move(g));
      }
      b.Group = *it;
    }
    blocks.push_back(b);
  }
  std::sort(blocks.begin(), blocks.end(), [](const TBlock& a, const TBlock& b) { return a.Start < b.Start; });

  struct TOpen {
    const TBlock* Block;
    bool InElse;
    size_t Test;  // the block's test
    size_t Jump;  // the jump at the end of its true part
  };
  std::vector<TOpen> open;
  constexpr qsizetype kNone = std::numeric_limits<qsizetype>::max();
  qsizetype pos = 0;
  size_t next = 0;
  for (;;) {
    const qsizetype start = next < blocks.size() ? blocks[next].Start : kNone;
    const qsizetype boundary =
        open.empty() ? kNone : (open.back().InElse ? open.back().Block->ElseEnd : open.back().Block->TrueEnd);
    if (start == kNone && boundary == kNone) break;
    if (start < boundary) {
      AppendRange(Ops, marks, pos, start);
      TOp test;
      test.Kind = TOp::Block;
      test.Index = blocks[next].Group;
      open.push_back(TOpen{&blocks[next], false, Ops.size(), 0});
      Ops.push_back(test);
      pos = blocks[next].TrueStart;
      ++next;
      continue;
    }
    AppendRange(Ops, marks, pos, boundary);
    TOpen& o = open.back();
    if (!o.InElse && o.Block->HasElse) {
      TOp jump;
      jump.Kind = TOp::Jump;
      o.Jump = Ops.size();
      Ops.push_back(jump);
      Ops[o.Test].ElseTarget = int(Ops.size());
      o.InElse = true;
      pos = o.Block->ElseStart;
      continue;
    }
    const int end = int(Ops.size());
    if (o.InElse)
      Ops[o.Jump].EndTarget = end;
    else
      Ops[o.Test].ElseTarget = end;
    Ops[o.Test].EndTarget = end;
    pos = o.Block->End;
    open.pop_back();
  }
  AppendRange(Ops, marks, pos, length);
}

QString TPersonalizationTemplate::TImpl::FieldDefault(TTemplateField& F) {
  if (!F.DefaultKnown) {
    if (Settings.HasDefaults) {
      F.Default = DefaultsList.value(F.Key.Name);
    } else {
      if (!DefaultsFiles) DefaultsFiles = std::make_unique<TFieldDefaultsFiles>();
      F.Default = DefaultsFiles->Default(F.F);
    }
    F.DefaultKnown = true;
  }
  return F.Default;
}

QString TPersonalizationTemplate::TImpl::Computed(TTemplateField& F) {
  switch (F.Computed) {
    case TComputed::SenderEmail: return GetSmtpAddressEmail(Settings.Sender);
    case TComputed::SenderName: return Settings.Sender.Name;
    case TComputed::Signature: return Settings.Signature;
    case TComputed::Date: {
      if (!NowKnown) {
        Now = MergeNow();
        NowKnown = true;
      }
      if (DateTextCurrent(F)) return F.DateText;
      const auto make = [&](TDateTime At) {
        switch (F.DateKind) {
          case dpkCurrentDay: return FormatPersonalizationDate("d", QString(), F.Offset, At);
          case dpkCurrentMonth: return FormatPersonalizationDate("mmmm", QString(), F.Offset, At);
          case dpkCurrentYear: return FormatPersonalizationDate("yyyy", QString(), F.Offset, At);
          case dpkDateCode: return MakeDateCode(F.Offset, At);
          default: return FormatPersonalizationDate(Settings.DateFormat, Settings.DateCurrentYear, F.Offset, At);
        }
      };
      const double day = std::floor(Now);
      F.DateText = make(Now);
      F.DateFor = Now;
      if (F.DayChecked != day) {
        F.DayChecked = day;
        F.DayConstant = make(day + 0.0001) == F.DateText && make(day + 0.9999) == F.DateText;
      }
      return F.DateText;
    }
    case TComputed::ReadFromFile:
      if (!F.FileRead) {
        F.FileText = ReadFromFileField(F.F, Html);
        F.FileRead = true;
      }
      return F.FileText;
    case TComputed::Random: return EvaluateRandomField(F.F);
    case TComputed::GroupJoinDate: return GroupJoinDateField(F.F, Settings.DateFormat, Settings.DateCurrentYear);
    case TComputed::None: break;
  }
  return FieldDefault(F);
}

bool TPersonalizationTemplate::TImpl::DateTextCurrent(TTemplateField& F) {
  if (!NowKnown) {
    Now = MergeNow();
    NowKnown = true;
  }
  if (F.DateFor == Now) return true;
  // Most forms show no time of day: once the text is found to be the same
  // at the start and at the end of the day, it serves the whole day.
  if (F.DayConstant && F.DayChecked == std::floor(Now)) {
    F.DateFor = Now;
    return true;
  }
  return false;
}

// Whether Value goes into the text as it is.
bool TPersonalizationTemplate::TImpl::IsPlain(const TTemplateField& F, QStringView Value) const {
  if (F.Flags != 0) return false;
  return Html ? !F.Raw && !NeedsHtmlEncoding(Value) : !Value.contains(u'|');
}

int TPersonalizationTemplate::TImpl::DirectWrite(const TTemplateField& F, QStringView Value) const {
  const bool enc = F.Flags & fmEnc, link = Html && (F.Flags & fmLink);
  if (enc && !KeptByUrlEncoding(Value, link)) return -1;
  if (Html ? NeedsHtmlEncoding(Value) : !enc && Value.contains(u'|')) return -1;
  if (link) return IsMailAddress(Value) ? wMailLink : wLink;
  if (F.Flags & fmTiCase) return wCapitalized;
  if (F.Flags & fmUpCase) return wUpper;
  return F.Flags & fmLoCase ? wLower : wCopy;
}

// The text of a stored date value, or the value itself when it is no date.
// Texts of dates from day 1 on depend on the day only through the current
// year, so they are kept by value for the day; there are few distinct dates.
QString TPersonalizationTemplate::TImpl::StoredDateText(TTemplateField& F, const QString& V) {
  constexpr qsizetype kMaxDateTexts = 4096;
  if (!NowKnown) {
    Now = MergeNow();
    NowKnown = true;
  }
  const double day = std::floor(Now);
  if (F.DatesDay != day) {
    F.DateTexts.clear();
    F.DatesDay = day;
  }
  const auto kept = F.DateTexts.constFind(V);
  if (kept != F.DateTexts.cend()) return *kept;
  const TDateTime date = StrToDateTimeDefault(V, std::numeric_limits<double>::quiet_NaN());
  if (std::isnan(date) || date >= 1) {
    const QString text = std::isnan(date)
                             ? V
                             : FormatPersonalizationDate(Settings.DateFormat, Settings.DateCurrentYear, F.Offset, date);
    if (F.DateTexts.size() >= kMaxDateTexts) F.DateTexts.clear();
    F.DateTexts.insert(V, text);
    return text;
  }
  return FormatPersonalizationDate(Settings.DateFormat, Settings.DateCurrentYear, F.Offset, date);
}

QStringView TPersonalizationTemplate::TImpl::Value(TTemplateField& F, QStringView Stored, const TSmtpAddress& Recipient) {
  QStringView v = Stored;
  QString fallback;
  if (v.isEmpty()) {
    switch (F.Fallback) {
      case TFallback::FirstName: fallback = ExtractFirstName(Recipient.Name, true); break;
      case TFallback::LastName: fallback = ExtractLastName(Recipient.Name); break;
      case TFallback::FullName: fallback = Recipient.Name; break;
      case TFallback::Email: fallback = EmailOf(Recipient); break;
      case TFallback::Group: fallback = DefaultGroupForMerge(); break;
      case TFallback::None: break;
    }
    v = fallback;
  }
  if (!v.isEmpty()) {
    // Recipients often share a value (a company, a country): the last one's
    // text is kept. A field whose values keep changing (an address, a name)
    // is encoded without keeping its value for a while.
    if (F.Unkept > 0 && !F.DateValue) {
      --F.Unkept;
      F.LastKnown = false;
      F.Out.resize(0);
      Encode(F, v, F.Out);
      return F.Out;
    }
    if (F.LastKnown && v == QStringView(F.LastIn)) {
      F.Misses = 0;
      return F.Out;
    }
    if (++F.Misses >= kMissesBeforeUnkept) {
      F.Misses = 0;
      F.Unkept = kUnkeptRenders;
    }
    F.LastKnown = false;
    F.LastIn.resize(0);
    F.LastIn += v;
    F.Out.resize(0);
    if (F.DateValue)
      Encode(F, StoredDateText(F, F.LastIn), F.Out);
    else
      Encode(F, v, F.Out);
    F.LastKnown = true;
    return F.Out;
  }
  if (F.ConstantKnown) return F.Constant;
  if (F.Computed == TComputed::Date && F.ComputedKnown && DateTextCurrent(F) && F.ComputedIn.isSharedWith(F.DateText))
    return F.ComputedOut;
  const QString w = Computed(F);
  F.LastKnown = false;
  F.Out.resize(0);
  if (F.UserName || SameText(w, QStringLiteral("%Email_User_Name%"))) {
    Encode(F, GetEmailUserName(EmailOf(Recipient), true), F.Out);
    return F.Out;
  }
  if (F.DomainName || SameText(w, QStringLiteral("%Email_Domain_Name%"))) {
    Encode(F, GetEmailDomain(EmailOf(Recipient), false, true), F.Out);
    return F.Out;
  }
  // The sender, the signature, a file and a default are the same for every
  // recipient of the message.
  switch (F.Computed) {
    case TComputed::SenderEmail: case TComputed::SenderName: case TComputed::Signature:
    case TComputed::ReadFromFile: case TComputed::None:
      F.Constant.resize(0);
      Encode(F, w, F.Constant);
      F.ConstantKnown = true;
      return F.Constant;
    default: break;
  }
  // A date or a join date is mostly the same from one recipient to the next.
  if (F.ComputedKnown && w == F.ComputedIn) return F.ComputedOut;
  F.ComputedIn = w;
  F.ComputedOut.resize(0);
  Encode(F, w, F.ComputedOut);
  F.ComputedKnown = true;
  return F.ComputedOut;
}

void TPersonalizationTemplate::TImpl::Encode(const TTemplateField& F, QStringView Value, QString& Out) {
  QString safe;
  if (Target == TMergeTarget::FilePath) {
    safe = PathSafeValue(Value.toString());
    Value = safe;
  }
  const qsizetype start = Out.size();
  if (IsPlain(F, Value)) {
    Out += Value;
    return;
  }
  QString& a = Work[0];
  QString& b = Work[1];
  const auto work = [&] {
    a.resize(0);
    b.resize(0);
  };
  const bool enc = F.Flags & fmEnc, link = Html && (F.Flags & fmLink);
  // Most values come out of URL encoding as they are.
  const bool urlKept = enc && KeptByUrlEncoding(Value, link);
  if (!Html) {
    if (urlKept) {
      Out += Value;
    } else if (enc) {
      work();
      AppendLineSeparators(a, Value, false);
      AppendUrlEncoded(Out, a, false);
    } else {
      AppendLineSeparators(Out, Value, false);
    }
  } else {
    if (link && (urlKept || !enc)) {
      AppendHtmlLink(Out, Value, Value, IsMailAddress(Value), true);
    } else if (link) {
      work();
      AppendLineSeparators(a, Value, true);
      AppendUrlEncoded(b, a, true);
      AppendHtmlLink(Out, Value, b, IsMailAddress(Value), true);
    } else if (urlKept) {
      AppendHtmlEscaped(Out, Value);
    } else if (enc) {
      work();
      AppendLineSeparators(a, Value, true);
      AppendUrlEncoded(b, a, false);
      AppendHtmlEscaped(Out, b);
    } else if (F.Raw) {
      AppendLineSeparators(Out, Value, true);
    } else {
      AppendHtmlEscapedWithBreaks(Out, Value);
    }
  }
  if (F.Flags & fmTiCase)
    CapitalizeWordsFrom(Out, start);
  else if (F.Flags & fmUpCase)
    AsciiUpperFrom(Out, start);
  else if (F.Flags & fmLoCase)
    AsciiLowerFrom(Out, start);
}

quint8 TPersonalizationTemplate::TImpl::GroupResult(const TConditionGroup& G) const {
  std::vector<int> dynamicEntries;
  const std::vector<int>* entries = &G.Entries;
  if (G.Dynamic) {
    QString header;
    for (const TSegment& s : G.Header)
      if (s.Field >= 0)
        AppendFieldText(header, size_t(s.Field));
      else
        header += QStringView(Text).mid(s.Start, s.Length);
    for (int e = 0; e < int(Conditions.size()); ++e)
      if (Conditions[size_t(e)].F == header || Conditions[size_t(e)].Prepared == header) dynamicEntries.push_back(e);
    entries = &dynamicEntries;
  }
  if (entries->empty()) return 0;
  for (const int e : *entries)
    if (!EntryTrue[size_t(e)]) return 1;  // a condition listed as false stays false
  return 2;
}

void TPersonalizationTemplate::TImpl::Finish(QString& Out) const {
  if (Target != TMergeTarget::Subject) return;
  Out.remove(u'\r').remove(u'\n').remove(QChar(0));
}

TPersonalizationTemplate::TPersonalizationTemplate(const QString& Text, const QStringList& FieldsUsed,
                                                   TMergeTarget Target, const TMessageMergeSettings& Settings)
    : fImpl(std::make_unique<TImpl>(Text, Target, Settings)) {
  if (Settings.HasDefaults)
    for (const QString& line : Settings.Defaults) {
      const qsizetype eq = line.indexOf(u'=');
      const QString name = line.left(eq < 0 ? line.size() : eq).toUpper();
      if (!name.isEmpty() && !fImpl->DefaultsList.contains(name))
        fImpl->DefaultsList.insert(name, eq < 0 ? QString() : line.mid(eq + 1));
    }
  for (const QString& entry : FieldsUsed) fImpl->AddEntry(entry);
  fImpl->FindFields();
  fImpl->BuildProgram();
  fImpl->Views.resize(fImpl->Fields.size());
  fImpl->Writes.resize(fImpl->Fields.size());
  for (const TTemplateField& f : fImpl->Fields)
    if (f.Used) fImpl->Keys.push_back(&f.Key);
  for (const TConditionEntry& c : fImpl->Conditions) fImpl->Keys.push_back(&c.Key);
  fImpl->Stored.resize(fImpl->Keys.size());
  fImpl->Occurrences.assign(fImpl->Fields.size(), 0);
  for (const TOp& op : fImpl->Ops) {
    if (op.Kind == TOp::Field) ++fImpl->Occurrences[size_t(op.Index)];
    if (op.Kind == TOp::Literal) fImpl->LiteralLength += op.Length;
  }
  fImpl->EntryTrue.resize(fImpl->Conditions.size());
  fImpl->GroupResults.resize(fImpl->Groups.size());
}

TPersonalizationTemplate::~TPersonalizationTemplate() = default;

bool TPersonalizationTemplate::ConditionsValid() const { return fImpl->ConditionsValid; }

void TPersonalizationTemplate::Render(const TSmtpAddress& Recipient, const TFieldValueSource& Values, QString& Out) {
  TImpl& m = *fImpl;
  m.RecipientEmailKnown = false;
  m.NowKnown = false;
  size_t made = 0;
  qsizetype longest = m.LiteralLength;  // of the text the recipient's values can give
  Values.FieldValues(m.Keys.data(), m.Keys.size(), m.Stored.data());
  const std::optional<QStringView>* next = m.Stored.data();
  try {
    for (; made < m.Fields.size(); ++made) {
      TTemplateField& f = m.Fields[made];
      if (!f.Used) continue;
      const QStringView stored = (next++)->value_or(QStringView());
      QStringView& view = m.Views[made];
      quint8& write = m.Writes[made];
      write = wCopy;
      int direct = -1;
      if (!stored.isEmpty() && f.Direct) direct = m.DirectWrite(f, stored);
      if (direct >= 0) {
        view = stored;
        write = quint8(direct);
      } else if (!stored.isEmpty() && !f.DateValue && m.Target != TMergeTarget::FilePath && m.IsPlain(f, stored)) {
        view = stored;
      } else {
        view = m.Value(f, stored, Recipient);
      }
      longest += m.Occurrences[made] * WrittenLength(view, write);
    }
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("ReplacePersonalizationFields"), QStringLiteral("ERROR: ") + ExceptionMessage(e));
    Out.resize(0);
    for (const TSegment& s : m.Segments) {
      if (s.Field >= 0 && size_t(s.Field) < made)
        m.AppendFieldText(Out, size_t(s.Field));
      else
        Out.append(m.Text.constData() + s.Start, s.Length);
    }
    return m.Finish(Out);
  }
  for (size_t e = 0; e < m.Conditions.size(); ++e) {
    const std::optional<QStringView>& result = *next++;
    m.EntryTrue[e] = result && ConditionResultTrue(*result);
  }
  for (size_t g = 0; g < m.Groups.size(); ++g) m.GroupResults[g] = m.GroupResult(m.Groups[g]);

  // One walk through the program copies every stretch straight into storage
  // sized once for the longest text the recipient's values can give.
  const TOp* ops = m.Ops.data();
  const int count = int(m.Ops.size());
  const QStringView* values = m.Views.data();
  const quint8* writes = m.Writes.data();
  const quint8* results = m.GroupResults.data();
  Out.resize(longest);
  QChar* const start = Out.data();
  QChar* to = start;
  const QChar* text = m.Text.constData();
  for (int pc = 0; pc < count;) {
    const TOp& op = ops[pc];
    switch (op.Kind) {
      case TOp::Literal:
        CopyChars(to, text + op.Start, op.Length);
        to += op.Length;
        ++pc;
        break;
      case TOp::Field: {
        const QStringView v = values[op.Index];
        const quint8 write = writes[op.Index];
        if (write == wCopy) {
          CopyChars(to, v.data(), v.size());
          to += v.size();
        } else {
          to = WriteText(to, v, write);
        }
        ++pc;
        break;
      }
      case TOp::Block: {
        const quint8 result = results[op.Index];
        pc = result == 2 ? pc + 1 : (result == 1 ? op.ElseTarget : op.EndTarget);
        break;
      }
      case TOp::Jump: pc = op.EndTarget; break;
    }
  }
  Out.resize(to - start);
  m.Finish(Out);
}
