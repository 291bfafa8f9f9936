#include "sending/EmailServerMime.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>

#include <stdexcept>

#include "platform/Clock.h"

namespace {

struct TExtType {
  const char* Ext;
  const char* Type;
};

const TExtType ExtensionTypes[] = {
    {".bmp", "image/bmp"},        {".css", "text/css"},
    {".csv", "text/csv"},         {".gif", "image/gif"},
    {".htm", "text/html"},        {".html", "text/html"},
    {".ico", "image/vnd.microsoft.icon"}, {".jp2", "image/jp2"},
    {".jpe", "image/jpeg"},       {".jpeg", "image/jpeg"},
    {".jpg", "image/jpeg"},       {".jpm", "image/jpm"},
    {".jpx", "image/jpx"},        {".pdf", "application/pdf"},
    {".png", "image/png"},        {".rtf", "text/rtf"},
    {".rtx", "text/rtf"},         {".sgml", "application/sgml"},
    {".svg", "image/svg+xml"},    {".targa", "image/targa"},
    {".tga", "image/targa"},      {".text", "text/plain"},
    {".txt", "text/plain"},       {".tfx", "image/tiff-fx"},
    {".tif", "image/tiff"},       {".tiff", "image/tiff"},
    {".vcard", "text/x-vcard"},   {".vcf", "text/x-vcard"},
    {".wbmp", "image/vnd.wap.wbmp"}, {".xhtm", "application/xhtml+xml"},
    {".xml", "text/xml"},
};

QString RandomHex(bool Padded) {
  const quint32 n = QRandomGenerator::global()->bounded(99999999u);
  return Padded ? QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0')).toUpper() : QString::number(n, 16).toUpper();
}

QString Quoted(const QString& S) { return "\"" + S + "\""; }

}  // namespace

TEmailServerMime::TEmailServerMime() = default;
TEmailServerMime::~TEmailServerMime() = default;

QString TEmailServerMime::ContentTypeForFile(const QString& FileName) {
  const QString suffix = QFileInfo(FileName).suffix().toLower();
  if (!suffix.isEmpty()) {
    const QString ext = "." + suffix;
    for (const TExtType& e : ExtensionTypes)
      if (ext == QLatin1String(e.Ext)) return QString::fromLatin1(e.Type);
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(FileName);
    if (!types.isEmpty() && !types.first().isDefault()) return types.first().name();
  }
  return QStringLiteral("application/octet-stream");
}

void TEmailServerMime::Clear() {
  fPlain.reset();
  fHtml.reset();
  fFiles.clear();
  fContainers.clear();
  Children.clear();
  Headers.clear();
  RawContent.clear();
  Content.clear();
  Boundary.clear();
  fMessageId.clear();
  fChanged = false;
}

void TEmailServerMime::SetMessageID(const QString& Domain) {
  fMessageId = "<" + GetClock().Now().toString(QStringLiteral("yyyyMMddHHmmss")) + "." + RandomHex(false) + "." +
               RandomHex(false) + "@" + SanitizeHeaderValue(Domain).trimmed() + ">";
  RemoveHeader(QStringLiteral("Message-ID"));
  Headers.prepend("Message-ID: " + fMessageId);
  fChanged = true;
}

QString TEmailServerMime::GetMessageID() const { return fMessageId; }

void TEmailServerMime::SetPlainText(const QString& Text) { SetText(fPlain, Text, "plain"); }
void TEmailServerMime::SetHtmlText(const QString& Text) { SetText(fHtml, Text, "html"); }

void TEmailServerMime::SetText(std::unique_ptr<TEmailServerPart2>& Part, const QString& Text, const char* Subtype) {
  if (!Part) Part = std::make_unique<TEmailServerPart2>();
  QString charset;
  Part->Headers.clear();
  Part->RawContent = EncodeText(ToCrLfLineBreaks(Text), Charset, charset);
  Part->Encode(TextEncoding);
  Part->SetHeader(QStringLiteral("Content-Type"), QStringLiteral("text/") + QLatin1String(Subtype));
  Part->SetHeaderParam(QStringLiteral("Content-Type"), QStringLiteral("charset"), Quoted(charset));
  Part->SetHeader(QStringLiteral("Content-Disposition"), QStringLiteral("inline"));
  RebuildParts();
}

void TEmailServerMime::AddFile(const QString& FileName, bool Embedded, const QString& ContentId) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("Cannot open file \"" + FileName.toStdString() + "\": " + file.errorString().toStdString());
  AddStream(file, FileName, Embedded, ContentId, etBase64);
  if (file.error() != QFileDevice::NoError)
    throw std::runtime_error("Cannot read file \"" + FileName.toStdString() + "\": " + file.errorString().toStdString());
}

