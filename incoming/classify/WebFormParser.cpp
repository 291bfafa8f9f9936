/*
 * Turns the plain text lines of a web form into a TWebFormContent and maps its action word to a
 * TWebFormAction. ParseWebFormBody compares each line with a fixed-position list of labels through
 * MatchFieldLine, and the position of the label that matches decides which field receives the
 * value. Lines that match no label may still fill custom fields. Nothing here touches the database
 * or reports errors: unknown lines are passed over, and doubtful actions are left for the caller
 * to reject.
 */
#include "incoming/classify/WebFormParser.h"

#include "foundation/NameRoutines.h"
#include "foundation/WebFormMapping.h"

namespace {

bool IsBullet(QChar C) { return C == u'\t' || C == u' ' || C == u'*' || C == u'-'; }

// Folds case for ASCII letters only, so "EMAIL:" matches "Email:" while an accented letter must
// agree exactly. An empty key never matches; otherwise it would fit every line.
bool StartsWithAscii(const QString& Line, const QString& Key) {
  if (Key.isEmpty() || Line.size() < Key.size()) return false;
  for (qsizetype i = 0; i < Key.size(); ++i) {
    QChar a = Line[i], b = Key[i];
    if (a.unicode() < 128) a = a.toUpper();
    if (b.unicode() < 128) b = b.toUpper();
    if (a != b) return false;
  }
  return true;
}

QString TrimValue(const QString& S) {
  qsizetype b = 0, e = S.size();
  while (b < e && (S[b].isSpace() || S[b] == QChar(160))) ++b;
  while (e > b && (S[e - 1].isSpace() || S[e - 1] == QChar(160))) --e;
  return S.mid(b, e - b);
}

bool EqualsAny(const QString& S, std::initializer_list<const char*> Words) {
  for (const char* w : Words)
    if (S.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

// The bound e > b keeps the ends from crossing, so text made only of bullets, such as "--", gives
// an empty string.
QString TrimBulletChars(const QString& Text, bool AlsoEnd) {
  qsizetype b = 0, e = Text.size();
  while (b < e && IsBullet(Text[b])) ++b;
  if (AlsoEnd)
    while (e > b && IsBullet(Text[e - 1])) --e;
  return Text.mid(b, e - b);
}

// Tries the label directly followed by the delimiter, then the dashless form if allowed, then a
// blank before the delimiter. Value is left untouched on false, and may be empty on true when the
// label stands alone.
bool MatchFieldLine(const QString& Line, const QString& Label, const QString& Delimiter, QString& Value,
                    bool AllowDashless) {
  // Blanks at the end of the key go too: label "Name" with delimiter ": " gives "Name:", which
  // matches "Name:Ann" as well as "Name: Ann".
  QString key = TrimBulletChars(Label + Delimiter, true);
  if (key.isEmpty()) return false;
  qsizetype length = -1;
  if (StartsWithAscii(Line, key)) {
    length = key.size();
  } else {
    if (AllowDashless) {
      QString dashless = key;
      dashless.remove(u'-');
      if (!dashless.isEmpty() && StartsWithAscii(Line, dashless)) length = dashless.size();
    }
    if (length < 0) {
      // Accepts "Name : Ann" for label "Name" and delimiter ":".
      const QString spaced = TrimBulletChars(Label + u' ' + Delimiter, true);
      if (StartsWithAscii(Line, spaced)) length = spaced.size();
    }
  }
  if (length < 0) return false;
  Value = TrimValue(Line.mid(length));
  return true;
}

QString GetFirstSubjectRule(const QStringList& Rules) {
  for (const QString& r : Rules)
    if (!r.trimmed().isEmpty() && !r.trimmed().toUpper().startsWith(QLatin1String("SENDER:"))) return r.trimmed();
  return QStringLiteral("Submission from your web site");
}

TWebFormContent ParseWebFormBody(QStringList Body, const TWebFormMapping& Schema, const QStringList& CustomFieldNames,
                                 bool FixNameCasing, bool SendAcknowledgement, bool SendOptIn) {
  TWebFormContent f;
  f.SendAcknowledgement = SendAcknowledgement;
  f.SendOptIn = SendOptIn;
  // A schema with fewer than two fields has no e-mail label at position 1, so the default labels
  // replace the whole list.
  QStringList labels = Schema.Fields.size() >= 2 ? Schema.Fields : WebFormDefaultFields();
  while (labels.size() < 19) labels << QString();
  // Padding and cutting to exactly 19 puts the two appended labels at 19 and 20, the positions the
  // switch below relies on. Empty labels keep their place but are skipped when matching.
  labels = labels.mid(0, 19);
  labels << QStringLiteral("New") + labels[1] << QStringLiteral("Comment");
  const QString delimiter = Schema.GetFieldDelimiter();
  // Body is this function's own copy and may grow inside the loop, so its size is read again on
  // each pass.
  for (qsizetype n = 0; n < Body.size(); ++n) {
    QString line = TrimBulletChars(Body[n], false);
    if (line.isEmpty()) continue;
    if (Schema.TreatMultipleSpacesAsDelimitersInWebForms) {
      QString right = line;
      while (right.endsWith(u' ')) right.chop(1);
      // Three blanks separate fields. "Name: Ann   City: Rome" is handled as "Name: Ann" now, and
      // "City: Rome" is appended to be read after the existing lines, where it may be split again.
      const qsizetype at = right.indexOf(QLatin1String("   "));
      if (at >= 0) {
        const QString rest = right.mid(at).trimmed();
        line = right.left(at);
        if (!rest.isEmpty()) Body << rest;
      }
    }
    QString value;
    int matched = -1;
    for (int i = 0; i < labels.size() && matched < 0; ++i)
      if (!labels[i].isEmpty() && MatchFieldLine(line, labels[i], delimiter, value, i == 1 && f.Email.isEmpty()))
        matched = i;
    // A known label with an empty value is ignored: it neither clears an earlier value nor falls
    // through to the custom fields.
    if (matched >= 0 && !value.isEmpty()) {
      TQVTAddress& d = f.Details;
      switch (matched) {
        case 0: f.Action = value; break;
        case 1: f.Email = value; break;
        // Groups add up over repeated lines, "Club" and then "Chess" giving "Club,Chess"; for the
        // other plain fields the last value wins.
        case 2: f.Groups = f.Groups.isEmpty() ? value : f.Groups + u',' + value; break;
        case 3:
          f.FullName = ReorderCommaName(value, false, FixNameCasing);
          // An address typed into the name field serves as the new address, unless one is already
          // known; a later line for label 19 still replaces it.
          if (f.NewEmail.isEmpty() && value.contains(u'@')) f.NewEmail = value;
          break;
        case 4: d.FirstName = value; break;
        case 5: d.LastName = value; break;
        case 6: d.Company = value; break;
        case 7: d.Address = value; break;
        case 8: d.City = value; break;
        case 9: d.State = value; break;
        case 10: d.ZIP = value; break;
        case 11: d.Country = value; break;
        case 12: d.Phone = value; break;
        case 13: d.Fax = value; break;
        case 14: d.Mobile = value; break;
        case 15: d.Title = value; break;
        case 16: SetQVTAddressBirthday(d, value); break;
        case 17: d.Gender = value.left(1).toUpper() == u"M" ? QStringLiteral("M")
                            : value.left(1).toUpper() == u"F" ? QStringLiteral("F") : QString(); break;
        case 18: f.Language = value; break;
        case 19: f.NewEmail = value; break;
        case 20: f.Comment = value; break;
      }
    } else if (matched < 0 && Schema.FormsCustomFields) {
      for (const QString& name : CustomFieldNames)
        if (MatchFieldLine(line, name, delimiter, value, false)) {
          if (!value.isEmpty()) f.CustomValues << name + u'=' + value;
          break;
        }
    }
    // Checked even when a label has matched. A value other than the two quiet words switches
    // acknowledgements on, whatever the caller passed in.
    if (MatchFieldLine(line, QStringLiteral("Verbosity"), delimiter, value, false)) {
      // The form may quiet acknowledgements; a confirmation request it
      // cannot switch off.
      f.SendAcknowledgement = !EqualsAny(value, {"Silent", "NoAcks"});
      f.SendOptIn = true;
    }
  }
  return f;
}

// The order of the tests matters: the broad UPDATE test must follow the exact Update words, or it
// would swallow them.
TWebFormAction WebFormActionOf(const QString& Action) {
  const QString a = Action.trimmed();
  const QString u = a.toUpper();
  if (a.isEmpty()) return TWebFormAction::Subscribe;
  if (u.contains(QLatin1String("REMO")) || u.contains(QLatin1String("UNSUB"))) return TWebFormAction::Unsubscribe;
  if (EqualsAny(a, {"UpdateEmail"}) || u.contains(QLatin1String("MODIFY"))) return TWebFormAction::ChangeAddress;
  if (EqualsAny(a, {"Vacation"})) return TWebFormAction::Vacation;
  if (EqualsAny(a, {"VacationEnable"})) return TWebFormAction::VacationEnable;
  if (EqualsAny(a, {"VacationDisable"})) return TWebFormAction::VacationDisable;
  if (EqualsAny(a, {"UpdateUserDetails"})) return TWebFormAction::UpdateDetails;
  if (EqualsAny(a, {"UpdateUserDetailsAndGroups"})) return TWebFormAction::UpdateDetailsAndGroups;
  if (EqualsAny(a, {"UpdateUserGroups"})) return TWebFormAction::UpdateGroups;
  if (EqualsAny(a, {"ProcessResponse"})) return TWebFormAction::Response;
  if (EqualsAny(a, {"ProcessRead"})) return TWebFormAction::Read;
  if (EqualsAny(a, {"GROUPINFO", "GROUPINFORMATION"})) return TWebFormAction::GroupInfo;
  if (EqualsAny(a, {"SUBINFO", "SUBSCRIBEINFO", "SUBINFORMATION", "SUBSCRIBEINFORMATION", "SUBSCRIPTIONINFO",
                    "SUBSCRIPTIONINFORMATION"}))
    return TWebFormAction::SubscriptionInfo;
  if (EqualsAny(a, {"NONE", "-"})) return TWebFormAction::Nothing;
  // An unknown update word, such as "UpdateAll", is reported as unrecognized instead of falling
  // through to a subscription.
  if (u.contains(QLatin1String("UPDATE"))) return TWebFormAction::Unrecognized;
  // Other unknown text, for example "Join" or "Submit", counts as a subscription, just as an empty
  // action does.
  return TWebFormAction::Subscribe;
}
