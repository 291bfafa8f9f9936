/*
 * Turns the values of one member field into chart items and legend texts. The field's kind selects
 * one of four grouping statements; BuildMemberDetail runs it on the data module's shared open
 * query, copies the rows it needs and lets AddMemberDetailItems fill bars, legend and slices
 * together. Each use of the shared query ends with PerformSQLClose, on the error path too. The
 * legend texts are a small format of their own, written by MemberDetailLegendText and split again
 * by ParseMemberDetailLegend, so those two must change together.
 */
#include "memberdb/MemberDetail.h"

#include <QLocale>

#include <array>

#include "memberdb/CustomFields.h"
#include "memberdb/FieldVocabulary.h"
#include "memberdb/ListQuery.h"
#include "memberdb/SqlText.h"
#include "memberdb/StatsChartData.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

enum { tsDaily = 0, tsWeekly = 1, tsMonthly = 2 };

// Weekly does not come here: the date statement builds its own expression for it.
QString DatePart(int TimeScale) {
  switch (TimeScale) {
    case tsDaily: return QStringLiteral("DAYOFWEEK");
    case tsMonthly: return QStringLiteral("MONTH");
    default: return QStringLiteral("YEAR");
  }
}

}  // namespace

QStringList MemberDetailTypeEntries() {
  const QStringList tops = {QStringLiteral("  Top 10 Items"), QStringLiteral("  Top 20 Items"),
                            QStringLiteral("  Top 50 Items"), QStringLiteral("  Top 100 Items")};
  return QStringList{QStringLiteral("Pie Chart")} + tops + QStringList{QString(), QStringLiteral("Bar Graph")} + tops;
}

// Index is a position in MemberDetailTypeEntries, so the two lists must stay in step. Index 8 is
// the bar graph's second top entry and gives kValues[2], 20 bars; the two chart names themselves
// show 100. The empty separator at 5 and an index out of range give Values 0, for which
// BuildMemberDetail returns the heading alone.
TMemberDetailType MemberDetailType(int Index) {
  static constexpr std::array<int, 5> kValues = {100, 10, 20, 50, 100};
  if (Index >= 0 && Index <= 4) return {kValues[size_t(Index)], mdcPie};
  if (Index >= 6 && Index <= 10) return {kValues[size_t(Index - 6)], mdcBar};
  return {};
}

TMemberDetailFieldKind MemberDetailFieldKind(TdmML& DM, const QString& FieldName) {
  // Custom fields are asked first, so a custom field wins over a date or number field of the same
  // name.
  if (CustomFieldExists(DM, FieldName)) return mdkCustom;
  if (FieldName.compare(QLatin1String("RecordDate"), Qt::CaseInsensitive) == 0 ||
      FieldName.compare(QLatin1String("Birthday"), Qt::CaseInsensitive) == 0)
    return mdkDate;
  return GetFieldValueKind(DM, FieldName) == fvkNumber ? mdkInteger : mdkPlain;
}

