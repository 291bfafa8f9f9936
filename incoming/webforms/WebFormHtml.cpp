/*
 * Turns the wizard's choices into the HTML of a form. GenerateWebFormHTML first checks the script
 * address and then lets a TFormWriter append the page line by line to one string. The writer puts
 * out the hidden fields, collects the visible rows as a list and writes them as a table, with the
 * page frame around it on request. Short forms place the submit button in a third column of one
 * chosen row, while the others get a closing row for it.
 */
#include "incoming/webforms/WebFormHtml.h"

#include <QRegularExpression>

#include "foundation/AsciiCase.h"
#include "foundation/HtmlRoutines.h"
#include "incoming/webforms/WebFormField.h"

namespace {
constexpr int kInputWidth = 196;
constexpr int kInputSize = 200;
constexpr int kMultiSelectRows = 10;
const QString kSubmit = QStringLiteral("<DIV ALIGN=\"RIGHT\"><input type=\"submit\" value=\"Submit\"></DIV>");
const QString kNotFilled = QStringLiteral("      <option>(Not filled during Preview)</option>");
const QString kMaker = QStringLiteral("Vantrel");
const QString kMakerSite = QStringLiteral("https://www.quorvant.example/");

// Values must pass through here before they enter markup, in attributes as well as in text; the
// row builders and Line add no escaping of their own.
QString E(const QString& S) { return EscapeHtmlText(S); }

// Which row carries the submit button of a short form.
enum class TSubmitRow { None, Email, FullName, LastName, Group };

// Text is plain and gets escaped by WriteRow, but Control goes into the page as it stands, so
// whoever fills Control must have escaped its values already. Kind marks a row that may carry the
// submit button.
struct TRow {
  QString Text;       // the row's label, without ":"
  QString Control;    // the control cell's content (may span lines)
  bool Multi = false;  // a multi-select
  TSubmitRow Kind = TSubmitRow::None;
};

// Holds references to the input and options, which must outlive it. Write appends to fOut without
// clearing it, so one object serves for one form.
class TFormWriter {
public:
  TFormWriter(const TWebFormHtmlInput& In, const TWebFormHtmlOptions& O) : fIn(In), fO(O) {}
  QString Write();

private:
  void Line(int Level, const QString& S) { fOut += QString(Level * 2, ' ') + S + '\n'; }
  void Empty() { fOut += '\n'; }
  // The result becomes a control's name, so an empty or absent schema label is replaced by
  // Fallback; a control without a name would not be submitted.
  QString Label(int Position, const QString& Fallback) const {
    const QString l = fIn.Labels.value(Position);
    return l.isEmpty() ? Fallback : l;
  }
  void Hidden(const QString& Name, const QString& Value) {
    // Both values are filled in by one arg call, so a "%2" inside the name is not mistaken for the
    // second placeholder.
    Line(1, QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">").arg(E(Name), E(Value)));
  }
  static QString TextInput(const QString& Name) {
    return QStringLiteral("<input name=\"%1\" style=\"WIDTH: %2px\" size=\"%3\">")
        .arg(E(Name))
        .arg(kInputWidth)
        .arg(kInputSize);
  }
  static QString Option(const QString& Text, bool Selected) {
    return (Selected ? QStringLiteral("      <option selected>%1</option>") : QStringLiteral("      <option>%1</option>"))
        .arg(E(Text));
  }
  // Options are finished option lines, escaped by Option, and are joined unchanged. A multi-select
  // also gets a fixed number of visible rows.
  static QString Select(const QString& Name, const QStringList& Options, bool Multi) {
    QString s = Multi ? QStringLiteral("<Select name=\"%1\" style=\"WIDTH: %2px\" Multiple Size=\"%3\">")
                            .arg(E(Name))
                            .arg(kInputWidth)
                            .arg(kMultiSelectRows)
                      : QStringLiteral("<Select name=\"%1\" style=\"WIDTH: %2px\">").arg(E(Name)).arg(kInputWidth);
    for (const QString& o : Options) s += '\n' + o;
    return s + QStringLiteral("\n    </Select>");
  }
  // A select of List with Selected chosen; the preview holds the choice alone.
  QString ChoiceSelect(const QString& Name, const QStringList& List, const QString& Selected) const;
  QString GroupSelect(bool Multi) const;
  void HeadAndTitle();
  void Footer();
  QList<TRow> Rows() const;
  void WriteRow(const TRow& Row, TSubmitRow SubmitOn);
  TSubmitRow ShortFormSubmitRow() const;

  const TWebFormHtmlInput& fIn;
  const TWebFormHtmlOptions& fO;
  QString fOut;
};

