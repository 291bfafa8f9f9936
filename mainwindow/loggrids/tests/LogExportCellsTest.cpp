/*
 * Checks how one row of a log page becomes export cells: which fields a page exports, the heading
 * of each column, and the text of a cell with its AsText flag. RowOf builds the rows from a map,
 * so no table or grid is opened. The header and data tests run a table of cases through one loop,
 * and a failure is reported with the field's name.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "mainwindow/loggrids/LogExportCells.h"
#include "mainwindow/loggrids/LogGridRules.h"

namespace {

// Values is captured by copy, so the row stays usable after the map passed in is gone. A field
// missing from the map reads as an invalid QVariant, and only the ID list "3,4" has group names.
TLogExportRow RowOf(const QMap<QString, QVariant>& Values) {
  TLogExportRow row;
  row.Value = [Values](const QString& Field) { return Values.value(Field); };
  row.GroupNames = [](const QString& IDs) { return IDs == "3,4" ? QString("News,Sales") : QString(); };
  return row;
}

TEST(LogExportCells, TheFieldsOfEachPage) {
  EXPECT_EQ(LogExportFields(lpErrors).Fields.size(), 10);
  EXPECT_EQ(LogExportFields(lpSendLog).NameField, "SenderName");
  EXPECT_EQ(LogExportFields(lpSendLog).EmailField, "SenderEmail");
  EXPECT_TRUE(LogExportFields(lpHistory).NameField.isEmpty());
  EXPECT_EQ(LogExportFields(lpDoubleOpt).Title, "Double Opt-In");
  // lpCount passed as a page gives an empty field list rather than a failure.
  EXPECT_TRUE(LogExportFields(lpCount).Fields.isEmpty());
}

// The page takes part in the choice: "Index" becomes "Confirmation ID" on lpDoubleOpt but keeps
// its label on lpHistory. Most cases pass an empty label to show that the heading does not come
// from it.
TEST(LogExportCells, HeaderCells) {
  const struct {
    int Page;
    const char *Field, *Label, *Expected;
  } cases[] = {{lpRemovals, "WasBounce", "WasBounce", "Reason"}, {lpSendLog, "SenderIsAdmin", "", "Type"},
               {lpSendLog, "SendLogFile", "", "Log Filename"},  {lpSendLog, "HTMLFormat", "", "Format"},
               {lpSendLog, "PlainTextBody", "", "Plain Text Body"}, {lpHistory, "HistoryCode", "History Item", "Type"},
               {lpDoubleOpt, "Index", "Index", "Confirmation ID"},  {lpHistory, "Index", "Index", "Index"},
               {lpErrors, "Email", "E-mail", "E-mail"}};
  for (const auto& c : cases) EXPECT_EQ(LogExportHeaderCell(c.Page, c.Field, c.Label), c.Expected) << c.Field;
}

// A null WasBounce means "Deleted" and must not be read as false, which means "Unsubscribed". A
// UserID of 0, as number or as text, gives an empty cell. The Notes value has to reach GroupNames
// as exactly "3,4", without the line after it, or the expected names would not come back.
TEST(LogExportCells, DataCells) {
  const struct {
    int Page;
    const char* Field;
    QMap<QString, QVariant> Row;
    QString Text;
    bool AsText;
  } cases[] = {
      {lpErrors, "Action", {{"Action", 100}}, "Subscribe", true},
      {lpErrors, "Language", {{"Language", "de"}}, "German", false},
      {lpDoubleOpt, "Action", {{"Action", -1}}, "Unsubscribe", true},
      {lpDoubleOpt, "UserID", {{"UserID", 0}}, "", true},
      {lpDoubleOpt, "UserID", {{"UserID", 12}}, "12", false},
      {lpRemovals, "WasBounce", {{"WasBounce", QVariant()}}, "Deleted", true},
      {lpRemovals, "WasBounce", {{"WasBounce", true}}, "Undeliverable", true},
      {lpRemovals, "WasBounce", {{"WasBounce", false}}, "Unsubscribed", true},
      {lpRemovals, "WasBounce", {{"WasBounce", "maybe"}}, "", true},
      {lpRemovals, "Notes", {{"Notes", "3,4\r\nnote"}}, "News,Sales", false},
      {lpSendLog, "SenderIsAdmin", {{"SenderIsAdmin", true}, {"ExtraInt", 2}}, "SMS", true},
      {lpSendLog, "SenderIsAdmin", {{"SenderIsAdmin", true}, {"ExtraInt", 3}}, "Postal", true},
      {lpSendLog, "SenderIsAdmin", {{"SenderIsAdmin", true}, {"ExtraInt", 4}}, "Automated Email", true},
      {lpSendLog, "SenderIsAdmin", {{"SenderIsAdmin", true}, {"ExtraInt", 1}}, "Email", true},
      {lpSendLog, "SenderIsAdmin", {{"SenderIsAdmin", false}}, "Member Email", true},
      {lpSendLog, "HTMLFormat", {{"HTMLFormat", true}}, "HTML", true},
      {lpSendLog, "HTMLFormat", {{"HTMLFormat", false}}, "Plain Text", true},
      {lpHistory, "HistoryCode", {{"HistoryCode", 1000}}, "Admin changed membership", true},
      {lpHistory, "UserID", {{"UserID", "0"}}, "", true},
      {lpSendLog, "Subject", {{"Subject", "Hello"}}, "Hello", false},
  };
  for (const auto& c : cases) {
    const TLogExportCell cell = LogExportCell(c.Page, c.Field, RowOf(c.Row));
    EXPECT_EQ(cell.Text, c.Text) << c.Field;
    EXPECT_EQ(cell.AsText, c.AsText) << c.Field;
  }
  // This text draws on two fields: HistoryCode 4003 supplies the sentence and Detail only its
  // ending, so a row holding just the requested field would not be enough.
  const TLogExportCell detail = LogExportCell(
      lpHistory, "Detail", RowOf({{"Email", "a@example.com"}, {"HistoryCode", 4003}, {"Detail", "Ann (PC)"}}));
  EXPECT_TRUE(detail.AsText);
  EXPECT_EQ(detail.Text, "Mailing list was opened by Ann (PC)");
}

}  // namespace