QString MemberDetailStatement(TdmML& DM, const TMemberDetailQuery& Q) {
  const QString f = SqlName(Q.FieldName), t = DM.SqlTableName(*DM.tblMain);
  // Only the date statement uses this order: bars run in calendar order, pie slices by falling
  // count. The other kinds have a fixed order below.
  const QString order = Q.Type.Chart == mdcBar ? SqlName(QStringLiteral("FieldAsInt")) : SqlName(QStringLiteral("FieldCount"));
  const QString desc = Q.Type.Chart == mdcBar ? QString() : QStringLiteral(" Desc");
  QString restriction;
  if (Q.GroupID >= 0) {
    // The date and custom statements already have a WHERE, so the group test joins it with AND;
    // the plain and integer ones have none and the test must open it. The member's number is
    // UserID in the custom-value table but Index in the member table.
    const bool prefixAnd = Q.Kind == mdkDate || Q.Kind == mdkCustom;
    restriction = QStringLiteral("%1 %2 in (SELECT %3 FROM %4 WHERE %5 = %6) ")
                      .arg(prefixAnd ? QStringLiteral("AND") : QStringLiteral("WHERE"),
                           SqlName(Q.Kind == mdkCustom ? QStringLiteral("UserID") : QStringLiteral("Index")),
                           SqlName(QStringLiteral("USERID")), DM.SqlTableName(*DM.tblLinks),
                           SqlName(QStringLiteral("GROUPID")))
                      .arg(Q.GroupID);
  }
  const QString count = SqlName(QStringLiteral("FieldCount"));
  switch (Q.Kind) {
    case mdkDate: {
      const QString value = Q.TimeScale == tsWeekly ? QStringLiteral("ROUND(EXTRACT(DAYOFYEAR, %1) / 7)").arg(f)
                                                    : QStringLiteral("EXTRACT(%1, %2)").arg(DatePart(Q.TimeScale), f);
      // Day zero of a TDateTime falls in 1899, so dates of that year are left out of the counts.
      return QStringLiteral("SELECT %1 as %2, COUNT(*) as %4 FROM %5 WHERE EXTRACT(YEAR, %3) <> 1899 %6Group BY %2 "
                            "Order By %7%8")
          .arg(value, SqlName(QStringLiteral("FieldAsInt")), f, count, t, restriction, order, desc);
    }
    case mdkCustom: {
      const QString v = SqlName(QStringLiteral("ValueStr"));
      // Each arg call fills the lowest markers still open, so the field number must come before
      // the restriction: it takes %5 and the restriction %6.
      return QStringLiteral("SELECT %1, COUNT(*) as %2 FROM %3 WHERE %4=%5 %6Group BY %1 Order By %2 Desc")
          .arg(v, count, DM.SqlTableName(*DM.tblAssignedCustomFields), SqlName(QStringLiteral("FieldID")))
          .arg(Q.CustomFieldID)
          .arg(restriction);
    }
    case mdkInteger:
      return QStringLiteral("SELECT %1, COUNT(*) as %2 FROM %3 %4Group BY %1 Order By %1").arg(f, count, t, restriction);
    default:
      return QStringLiteral("SELECT %1, COUNT(*) as %2 FROM %3 %4Group BY %1 Order By %2 Desc")
          .arg(f, count, t, restriction);
  }
}

QString MemberDetailDatePartText(int TimeScale, int Value) {
  const QLocale english = QLocale::c();
  switch (TimeScale) {
    // QLocale counts Monday as 1 and Sunday as 7; 0 therefore reads as Sunday as well.
    case tsDaily: return english.dayName(Value >= 1 && Value <= 6 ? Value : 7, QLocale::LongFormat);
    case tsMonthly:
      return Value >= 1 && Value <= 12 ? english.monthName(Value, QLocale::LongFormat) : QString::number(Value);
    case tsWeekly: {
      if (Value < 0) return QString::number(Value);
      static constexpr std::array<int, 12> kLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
      // The week becomes a day of a 365-day year, and the months are taken off until the rest
      // fits. Week 10 gives day 71; less 31 and 28 that leaves 12, so "Mar 12". Week 52 gives day
      // 365, "Dec 31", and later weeks are capped there.
      int d = Value * 7 + 1;
      for (int m = 0; m < 12; ++m) {
        if (d <= kLengths[size_t(m)] || m == 11)
          return english.monthName(m + 1, QLocale::ShortFormat) + QLatin1Char(' ') +
                 QString::number(std::min(d, kLengths[size_t(m)]));
        d -= kLengths[size_t(m)];
      }
      return QString::number(Value);
    }
    default: return QString::number(Value);
  }
}

