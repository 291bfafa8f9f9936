/*
 * Checks the HTML generated from the wizard's choices. DefaultInput builds one common set of
 * choices, and each test changes just what it is about before calling GenerateWebFormHTML. Whole
 * pages are compared with stored ones line by line, single rules by searching the text, and
 * escaping by letting a real HTML parser read the page back. The three flags passed along ask, in
 * order, for the whole page instead of the form alone, for the preview, and for a link to the
 * copied style.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "foundation/WebFormMapping.h"
#include "incoming/webforms/WebFormHtml.h"
#include "incoming/webforms/WebFormTypes.h"
#include "incoming/webforms/tests/FormInputs.h"

namespace {

// The choices of a fresh wizard over the default schema and a small database.
TWebFormHtmlInput DefaultInput(TWebFormType Type) {
  TWebFormHtmlInput in;
  in.Labels = WebFormDefaultFields();
  in.Choices.WebFormType = Type;
  in.Choices.Heading = QString::fromUtf8(WebFormTypeInfo(Type).Heading);
  in.Choices.Group = "General";
  in.Choices.DestEmail = "list@example.com";
  in.Choices.Subject = "Submission from your web site";
  // The list runs from code 6 at index 0 to code 18 at index 12, then Member No at 13 and
  // Newsletter at 14. The indexes below rely on this order.
  in.Choices.Fields = WebFormWizardFieldList(in.Labels, true, {{"Member No", false}, {"Newsletter", true}});
  // Codes from 15 up and custom fields start unchecked, so they are switched on by hand; Member No
  // stays off.
  in.Choices.Fields[9].Checked = true;    // Title
  in.Choices.Fields[11].Checked = true;   // Sex
  in.Choices.Fields[12].Checked = true;   // Language
  in.Choices.Fields[14].Checked = true;   // Newsletter
  // Only the display text changes. The label stays "Address" and remains the input's name.
  in.Choices.Fields[1].Display = "Street";  // Address shown as "Street"
  in.StyleFile = "/opt/quorvant/Styles/Default.css";
  in.Groups = {"Chess", "General"};
  in.DefaultGroup = "General";
  in.Countries = {"Australia", "USA"};
  in.Languages = {"English", "German"};
  in.AckLanguage = "German";
  return in;
}

QString Expected(const QString& Name) {
  QFile f(QStringLiteral(QVT_WEBFORMS_DATA "/") + Name);
  // EXPECT is used because ASSERT cannot return from a function with a result. A file that does
  // not open yields an empty text, so the comparison fails as well.
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Name.toStdString();
  return QString::fromUtf8(f.readAll());
}

// Compares line by line, so a difference names its line.
void ExpectSameLines(const QString& Actual, const QString& Wanted, const QString& Name) {
  const QStringList a = Actual.split('\n'), w = Wanted.split('\n');
  for (int i = 0; i < std::max(a.size(), w.size()); ++i)
    ASSERT_EQ(a.value(i, "<none>"), w.value(i, "<none>")) << Name.toStdString() << " line " << i + 1;
}

TEST(WebFormHtml, EachTypeOverTheDefaultSchemaGivesItsPage) {
  struct {
    TWebFormType type;
    TWebFormGroupBox box;
    TWebFormNameBoxes names;
    const char* file;
  } cases[] = {
      {TWebFormType::QuickSubscribe, TWebFormGroupBox::None, TWebFormNameBoxes::FullName, "quick-subscribe.html"},
      {TWebFormType::FullSubscribe, TWebFormGroupBox::Multiple, TWebFormNameBoxes::FirstAndLast,
       "full-subscribe.html"},
      {TWebFormType::Unsubscribe, TWebFormGroupBox::Single, TWebFormNameBoxes::FullName, "unsubscribe.html"},
      {TWebFormType::UpdateEmail, TWebFormGroupBox::Single, TWebFormNameBoxes::FullName, "update-email.html"},
      {TWebFormType::UpdateDetails, TWebFormGroupBox::None, TWebFormNameBoxes::FullName, "update-details.html"},
      {TWebFormType::UpdateGroups, TWebFormGroupBox::Multiple, TWebFormNameBoxes::FullName, "update-groups.html"},
      {TWebFormType::SubscriptionInfo, TWebFormGroupBox::None, TWebFormNameBoxes::FirstAndLast,
       "subscription-info.html"},
  };
  for (const auto& c : cases) {
    TWebFormHtmlInput in = DefaultInput(c.type);
    in.Choices.InsertGroupField = c.box;
    in.Choices.InsertNameField = c.names;
    // A whole page, neither a preview nor linked to a copied style.
    const TWebFormHtmlResult r = GenerateWebFormHTML(in, {true, false, false});
    ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
    ExpectSameLines(r.Html, Expected(c.file), c.file);
  }
}

TEST(WebFormHtml, EdgeCasesOfRowsButtonsNamesAndHiddenFields) {
  // A quick subscribe with a single group box: the button on the group row.
  TWebFormHtmlInput quick = DefaultInput(TWebFormType::QuickSubscribe);
  quick.Choices.InsertGroupField = TWebFormGroupBox::Single;
  const QString q = GenerateWebFormHTML(quick, {}).Html;
  const int groupRow = q.indexOf("<TD>Group:</TD>");
  // Must be checked first: a row that is not found gives -1, which indexOf would take as a start
  // counted from the end.
  ASSERT_GE(groupRow, 0);
  // The first button of the whole form is also the first one after the group row, so none comes
  // before it.
  EXPECT_EQ(q.indexOf("type=\"submit\""), q.indexOf("type=\"submit\"", groupRow));
  EXPECT_EQ(q.count("type=\"submit\""), 1);
  // The hidden group field goes with the group box.
  EXPECT_FALSE(q.contains("name=\"Group\" value="));

  // An empty e-mail label still names the input "E-mail"; an empty action label "Action".
  TWebFormHtmlInput empty = DefaultInput(TWebFormType::Unsubscribe);
  // Label 1 names the e-mail input and label 0 the action input.
  empty.Labels[1].clear();
  empty.Labels[0].clear();
  const QString e = GenerateWebFormHTML(empty, {}).Html;
  EXPECT_TRUE(e.contains("<input name=\"E-mail\" style=\"WIDTH: 196px\" size=\"200\">"));
  EXPECT_TRUE(e.contains("<input type=\"hidden\" name=\"Action\" value=\"UNSUBSCRIBE\">"));

  // The default hidden fields: subject, recipient and Verbosity "Normal".
  EXPECT_TRUE(q.contains("<input type=\"hidden\" name=\"Verbosity\" value=\"Normal\">"));
  // The recipient and subject are taken from the DestEmail and Subject choices.
  EXPECT_TRUE(q.contains("<input type=\"hidden\" name=\"recipient\" value=\"list@example.com\">"));
  EXPECT_TRUE(q.contains("<input type=\"hidden\" name=\"subject\" value=\"Submission from your web site\">"));

  // Type 4's action tells whether groups come along.
  TWebFormHtmlInput details = DefaultInput(TWebFormType::UpdateDetails);
  // The closing quote and bracket belong to the search, as "UpdateUserDetails" alone would also
  // match the longer action below.
  EXPECT_TRUE(GenerateWebFormHTML(details, {}).Html.contains("value=\"UpdateUserDetails\">"));
  details.Choices.InsertGroupField = TWebFormGroupBox::Multiple;
  EXPECT_TRUE(GenerateWebFormHTML(details, {}).Html.contains("value=\"UpdateUserDetailsAndGroups\">"));

  // The preview: the theme line, the style's full path, short selects.
  TWebFormHtmlInput full = DefaultInput(TWebFormType::FullSubscribe);
  full.Choices.Fields[5].Checked = true;  // Country
  const QString p = GenerateWebFormHTML(full, {true, true, false}).Html;
  EXPECT_TRUE(p.contains("<META HTTP-EQUIV='MSThemeCompatible' CONTENT='Yes'>"));
  EXPECT_TRUE(p.contains("HREF=\"/opt/quorvant/Styles/Default.css\""));
  // Of the two countries the preview writes just the selected one, then a note in place of the
  // rest.
  EXPECT_TRUE(p.contains("<option selected>USA</option>\n      <option>(Not filled during Preview)</option>"));
  EXPECT_FALSE(p.contains("<option>Australia</option>"));
  // A saved page links the copied style.
  EXPECT_TRUE(GenerateWebFormHTML(full, {true, false, true}).Html.contains("HREF=\"Styles.css\""));
  // The form alone has no page frame.
  const QString form = GenerateWebFormHTML(full, {}).Html;
  EXPECT_TRUE(form.startsWith("  <!--   Quorvant Web Form - Start   -->\n"));
  EXPECT_FALSE(form.contains("<HTML>"));
}

TEST(WebFormHtml, EveryValueIsEscapedAndOnlyWebScriptAddressesAreWritten) {
  // Holds a quote that would end an attribute, brackets that would open a tag and an ampersand
  // that could start an entity.
  const QString evil = "\"><script>alert(1)</script>&x";
  TWebFormHtmlInput in = DefaultInput(TWebFormType::FullSubscribe);
  in.Labels[1] = evil;  // the e-mail label
  in.Choices.Heading = evil;
  in.Choices.Group = evil;
  in.Groups = {evil};
  // Without a group box the group travels as a hidden input, which puts the text into a value
  // attribute.
  in.Choices.InsertGroupField = TWebFormGroupBox::None;
  // The text serves once as a hidden field's value and once as its name. It contains no equals
  // sign, so the last line splits into that name and "1".
  in.Choices.HiddenFields = {"subject=%SUBJECT%", "note=" + evil, evil + "=1"};
  in.Choices.Subject = evil;
  in.Choices.Fields = {{6, evil, evil, true}, {kCustomCheckBoxFieldCode, evil, evil, true}};
  const TWebFormHtmlResult r = GenerateWebFormHTML(in, {true, false, false});
  ASSERT_TRUE(r.Error.isEmpty());
  EXPECT_FALSE(r.Html.contains("<script>"));
  // The parser resolves entities, so correct escaping gives back the original text, and a script
  // tag that got through would add an entry of its own.
  const QJsonArray inputs = ParsedInputs(r.Html);
  // Each %1 becomes the text with its quotes escaped for JSON. The list also fixes the page order:
  // hidden fields, action, group, e-mail, name, chosen fields, button.
  const QJsonArray wanted = QJsonDocument::fromJson(QStringLiteral(R"([
      ["input", "subject", "hidden", "%1"],
      ["input", "note", "hidden", "%1"],
      ["input", "%1", "hidden", "1"],
      ["input", "Action", "hidden", "SUBSCRIBE"],
      ["input", "Group", "hidden", "%1"],
      ["input", "%1", "", ""],
      ["input", "Full Name", "", ""],
      ["input", "%1", "", ""],
      ["input", "%1", "checkbox", ""],
      ["input", "", "submit", "Submit"]])")
                                                       .arg(QString(evil).replace("\"", "\\\""))
                                                       .toUtf8())
                                .array();
  EXPECT_EQ(inputs, wanted) << QJsonDocument(inputs).toJson().toStdString();

  // Relative, http and https addresses pass in either case, and so does an empty one. The leading
  // space and the inner tab matter because browsers drop both when they read an address, leaving
  // "javascript:".
  struct {
    const char* url;
    bool allowed;
  } urls[] = {{"../cgi-bin/formmail.pl", true}, {"https://example.com/cgi-bin/fm.pl", true},
              {"HTTP://example.com/fm", true},  {"", true},
              {"javascript:alert(1)", false},   {" JavaScript:alert(1)", false},
              {"data:text/html,x", false},      {"java\tscript:alert(1)", false},
              {"file:///etc/passwd", false}};
  for (const auto& u : urls) {
    in.Choices.FormMail = u.url;
    const TWebFormHtmlResult g = GenerateWebFormHTML(in, {});
    // Error and Html exclude each other: a refused address gives a message and no HTML at all.
    EXPECT_EQ(g.Error.isEmpty(), u.allowed) << u.url;
    EXPECT_EQ(g.Html.isEmpty(), !u.allowed) << u.url;
  }
  in.Choices.FormMail = "javascript:alert(1)";
  EXPECT_TRUE(GenerateWebFormHTML(in, {}).Error.contains("javascript:alert(1)"));
}

}  // namespace