// The preview ignores List and shows Selected even when List lacks it. In the real form an option
// is selected only if it matches an item, so without a match the browser falls back to its own
// default, the first entry.
QString TFormWriter::ChoiceSelect(const QString& Name, const QStringList& List, const QString& Selected) const {
  QStringList options;
  if (fO.Preview) {
    options << Option(Selected, true) << kNotFilled;
  } else {
    for (const QString& item : List) options << Option(item, SameText(item, Selected));
  }
  return Select(Name, options, false);
}

// A multi-select lists the groups with none chosen, in the preview too. A single select starts on
// the default group, except on an unsubscribe form, where an added "All Groups" entry is
// preselected and the default group is left unmarked so that two options do not compete.
QString TFormWriter::GroupSelect(bool Multi) const {
  const QString name = Label(wfpGroup, QStringLiteral("Group"));
  if (Multi) {
    QStringList options;
    for (const QString& g : fIn.Groups) options << Option(g, false);
    return Select(name, options, true);
  }
  const bool unsubscribe = fIn.Choices.WebFormType == TWebFormType::Unsubscribe;
  QStringList options;
  if (unsubscribe) options << Option(QStringLiteral("All Groups"), true);
  if (fO.Preview) {
    if (!unsubscribe) options << Option(fIn.DefaultGroup, true);
    options << kNotFilled;
  } else {
    for (const QString& g : fIn.Groups) options << Option(g, !unsubscribe && SameText(g, fIn.DefaultGroup));
  }
  return Select(name, options, false);
}

void TFormWriter::HeadAndTitle() {
  const QString& heading = fIn.Choices.Heading;
  Line(0, QStringLiteral("<HTML>"));
  Line(0, QStringLiteral("<HEAD>"));
  Line(1, QStringLiteral("<!--          Created with Quorvant          -->"));
  Line(1, QStringLiteral("<!--          by %1          -->").arg(kMaker));
  Line(1, QStringLiteral("<!--          %1          -->").arg(kMakerSite));
  Line(1, QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\">"));
  if (fO.Preview) Line(1, QStringLiteral("<META HTTP-EQUIV='MSThemeCompatible' CONTENT='Yes'>"));
  Line(1, QStringLiteral("<TITLE>%1</TITLE>").arg(E(heading)));
  // The short name works only because the copy lies in the page's own folder; without a copy the
  // link has to carry the style's full path.
  Line(1, QStringLiteral("<LINK REL=\"stylesheet\" HREF=\"%1\" TYPE=\"text/css\">")
              .arg(E(fO.StyleCopied ? QStringLiteral("Styles.css") : fIn.StyleFile)));
  Line(0, QStringLiteral("</HEAD>"));
  Line(0, QStringLiteral("<BODY>"));
  // An empty heading still leaves an empty title element above, but no heading line in the body.
  if (!heading.isEmpty()) Line(1, QStringLiteral("<H2 align=\"center\">%1</H2>").arg(E(heading)));
  Empty();
}

void TFormWriter::Footer() {
  Empty();
  Line(1, QStringLiteral("<P>&nbsp;</P>"));
  Line(1, QStringLiteral("<P align=\"center\">"));
  Line(1, QStringLiteral("<SPAN CLASS=\"boldtext\">Quorvant</SPAN>: Powerful mailing list management from your "
                         "desktop"));
  Line(1, QStringLiteral("<BR>Made by <A HREF=\"%1\"><SPAN CLASS=\"boldtext\">%2</SPAN></A>").arg(kMakerSite, kMaker));
  Line(1, QStringLiteral("</P>"));
  Line(0, QStringLiteral("</BODY>"));
  Line(0, QStringLiteral("</HTML>"));
}

