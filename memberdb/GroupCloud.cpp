/*
 * Builds a web page that shows the live groups as a word cloud with a legend, and saves it as
 * UTF-8. BuildGroupCloudHTML compares a stamp, reads the style, finds the largest membership, and
 * then writes one entry for each group that has members. Names and legend samples go through the
 * same GroupCloudFontSize and LightenByAge, so the legend matches the cloud. Group figures come
 * from the shared group information cache, while the largest membership is queried from the table.
 */
#include "memberdb/GroupCloud.h"

#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "foundation/DateRoutines.h"
#include "foundation/Exceptions.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/IniFile.h"
#include "foundation/NumberRoutines.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "memberdb/GroupInformationCache.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/ListQuery.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kStyle = QStringLiteral("Style");

QColor ReadColor(TCustomIniFile& Ini, const char* Key, const QColor& Default) {
  const QString text = Ini.ReadString(kStyle, QLatin1String(Key), QString()).trimmed();
  // Only text of the form "#RRGGBB" reaches the converter; an empty or malformed setting gives
  // Default.
  const QColor c = text.size() == 7 && text.startsWith('#') ? HtmlColorToColor(text) : QColor();
  return c.isValid() ? c : Default;
}

int LargestGroup(TdmML& DM) {
  // Stays 0 when the query fails or has no row, and GroupCloudFontSize then gives every name the
  // smallest size.
  int max = 0;
  const QString sql = QStringLiteral("SELECT Max(%1) FROM %2 WHERE (%3=False)")
                          .arg(SqlName("MemberCount"), DM.SqlTableName(*DM.tblGroups), SqlName("GroupDeleted"));
  if (DM.PerformSQLOpen(sql, false, QString(), QString(), 0)) {
    TLORNEXQuery& q = DM.qryOtherOpen->Query();
    q.First();
    if (!q.Eof()) max = q.Field(0)->AsInteger();
  }
  DM.PerformSQLClose();
  return max;
}

}  // namespace

QColor LightenByAge(const QColor& Color, int Days) {
  // The share of 1095 days is rounded to whole per cent and held to 0..85, so old names stay
  // readable on the white page. 365 days give 33 and 730 give 67; from 926 days on it is 85. A
  // date in the future counts as 0.
  const int p = std::clamp(int(std::lround(std::max(Days, 0) * 100.0 / 1095)), 0, 85);
  // Moves a channel p per cent of the way to 255: 93 with p 33 becomes 93 + 53 = 146.
  const auto lift = [p](int c) { return c + int(std::lround((255 - c) * p / 100.0)); };
  return QColor(lift(Color.red()), lift(Color.green()), lift(Color.blue()));
}

int GroupCloudFontSize(int Count, int Max) {
  // Sizes run from 8 to 60 while Count lies between 0 and Max: 250 of 1000 gives 13 + 8 = 21. The
  // test on Max avoids a division by zero.
  return (Max > 0 ? int(std::lround(Count * 52.0 / Max)) : 0) + 8;
}

int GroupCloudLegendBase(int Max) {
  if (Max < 10) return std::max(Max, 0);
  // For 4321 the loop stops at power 1000, and the integer division 4321 / 1000 * 1000 leaves
  // 4000. Testing Max / power keeps power from growing beyond Max.
  int power = 1;
  while (Max / power >= 10) power *= 10;
  return Max / power * power;
}

// The apostrophe is replaced last; done first, the "&" of its entity would itself be escaped.
QString GroupCloudEscape(const QString& Text) { return EscapeHtmlText(Text).replace('\'', QLatin1String("&#39;")); }