void TEmailServerMime::AddStream(QIODevice& Stream, const QString& FileName, bool Embedded, const QString& ContentId,
                                 TEncodingType Encoding, const QString& ContentType) {
  auto part = std::make_unique<TEmailServerPart2>();
  part->Embedded = Embedded;
  part->RawContent = Stream.readAll();
  part->Encode(Encoding);
  const QString name = QFileInfo(QString(FileName).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
  const QString word = Quoted(EncodeParameterWord(name, Charset));
  part->SetHeader(QStringLiteral("Content-Type"), ContentType.isEmpty() ? ContentTypeForFile(name) : ContentType);
  if (!name.isEmpty()) part->SetHeaderParam(QStringLiteral("Content-Type"), QStringLiteral("name"), word);
  part->SetHeader(QStringLiteral("Content-Disposition"), Embedded ? QStringLiteral("inline") : QStringLiteral("attachment"));
  if (!name.isEmpty()) part->SetHeaderParam(QStringLiteral("Content-Disposition"), QStringLiteral("filename"), word);
  if (Embedded) {
    QString id = ContentId.isEmpty() ? name : ContentId;
    if (id.startsWith(QLatin1Char('<')) && id.endsWith(QLatin1Char('>'))) id = id.mid(1, id.size() - 2);
    part->SetHeader(QStringLiteral("Content-ID"), "<" + id + ">");
  }
  fFiles.push_back(std::move(part));
  RebuildParts();
}

QString TEmailServerMime::GetBoundary() const { return GetHeaderParam(QStringLiteral("Content-Type"), QStringLiteral("boundary")); }

TEmailServerPart2* TEmailServerMime::NewContainer(TEmailServerPart2* Parent, TContainer Kind) {
  static const char* const names[] = {"mixed", "related", "alternative"};
  const char* name = names[static_cast<int>(Kind)];
  TEmailServerPart2* container = this;
  if (Parent) {
    fContainers.push_back(std::make_unique<TEmailServerPart2>());
    container = fContainers.back().get();
    container->Parent = Parent;
    Parent->Children << container;
  }
  container->Boundary = "boundary" + RandomHex(true) + "_" + QLatin1String(name);
  container->SetHeader(QStringLiteral("Content-Type"), QStringLiteral("multipart/") + QLatin1String(name));
  container->SetHeaderParam(QStringLiteral("Content-Type"), QStringLiteral("boundary"), Quoted(container->Boundary));
  return container;
}

// The tree follows from what is present: mixed when attachments sit beside
// anything else (or when forced), related for embedded images, alternative
// for two text bodies; a lone part is the root itself.
void TEmailServerMime::RebuildParts() {
  static const QStringList rootContentHeaders = {"Content-Type", "Content-Transfer-Encoding", "Content-Disposition",
                                                 "Content-ID"};
  const int t = (fPlain ? 1 : 0) + (fHtml ? 1 : 0);
  int a = 0, e = 0;
  for (const auto& f : fFiles) (f->Embedded ? e : a)++;

  fContainers.clear();
  Children.clear();
  Boundary.clear();
  RawContent.clear();
  Content.clear();
  for (const QString& h : rootContentHeaders) RemoveHeader(h);
  for (const auto& f : fFiles) f->Children.clear();

  TEmailServerPart2* mixed = nullptr;
  TEmailServerPart2* related = nullptr;
  TEmailServerPart2* alternative = nullptr;
  TEmailServerPart2* innermost = nullptr;
  if (a > 1 || ForceMixed || (a > 0 && t > 0) || (a > 0 && e > 0)) innermost = mixed = NewContainer(nullptr, TContainer::Mixed);
  if (e > 0) innermost = related = NewContainer(mixed, TContainer::Related);
  if (t > 1) innermost = alternative = NewContainer(innermost, TContainer::Alternative);

  const auto place = [&](TEmailServerPart2* part, TEmailServerPart2* container) {
    if (container) {
      part->Parent = container;
      container->Children << part;
      return;
    }
    // A single part is the whole message: its content headers move to the root.
    part->Parent = nullptr;
    for (const QString& h : part->Headers) Headers << h;
    RawContent = part->RawContent;
    Content = part->Content;
  };
  if (fPlain) place(fPlain.get(), innermost);
  if (fHtml) place(fHtml.get(), innermost);
  for (const auto& f : fFiles) place(f.get(), f->Embedded ? related : mixed);
  fChanged = true;
}

void TEmailServerMime::WriteChildren(const TEmailServerPart2& Container, QByteArray& Out) const {
  const QByteArray boundary = Container.Boundary.toLatin1();
  for (const TEmailServerPart2* child : Container.Children) {
    Out += "\r\n--" + boundary + "\r\n";
    for (const QString& h : child->Headers)
      if (!h.isEmpty()) Out += h.toLatin1() + "\r\n";
    Out += "\r\n";
    if (child->Children.isEmpty())
      Out += child->Content;
    else
      WriteChildren(*child, Out);
  }
  Out += "\r\n--" + boundary + "--\r\n";
}

void TEmailServerMime::Build() {
  if (!fChanged) return;
  if (!Children.isEmpty()) {
    QByteArray out = "This is a multipart message in mime format.\r\n";
    WriteChildren(*this, out);
    Content = out;
  }
  fChanged = false;
}

QString TEmailServerMime::HeaderBlock() const {
  QString block;
  for (const QString& h : Headers)
    if (!h.isEmpty()) block += h + "\r\n";
  return block;
}
