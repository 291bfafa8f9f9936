/*
 * Generates a quick sign-up form from a schema with changed labels, turns its inputs into the
 * message a form-to-mail script would send, and delivers that message to see its sender join the
 * group. Labels and delimiter have to agree at both ends: the generator gets the labels from the
 * schema in memory, while the mail side is given just the schema's name.
 */
#include <QJsonArray>

#include "foundation/WebFormMapping.h"
#include "incoming/remoteadmin/tests/ForgedMailFixture.h"
#include "incoming/webforms/WebFormHtml.h"
#include "incoming/webforms/tests/FormInputs.h"

namespace qvt::test {
namespace {

// A form made for a schema of its own comes back as a form-to-mail message
// through a real mailbox and subscribes the one who filled it in.
class WebFormRoundTripTest : public ForgedMailTest {};

TEST_F(WebFormRoundTripTest, AGeneratedFormFilledInAndMailedSubscribesItsSender) {
  TWebFormMapping schema;
  schema.SchemaName = "Shop";
  schema.DisplayName = "Shop sign-up";
  schema.FormsFieldDelimiter = "=";
  schema.Fields = WebFormDefaultFields();
  schema.Fields[0] = "What";
  schema.Fields[1] = "Your Mail";
  schema.Fields[2] = "Lists";
  schema.Fields[3] = "Your Name";
  // Saved because the processing settings below refer to the schema by its name, "Shop".
  schema.SaveChanges();

  TWebFormHtmlInput in;
  in.Labels = schema.Fields;
  in.Choices.WebFormType = TWebFormType::QuickSubscribe;
  in.Choices.Group = "Club";
  in.Choices.Subject = "Shop sign-up form";
  in.Choices.DestEmail = "list@list.example";
  const TWebFormHtmlResult form = GenerateWebFormHTML(in, {true, false, false});
  ASSERT_TRUE(form.Error.isEmpty());

  // What a form-to-mail script sends: each named control as "name=value".
  const QMap<QString, QString> typed{{"Your Mail", "nina@outside.example"}, {"Your Name", "Nina Newbie"}};
  QStringList lines;
  QString subject;
  for (const QJsonValue& v : ParsedInputs(form.Html)) {
    // Of each parsed input, element 1 is the name, 2 the type and 3 the value.
    const QJsonArray c = v.toArray();
    const QString name = c[1].toString(), type = c[2].toString();
    if (type == "submit") continue;
    // Hidden inputs keep the value the generator gave them; the others get what the visitor typed,
    // found by label, or an empty text if the label is not in the map.
    const QString value = type == "hidden" ? c[3].toString() : typed.value(name);
    if (name == "subject") subject = value;
    lines << name + "= " + value;
  }
  EXPECT_EQ(lines, (QStringList{"subject= Shop sign-up form", "recipient= list@list.example", "Verbosity= Normal",
                                "What= SUBSCRIBE", "Lists= Club", "Your Mail= nina@outside.example",
                                "Your Name= Nina Newbie"}));

  // Without double opt-in the subscription takes effect with this one delivery instead of waiting
  // for a confirmation.
  services.settings.OptIn.SubscribeDoubleOptIn = false;
  settings.Classify.WebForms.ProcessWebForms = true;
  // The rule is only the start of the subject "Shop sign-up form"; the match does not need the
  // whole subject.
  settings.Classify.WebForms.WebFormSubjects = {"Shop sign-up"};
  settings.Classify.WebForms.WebFormProcessingSchema = "Shop";
  // Makes sure that the membership found after the delivery comes from this message.
  ASSERT_FALSE(InClub("nina@outside.example"));
  ASSERT_TRUE(Deliver({Mail("forms@web.example", subject, lines.join("\r\n"))})) << lastError.toStdString();
  EXPECT_EQ(Left(), 0);
  EXPECT_TRUE(InClub("nina@outside.example"));
  EXPECT_TRUE(Members().contains("nina@outside.example"));
}

}  // namespace
}  // namespace qvt::test
