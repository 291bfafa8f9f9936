#include "memberdb/MemberSearch.h"

#include <QDate>

#include "foundation/DateRoutines.h"
#include "foundation/Exceptions.h"
#include "foundation/TextRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/CustomFields.h"
#include "memberdb/FieldVocabulary.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/GroupReports.h"
#include "memberdb/HistoryCriteria.h"
#include "memberdb/HistoryQueries.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/MemberRecordServices.h"
#include "memberdb/SearchConditionSQL.h"
#include "memberdb/SendHistoryAccessors.h"
#include "memberdb/dmML.h"
#include "foundation/ConditionOperators.h"

namespace {

const QString kMarkerField = QStringLiteral("SearchHit");
const QString kRecentHeading = QStringLiteral("!Recently Used");
constexpr int kDescriptionLimit = 60;

bool IsNegative(int Evaluator) { return Evaluator == 1 || Evaluator == 3 || Evaluator == 11; }
bool IsRange(int Evaluator) { return Evaluator == 10 || Evaluator == 11; }
bool NeedsNoValue(int Evaluator) { return Evaluator == 8 || Evaluator == 9; }

// An ISO date as a day number; EError for anything else.
TDateTime IsoDay(const QString& Text) {
  const QDate Date = QDate::fromString(Text.trimmed().left(10), Qt::ISODate);
  if (!Date.isValid()) throw EError("Invalid date: " + Text);
  return EncodeDateTime(Date);
}

QString OperatorText(int Evaluator) {
  static const char* const kTexts[] = {"=", "<>", "*=", "*<>", "<", "<=", ">", ">=", "<>~", "=~", ">*<", "*</>*"};
  if (Evaluator < 0 || Evaluator > 11) throw EError(QStringLiteral("Unknown Evaluator"));
  return QString::fromLatin1(kTexts[Evaluator]);
}

// The group IDs of a group step.
QString GroupIDsOfStep(TdmML& DM, const TSearchStep& Step) {
  QString IDs;
  switch (Step.Evaluator) {
    case 0: case 1: IDs = GetGroupIDList(DM, Step.Value, true, false, false); break;
    case 3: IDs = FindGroupsByCondition(DM, QStringLiteral("*="), Step.Value, QString()); break;
    case 10: case 11:
      IDs = FindGroupsByCondition(DM, QStringLiteral(">*<"), Step.Value + "," + Step.Value2,
                                  QStringLiteral("No groups could be found that matched your search terms."));
      break;
    default:
      IDs = FindGroupsByCondition(DM, OperatorText(Step.Evaluator), Step.Value,
                                  QStringLiteral("No groups could be found that matched your search terms."));
  }
  return IDs.isEmpty() ? QStringLiteral("-1") : IDs;
}

// The date condition of a history step on the rows' Date.
THistoryDateCondition HistoryDateOfStep(const TSearchStep& Step) {
  THistoryDateCondition Date;
  if (Step.Value.trimmed().isEmpty() || NeedsNoValue(Step.Evaluator)) return Date;
  Date.Evaluator = Step.Evaluator;
  Date.Value = IsoDay(Step.Value);
  if (!Step.Value2.trimmed().isEmpty()) Date.Value2 = IsoDay(Step.Value2);
  return Date;
}

}  // namespace

QStringList ExpandSearchValues(const QString& FieldName, const QString& Value) {
  QStringList Items;
  QString Item;
  bool Quoted = false;
  for (const QChar C : Value + u',') {
    if (C == u'"') Quoted = !Quoted;
    else if (C == u',' && !Quoted) {
      Item = Item.trimmed();
      if (!Item.isEmpty()) Items << Item;
      Item.clear();
    } else
      Item += C;
  }
  for (QString& Text : Items) {
    if (FieldName.compare(QLatin1String("Language"), Qt::CaseInsensitive) == 0) {
      Text = MemberRecords::LanguageNameToCode(Text);
    } else if (FieldName.compare(QLatin1String("Sex"), Qt::CaseInsensitive) == 0) {
      const QChar First = Text.at(0).toUpper();
      Text = First == u'F' || First == u'M' ? QString(First) : QString();
    }
  }
  return Items;
}

QString FindGroupsByCondition(TdmML& DM, const QString& Operator, const QString& Value, const QString& Message) {
  QStringList Names;
  for (const QString& Name : GetGroupNameList(DM, false))
    if (EvaluateCondition(Name, Operator, Value, false)) Names << Name;
  if (Names.isEmpty()) {
    if (!Message.isEmpty()) ShowUserMessage(TMessageKind::Information, Message);
    return QStringLiteral("-1");
  }
  return GetGroupIDList(DM, Names.join(u','), false, false, false);
}