bool BuildGroupCloudHTML(TdmML& DM, const QString& FileName, bool OnlyWhenChanged) {
  const THourglass hourglass = ShowHourglass();
  try {
    FilterGroupsTableToActive(DM, false);
    TMemIniFile ini(GetSettingsIniFilename());
    const QString name = DM.DatabaseProperties.DatabaseName;
    // The stamp changes with the day, the list's name or its number of distinct members; a change
    // of group membership that leaves these alone does not alter it.
    const QString stamp = QStringLiteral("%1 (%2, %3)")
                              .arg(DateToShortText(CurrentDate()), name)
                              .arg(DM.DatabaseProperties.UniqueRecords);
    const QString stored = ini.ReadString(kStyle, QStringLiteral("GroupCloudLastCreatedDate"), QString());
    if (OnlyWhenChanged && stored == stamp) return false;
    TGroupCloudStyle s;
    s.Font = ini.ReadString(kStyle, QStringLiteral("GroupCloudFont"), s.Font);
    s.TextColor = ReadColor(ini, "GroupCloudTextColor", s.TextColor);
    s.NoChangeColor = ReadColor(ini, "GroupCloudNoChangeColor", s.NoChangeColor);
    s.LockedGroupColor = ReadColor(ini, "GroupCloudLockedGroupColor", s.LockedGroupColor);
    s.BigIncreaseColor = ReadColor(ini, "GroupCloudBigIncreaseColor", s.BigIncreaseColor);
    s.BigDecreaseColor = ReadColor(ini, "GroupCloudBigDecreaseColor", s.BigDecreaseColor);
    // Writing the values back gives the section every style key, and replaces a malformed colour
    // with the default that was used for it.
    if (stored != stamp) {
      ini.WriteString(kStyle, QStringLiteral("GroupCloudLastCreatedDate"), stamp);
      ini.WriteString(kStyle, QStringLiteral("GroupCloudFont"), s.Font);
      ini.WriteString(kStyle, QStringLiteral("GroupCloudTextColor"), ColorToHtmlColor(s.TextColor));
      ini.WriteString(kStyle, QStringLiteral("GroupCloudNoChangeColor"), ColorToHtmlColor(s.NoChangeColor));
      ini.WriteString(kStyle, QStringLiteral("GroupCloudLockedGroupColor"), ColorToHtmlColor(s.LockedGroupColor));
      ini.WriteString(kStyle, QStringLiteral("GroupCloudBigIncreaseColor"), ColorToHtmlColor(s.BigIncreaseColor));
      ini.WriteString(kStyle, QStringLiteral("GroupCloudBigDecreaseColor"), ColorToHtmlColor(s.BigDecreaseColor));
      ini.UpdateFile();
    }
    const int max = LargestGroup(DM);
    const QString font = GroupCloudEscape(s.Font);
    const QString title = GroupCloudEscape(name);
    const QString nbsp = QStringLiteral("&#160;");
    QStringList page;
    page << QStringLiteral(
                "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">")
         << QStringLiteral("<HTML>") << QStringLiteral("<HEAD>")
         << QStringLiteral("<TITLE>%1 Group Cloud</TITLE>").arg(title)
         << QStringLiteral("<style  TYPE=\"text/css\">") << QStringLiteral("<!--")
         << QStringLiteral("body { background: white; color: %1; font-family:%2; }")
                .arg(ColorToHtmlColor(s.TextColor), font)
         << QStringLiteral("td   { border: 0px; }") << QStringLiteral("-->") << QStringLiteral("</style>")
         << QStringLiteral("</HEAD>") << QStringLiteral("<BODY>")
         << QStringLiteral("<P><div align=\"center\"><span style=\"font-size: 32pt; font-weight: bold;\">%1 Group "
                           "Cloud</span></div></P>")
                .arg(title)
         << QStringLiteral("<div style=\"margin:60px 80px;\" align=\"center\">");
    bool lockedSeen = false;
    for (const QString& group : GetGroupNameList(DM, false)) {
      const TGroupDisplayInfo info = GetGroupDisplayInfo(DM, GroupInformationCache(), group);
      const int trend = GetGroupTrend(info);
      // Line breaks become character references after the escaping, as otherwise their "&" would
      // be escaped and the tooltip would show the code.
      const QString hint =
          GroupCloudEscape(GetGroupHintText(DM, GroupInformationCache(), group)).replace(QLatin1String("\r\n"), "&#10;");
      // A group without a join date is treated as three years old and so gets the strongest
      // fading.
      const int age = info.LastJoinDate > 0 ? int(std::floor(CurrentDateTime() - info.LastJoinDate)) : 1095;
      QColor colour = s.NoChangeColor;
      // Locked wins over the trend. Both growth codes, 123 and 159, share one colour, as do both
      // loss codes, 124 and 160; the code for no movement keeps NoChangeColor.
      if (info.Glyph == 99) {
        colour = s.LockedGroupColor;
        lockedSeen = true;
      } else if (trend == 123 || trend == 159) {
        colour = s.BigIncreaseColor;
      } else if (trend == 124 || trend == 160) {
        colour = s.BigDecreaseColor;
      }
      // Groups without members get no entry in the cloud.
      if (info.MemberCount < 1) continue;
      page << QStringLiteral("<a title=\"%1\" style=\"font-family: %2; color: %3;font-size: %4px;\">%5</a> %6%6")
                  .arg(hint, font, ColorToHtmlColor(LightenByAge(colour, age)))
                  .arg(GroupCloudFontSize(info.MemberCount, max))
                  .arg(GroupCloudEscape(group), nbsp);
    }
    const auto caption = [](const QString& Text) {
      return QStringLiteral("<td style=\"font-size: 11px;font-weight: bold;\">%1</td>").arg(Text);
    };
    page << QStringLiteral("</div>") << QStringLiteral("<p>%1</p>").arg(nbsp) << QStringLiteral("<p>%1</p>").arg(nbsp)
         << QStringLiteral(
                "<table border=\"1\" cellpadding=\"8\" cellspacing=\"4\" align=\"center\" bordercolor=\"#E6E6E6\">")
         << QStringLiteral("<tr>")
         << QStringLiteral("<td ColSpan=\"2\" style=\"font-size: 16px;font-weight: bold;\" align=\"center\">Legend</td>")
         << QStringLiteral("</tr>");
    // The samples are the base, its half from 50 up and its tenth from 100 up. A largest group of
    // 4321 shows 4000, 2000 and 400 at 56, 32 and 13 pixels; one of 49 shows only 40.
    const int base = GroupCloudLegendBase(max);
    QString samples;
    const auto sample = [&](int Count) {
      samples += QStringLiteral("<span style=\"font-size: %1px;\">%2</span>%3 %3 %3")
                     .arg(GroupCloudFontSize(Count, max))
                     .arg(IntToStrSep(Count), nbsp);
    };
    sample(base);
    if (base > 49) sample(base / 2);
    if (base > 99) sample(base / 10);
    page << QStringLiteral("<tr>") << caption(QStringLiteral("Membership")) << QStringLiteral("<td>") << samples
         << QStringLiteral("</td>") << QStringLiteral("</tr>");
    QString activity;
    // Appends to activity by reference, so the string must be cleared before the same helper fills
    // the next row.
    const auto word = [&](const QColor& Colour, const char* Text) {
      activity += QStringLiteral("<span style=\"color: %1; font-size: 11px;\">%2%3 %3 %3 </span>")
                      .arg(ColorToHtmlColor(Colour), QLatin1String(Text), nbsp);
    };
    word(s.BigIncreaseColor, "Growing");
    word(s.NoChangeColor, "Static");
    word(s.BigDecreaseColor, "Shrinking");
    if (lockedSeen) word(s.LockedGroupColor, "Locked");
    page << QStringLiteral("<tr>") << caption(QStringLiteral("Activity")) << QStringLiteral("<td>") << activity
         << QStringLiteral("</td>") << QStringLiteral("</tr>");
    activity.clear();
    // The four samples are the text colour lightened by 0, 33, 67 and 85 per cent.
    word(LightenByAge(s.TextColor, 0), "Recent");
    word(LightenByAge(s.TextColor, 365), "One year ago");
    word(LightenByAge(s.TextColor, 730), "two years ago");
    word(LightenByAge(s.TextColor, 1095), "Three years ago");
    page << QStringLiteral("<tr>") << caption(QStringLiteral("Last Subscription%1%1%1%1").arg(nbsp))
         << QStringLiteral("<td>") << activity << QStringLiteral("</td>") << QStringLiteral("</tr>")
         << QStringLiteral("</table>") << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");

    // QSaveFile writes to a temporary file and replaces FileName only in commit, so an earlier
    // page survives a failed write.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly)) throw EError(file.errorString());
    const QByteArray bytes = (page.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    // A short write throws before commit is reached.
    if (file.write(bytes) != bytes.size() || !file.commit()) throw EError(file.errorString());
    return true;
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered generating your Group Cloud: ") + QString::fromUtf8(e.what()));
  }
  return false;
}