// Builds the visible rows from top to bottom: address, names, group, then the optional fields. The
// order matters to ShortFormSubmitRow, which counts on the group row coming after the names and
// the names after the address.
QList<TRow> TFormWriter::Rows() const {
  const TWebFormType type = fIn.Choices.WebFormType;
  const TWebFormGroupBox box = EffectiveGroupBox(type, fIn.Choices.InsertGroupField);
  QList<TRow> rows;
  if (type == TWebFormType::UpdateEmail) {
    rows.append({"Old Email", TextInput(Label(wfpEmail, "E-mail")), false, TSubmitRow::Email});
    // The new address is submitted under the schema's full-name label, since the e-mail label is
    // already taken by the old address.
    rows.append({"New Email", TextInput(Label(wfpFullName, "Full Name"))});
  } else {
    rows.append({"Email", TextInput(Label(wfpEmail, "E-mail")), false, TSubmitRow::Email});
  }
  // UpdateGroups and Unsubscribe take key fields as well, yet they ask for no name, so
  // TakesKeyFields cannot stand in for this test.
  const bool names = type == TWebFormType::QuickSubscribe || type == TWebFormType::FullSubscribe ||
                     type == TWebFormType::UpdateDetails;
  if (names && fIn.Choices.InsertNameField == TWebFormNameBoxes::FullName) {
    rows.append({"Full Name", TextInput(Label(wfpFullName, "Full Name")), false, TSubmitRow::FullName});
  } else if (names && fIn.Choices.InsertNameField == TWebFormNameBoxes::FirstAndLast) {
    rows.append({"First Name", TextInput(Label(wfpFirstName, "First Name"))});
    rows.append({"Last Name", TextInput(Label(wfpLastName, "Last Name")), false, TSubmitRow::LastName});
  }
  if (box == TWebFormGroupBox::Single) rows.append({"Group", GroupSelect(false), false, TSubmitRow::Group});
  if (box == TWebFormGroupBox::Multiple) rows.append({"Groups", GroupSelect(true), true, TSubmitRow::Group});
  if (!TakesOtherFields(type)) return rows;
  for (const TWebFormWizardField& f : fIn.Choices.Fields) {
    // The label serves as the control's name, so a checked field with an empty label is dropped
    // too.
    if (!f.Checked || f.Label.isEmpty()) continue;
    TRow row{f.Display, QString(), false, TSubmitRow::None};
    if (f.Code == wfpCountry) {
      row.Control = ChoiceSelect(f.Label, fIn.Countries, QStringLiteral("USA"));
    } else if (f.Code == wfpLanguage) {
      const QString ack = fIn.AckLanguage.isEmpty() ? QStringLiteral("English") : fIn.AckLanguage;
      row.Control = ChoiceSelect(f.Label, fIn.Languages, ack);
    } else if (f.Code == wfpSex) {
      // The blank option comes first and selected, so a visitor who leaves the field alone sends
      // no sex rather than "Female".
      row.Control = Select(f.Label, {Option(QString(), true), Option("Female", false), Option("Male", false)}, false);
    } else if (f.Code == kCustomCheckBoxFieldCode) {
      // The label's name serves as id, name and "for" target, which makes a click on the text
      // toggle the box.
      row.Control = QStringLiteral("<input type=\"checkbox\" id=\"%1\" name=\"%1\"><label for=\"%1\">%2</label>")
                        .arg(E(f.Label), E(f.Display));
    } else {
      row.Control = TextInput(f.Label);
    }
    rows.append(row);
  }
  return rows;
}

// Picks the last row that Rows makes for a short form, so the button sits at the bottom. A quick
// subscription with a full name and a single group box gives Group; without the group box it gives
// FullName, and with no name either, Email. The result must name a row that exists, or the form
// would have no button.
TSubmitRow TFormWriter::ShortFormSubmitRow() const {
  const TWebFormType type = fIn.Choices.WebFormType;
  if (type == TWebFormType::SubscriptionInfo) return TSubmitRow::Email;
  if (EffectiveGroupBox(type, fIn.Choices.InsertGroupField) != TWebFormGroupBox::None) return TSubmitRow::Group;
  // This must precede the name tests: the stored name choice may still be FullName, but an
  // unsubscribe form has no name row to hold the button.
  if (type == TWebFormType::Unsubscribe) return TSubmitRow::Email;
  if (fIn.Choices.InsertNameField == TWebFormNameBoxes::FullName) return TSubmitRow::FullName;
  if (fIn.Choices.InsertNameField == TWebFormNameBoxes::FirstAndLast) return TSubmitRow::LastName;
  return TSubmitRow::Email;
}

void TFormWriter::WriteRow(const TRow& Row, TSubmitRow SubmitOn) {
  Line(1, QStringLiteral("<TR>"));
  // A literal "&nbsp;" is passed through as markup, without escaping or a colon.
  const QString label = Row.Text == QLatin1String("&nbsp;") ? Row.Text : E(Row.Text) + ':';
  Line(2, (Row.Multi ? QStringLiteral("<TD VALIGN=\"TOP\">%1</TD>") : QStringLiteral("<TD>%1</TD>")).arg(label));
  Line(2, QStringLiteral("<TD>%1</TD>").arg(Row.Control));
  if (IsShortWebForm(fIn.Choices.WebFormType)) {
    // Rows of kind None, such as "First Name", stay blank here because ShortFormSubmitRow does not
    // return None.
    const QString third = SubmitOn == Row.Kind ? kSubmit : QStringLiteral("&nbsp;");
    Line(2, (Row.Multi ? QStringLiteral("<TD VALIGN=\"BOTTOM\">%1</TD>") : QStringLiteral("<TD>%1</TD>")).arg(third));
  }
  Line(1, QStringLiteral("</TR>"));
}