QString BuildSearchStepSQL(TdmML& DM, const TSearchStep& Step, int CurrentHit, int& ResultHit) {
  TSearchStep S = Step;
  if (!IsRange(S.Evaluator)) S.Value2.clear();
  // A date "is" or "is not" covers the whole day.
  if (S.Kind == fvkDate && (S.Evaluator == 0 || S.Evaluator == 1))
    S.Value2 = QDate::fromString(S.Value.trimmed().left(10), Qt::ISODate).addDays(1).toString(Qt::ISODate);
  if (NeedsNoValue(S.Evaluator)) S.Value.clear();

  // Within the results the condition is applied to the current members and
  // they get a new number; otherwise a new search writes a new number, adding
  // writes the current one and removing writes 0.
  const bool Within = S.SearchType == stWithinResults;
  const int Restrict = Within ? CurrentHit : -1;
  const auto NewOrCurrent = [&]() {
    if (S.SearchType == stAddToResults) return CurrentHit;
    if (S.SearchType == stRemoveFromResults) return 0;
    return NextFilterMarkerAbove(DM, kMarkerField);
  };

  QString CustomFieldName;
  QString Field = S.FieldName;
  QStringList Values;
  switch (S.Kind) {
    case fvkGroup: {
      const QString IDs = GroupIDsOfStep(DM, S);
      const int Marker = NewOrCurrent();
      ResultHit = S.SearchType == stRemoveFromResults ? CurrentHit : Marker;
      return BuildGroupMarkSQL(DM, kMarkerField, Marker, IDs, Restrict, IsNegative(S.Evaluator));
    }
    case fvkSentMessage: {
      QString Text = S.Value;
      int Image = -1;
      const int MessageID = ParseSentMessageTag(Text, Image);
      if (MessageID < 0) return QString();
      if (Field.compare(QLatin1String("AdminSentMsgID"), Qt::CaseInsensitive) == 0) {
        Values = {QString::number(MessageID)};
        break;
      }
      const int Marker = NewOrCurrent();
      ResultHit = S.SearchType == stRemoveFromResults ? CurrentHit : Marker;
      return BuildMessageHistoryUpdateSQL(DM, kMarkerField, Marker, Field, MessageID, S.Evaluator == 1, Restrict);
    }
    case fvkHistoryCode: {
      const QString Codes = GetHistoryCriterionCodes(ParseHistoryCriterion(Field));
      const THistoryDateCondition Date = HistoryDateOfStep(S);
      const int Marker = NewOrCurrent();
      ResultHit = S.SearchType == stRemoveFromResults ? CurrentHit : Marker;
      return BuildHistoryCodesUpdateSQL(DM, kMarkerField, Marker, Codes, Restrict, false, Date);
    }
    case fvkCustomField:
      CustomFieldName = Field;
      Field = QStringLiteral("CustomFields");
      Values = ExpandSearchValues(Field, S.Value);
      break;
    default:
      Values = S.Kind == fvkAnnualDate || S.Kind == fvkDate ? QStringList{S.Value} : ExpandSearchValues(Field, S.Value);
  }
  // Built before a marker is taken, so that a refused value takes none.
  (void)BuildSearchUpdateSQL(DM, Field, S.Kind, S.Evaluator, Values, S.Value2, 0, Restrict, CustomFieldName);
  const int Marker = NewOrCurrent();
  ResultHit = S.SearchType == stRemoveFromResults ? CurrentHit : Marker;
  return BuildSearchUpdateSQL(DM, Field, S.Kind, S.Evaluator, Values, S.Value2, Marker, Restrict, CustomFieldName);
}

QString DescribeSearchStep(const QString& FieldCaption, const TSearchStep& Step) {
  QString Caption = FieldCaption;
  if (Caption.startsWith(u'!')) Caption.remove(0, 1);
  const bool DateWording = Step.Kind == fvkText || Step.Kind == fvkDate || Step.Kind == fvkAnnualDate;
  const QString Operator = ConditionOperatorCaption(quint8(Step.Evaluator), DateWording).toLower();
  if (NeedsNoValue(Step.Evaluator)) return QStringLiteral("%1 %2").arg(Caption, Operator);
  const auto Shown = [&](const QString& Given) {
    if (Step.Kind == fvkAnnualDate) {
      const int Number = Given.trimmed().toInt();
      return QDate(2000, qBound(1, Number / 100, 12), qBound(1, Number % 100, 31)).toString(QStringLiteral("MMM d"));
    }
    QString Text = Given;
    int Image = -1;
    ParseSentMessageTag(Text, Image);
    Text.replace(u',', QLatin1String(", "));
    if (Step.Kind == fvkText) Text = "\"" + Text + "\"";
    if (Text.size() > kDescriptionLimit) {
      if (Step.Kind == fvkCountry || Step.Kind == fvkLanguage || Step.Kind == fvkGroup)
        return QStringLiteral("within selection");
      return TruncateText(Text, kDescriptionLimit, true);
    }
    return Text;
  };
  if (IsRange(Step.Evaluator))
    return QStringLiteral("%1 %2 %3 and %4").arg(Caption, Operator, Shown(Step.Value), Shown(Step.Value2));
  return QStringLiteral("%1 %2 %3").arg(Caption, Operator, Shown(Step.Value));
}

QString SearchStepLine(const QString& Description, int SearchType) {
  switch (SearchType) {
    case stWithinResults: return "AND " + Description;
    case stAddToResults: return "OR " + Description;
    case stRemoveFromResults: return "AND NOT " + Description;
    default: return Description;
  }
}

void AddRecentSearchField(QStringList& Items, const QString& Text) {
  if (Items.isEmpty() || Items.first() != kRecentHeading) Items = QStringList{kRecentHeading, QString()} + Items;
  const qsizetype End = Items.indexOf(QString(), 1);
  for (qsizetype I = End - 1; I >= 1; --I)
    if (Items.at(I) == Text) Items.removeAt(I);
  Items.insert(1, Text);
  qsizetype Separator = Items.indexOf(QString(), 1);
  while (Separator - 1 > MaxRecentSearchFields) Items.removeAt(--Separator);
}

QStringList RecentSearchFieldsOf(const QStringList& Items) {
  if (Items.isEmpty() || Items.first() != kRecentHeading) return {};
  const qsizetype End = Items.indexOf(QString(), 1);
  return Items.mid(1, (End < 0 ? Items.size() : End) - 1);
}