void AddMemberDetailItems(const TMemberDetailQuery& Q, const std::vector<TMemberDetailRow>& Rows, int MemberTotal,
                          TMemberDetailResult& R) {
  int count = 0, sum = 0;
  const auto add = [&](const QString& Label, int Value) {
    // A count of zero or less makes no item and uses up no colour, as the colour follows the
    // number of items so far.
    if (Value <= 0) return;
    ++count;
    sum += Value;
    const TMemberDetailItem item{Label, Value, GetChartColor(count)};
    R.Bars.push_back(item);
    R.Legend << MemberDetailLegendText(item);
  };
  size_t row = 0;
  // The limit is on items added, not rows read, so skipped rows take no place. Afterwards row
  // stands at the first unused row, which tells whether some were left.
  for (; row < Rows.size() && count < Q.Type.Values; ++row) {
    QString label = Rows[row].Value.isEmpty() ? QStringLiteral("< Blank >") : Rows[row].Value;
    bool ok = false;
    int value = Rows[row].Count.toInt(&ok);
    if (!ok) value = -1;
    if (Q.Kind == mdkDate) label = MemberDetailDatePartText(Q.TimeScale, Rows[row].Value.toInt());
    add(label, value);
  }
  // With 10 values shown, 12 rows, a sum of 80 and a MemberTotal of 100, "Other" gets 20 as an
  // eleventh item. When all rows were used, no remainder is added even if the sum is below the
  // total. With nothing counted, "Unspecified" gets the whole MemberTotal, and a total of 0 adds
  // nothing.
  if (row < Rows.size() || count == 0)
    add(count > 0 ? QStringLiteral("Other") : QStringLiteral("Unspecified"), MemberTotal - sum);
  // Copied after the colours are set, so a value has the same colour in both charts.
  for (auto it = R.Bars.rbegin(); it != R.Bars.rend(); ++it) R.Slices.push_back(*it);
}

TMemberDetailResult BuildMemberDetail(TdmML& DM, const TMemberDetailQuery& Q, const QString& FieldCaption,
                                      int MemberTotal) {
  TMemberDetailResult result;
  result.Title = QStringLiteral("Membership by %1").arg(FieldCaption);
  result.Legend << QStringLiteral("^") + result.Title;
  if (Q.FieldName.isEmpty() || Q.Type.Values <= 0) return result;
  try {
    // When this answers False the result keeps its heading, with no items and no Error text.
    if (DM.PerformSQLOpen(MemberDetailStatement(DM, Q), false, QString(), QString(), 0)) {
      std::vector<TMemberDetailRow> rows;
      TLORNEXQuery& q = DM.qryOtherOpen->Query();
      // Rows are read until one more than the items shown has counted, which
      // tells that some were left.
      int counted = 0;
      for (q.First(); !q.Eof() && counted <= Q.Type.Values; q.Next()) {
        rows.push_back({q.Field(0)->AsString(), q.Field(1)->AsString()});
        if (rows.back().Count.toInt() > 0) ++counted;
      }
      AddMemberDetailItems(Q, rows, MemberTotal, result);
    }
    DM.PerformSQLClose();
  } catch (const std::exception& e) {
    DM.PerformSQLClose();
    // The exception may come after some items were added; they are dropped so that an error does
    // not appear beside half a chart. The first legend text is the heading set above.
    result.Bars.clear();
    result.Slices.clear();
    result.Legend = QStringList{result.Legend.first()};
    result.Error = QString::fromUtf8(e.what());
  }
  return result;
}

QString MemberDetailLegendText(const TMemberDetailItem& Item) {
  return Item.Label + QLatin1Char('~') + QString::number(Item.Value) + QLatin1Char('~') + Item.Color.name();
}

TMemberDetailLegend ParseMemberDetailLegend(const QString& Text) {
  TMemberDetailLegend legend;
  // Split from the right: a label may hold "~" itself.
  const qsizetype colourAt = Text.lastIndexOf(QLatin1Char('~'));
  // With the only "~" at position 0 the start would be -1, which Qt takes as the last character,
  // and the same "~" would be found again. "A~B~12~#ff0000" splits into the label "A~B", count 12
  // and the colour.
  const qsizetype countAt = colourAt > 0 ? Text.lastIndexOf(QLatin1Char('~'), colourAt - 1) : -1;
  bool counted = false;
  if (countAt >= 0) legend.Count = Text.mid(countAt + 1, colourAt - countAt - 1).toInt(&counted);
  // Without a readable count the whole text is a heading or a bare label, whatever "~" it holds. A
  // leading "^" is looked at only here, so an item's label may start with one.
  if (!counted) {
    legend.Heading = Text.startsWith(QLatin1Char('^'));
    legend.Label = legend.Heading ? Text.mid(1) : Text;
    legend.Count = 0;
    return legend;
  }
  legend.Label = Text.left(countAt);
  legend.Color = QColor::fromString(Text.mid(colourAt + 1));
  return legend;
}