QString TFormWriter::Write() {
  const TWebFormWizardSettings& c = fIn.Choices;
  const TWebFormType type = c.WebFormType;
  // The effective box is used instead of the stored choice, which may belong to a form type chosen
  // earlier.
  const TWebFormGroupBox box = EffectiveGroupBox(type, c.InsertGroupField);
  if (fO.FullPage) HeadAndTitle();
  Line(1, QStringLiteral("<!--   Quorvant Web Form - Start   -->"));
  Line(1, QStringLiteral("<FORM method=\"post\" action=\"%1\" name=\"QVTForm\">").arg(E(c.FormMail.trimmed())));
  for (const QString& line : c.HiddenFields) {
    const int eq = line.indexOf('=');
    // The line splits at its first "=", so "a=b=c" gives the name "a" and the value "b=c". Lines
    // without "=" or with nothing before it are left out.
    if (eq <= 0) continue;
    QString value = line.mid(eq + 1);
    // Placeholders are filled before Hidden escapes the value, so the inserted text is escaped
    // too. With the subject "Join", "subject=%SUBJECT%" becomes a field "subject" holding "Join".
    value.replace(QStringLiteral("%EMAIL%"), c.DestEmail).replace(QStringLiteral("%SUBJECT%"), c.Subject);
    Hidden(line.left(eq).trimmed(), value);
  }
  Hidden(Label(wfpAction, "Action"), WebFormActionValue(type, box != TWebFormGroupBox::None));
  // The fixed group is sent only when no group box is shown, otherwise the same label would be
  // submitted twice. UpdateDetails is left out because its action without a box covers the details
  // alone.
  if (TakesKeyFields(type) && box == TWebFormGroupBox::None && type != TWebFormType::UpdateDetails &&
      !c.Group.isEmpty())
    Hidden(Label(wfpGroup, "Group"), c.Group);
  Line(1, QStringLiteral("<TABLE Border=\"0\" CellPadding=\"5\" align=\"center\">"));
  // None is only a filler for long forms: WriteRow gives them no third cell, and the button
  // follows in its own row below.
  const TSubmitRow submitOn = IsShortWebForm(type) ? ShortFormSubmitRow() : TSubmitRow::None;
  for (const TRow& row : Rows()) WriteRow(row, submitOn);
  if (!IsShortWebForm(type)) {
    Line(1, QStringLiteral("<TR>"));
    Line(2, QStringLiteral("<TD>&nbsp;</TD>"));
    Line(2, QStringLiteral("<TD>%1</TD>").arg(kSubmit));
    Line(1, QStringLiteral("</TR>"));
  }
  Line(1, QStringLiteral("</TABLE>"));
  Line(1, QStringLiteral("</FORM>"));
  Line(1, QStringLiteral("<!--   Quorvant Web Form - End   -->"));
  if (fO.FullPage) Footer();
  return fOut;
}
}  // namespace

bool IsAllowedFormScriptUrl(const QString& Url) {
  const QString url = Url.trimmed();
  // Browsers drop tabs and line breaks inside an address, so a scheme split by one would pass the
  // pattern below as relative and still work as a scheme in the page.
  for (const QChar ch : url)
    if (ch.unicode() < 32 || ch.unicode() == 127) return false;
  // A colon counts as a scheme mark only after a letter and scheme characters, so "cgi/mail.pl"
  // and an empty address are relative, while "mailto:x" is refused. "server:8080/mail.pl" is
  // refused too, as "server" reads as its scheme.
  static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):"));
  const QRegularExpressionMatch m = scheme.match(url);
  if (!m.hasMatch()) return true;  // relative
  const QString s = m.captured(1);
  return SameText(s, QStringLiteral("http")) || SameText(s, QStringLiteral("https"));
}

// The address is checked before any HTML is made, so a refusal returns an empty Html with the
// reason in Error.
TWebFormHtmlResult GenerateWebFormHTML(const TWebFormHtmlInput& Input, const TWebFormHtmlOptions& Options) {
  if (!IsAllowedFormScriptUrl(Input.Choices.FormMail))
    return {QString(), QStringLiteral("The form-to-mail script address must be a relative address or begin with "
                                      "\"http://\" or \"https://\": ") +
                           Input.Choices.FormMail.trimmed()};
  return {TFormWriter(Input, Options).Write(), QString()};
}
