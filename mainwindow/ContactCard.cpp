#include "mainwindow/ContactCard.h"

#include <QCoreApplication>
#include <QFile>

#include "foundation/QVTAddress.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr qint64 kMaxCssBytes = 256 * 1024;

QString ProgramCss() {
  QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/HtmlCss.txt"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.read(kMaxCssBytes));
}

}  // namespace

QStringList MemberCardLines(TdmML& DM) {
  TLORNEXTable& m = *DM.tblMain;
  auto text = [&](const char* Name) { return m.FieldByName(Name)->AsString().trimmed(); };
  QStringList lines;
  auto add = [&](const QString& Line) {
    if (!Line.trimmed().isEmpty()) lines << Line.trimmed();
  };
  add(QStringList{text("Title"), text("FullName")}.join(u' '));
  add(text("Email"));
  add(text("Company"));
  for (const QString& line : BarsToLineBreaks(LineBreaksToBars(text("Address")), false).split(QStringLiteral("\r\n")))
    add(line);
  add(QStringList{text("City"), text("State"), text("ZIP")}.join(u' '));
  add(text("Country"));
  if (!text("Phone").isEmpty()) add(QStringLiteral("Phone: ") + text("Phone"));
  const QString mobile = GetCurrentMemberMobile(DM);
  if (!mobile.isEmpty()) add(QStringLiteral("Mobile: ") + mobile);
  if (!text("Fax").isEmpty()) add(QStringLiteral("Fax: ") + text("Fax"));
  return lines;
}

QString ContactCardPage(const QStringList& Lines, const QString& Css) {
  QString html = QStringLiteral("<HTML>\r\n<HEAD>\r\n<TITLE>Contact Card</TITLE>\r\n");
  if (!Css.isEmpty()) html += Css + QStringLiteral("\r\n");
  html += QStringLiteral("</HEAD>\r\n<BODY>\r\n");
  for (const QString& line : Lines) html += line.toHtmlEscaped() + QStringLiteral("<BR>\r\n");
  html += QStringLiteral("</BODY></HTML>");
  return html;
}

QString BuildContactCardHtml(TdmML& DM) { return ContactCardPage(MemberCardLines(DM), ProgramCss()); }
