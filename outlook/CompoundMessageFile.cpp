// The compound-file reader's GLib headers come before Qt's keyword macros.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include "outlook/CompoundMessageFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "foundation/Exceptions.h"

namespace {

// Larger files or streams are no message the program opens.
constexpr gsf_off_t kMaxFileSize = 64 * 1024 * 1024;

// Property types of the streams and of the fixed-size property table.
constexpr std::uint16_t kUnicode = 0x001F;
constexpr std::uint16_t kString8 = 0x001E;
constexpr std::uint16_t kBinary = 0x0102;
constexpr std::uint16_t kLong = 0x0003;
constexpr std::uint16_t kSystemTime = 0x0040;

// Property identifiers.
constexpr std::uint16_t kSubject = 0x0037;
constexpr std::uint16_t kClientSubmitTime = 0x0039;
constexpr std::uint16_t kSentRepresentingName = 0x0042;
constexpr std::uint16_t kSentRepresentingEmail = 0x0065;
constexpr std::uint16_t kSentRepresentingAddrType = 0x0064;
constexpr std::uint16_t kTransportHeaders = 0x007D;
constexpr std::uint16_t kRecipientType = 0x0C15;
constexpr std::uint16_t kSenderName = 0x0C1A;
constexpr std::uint16_t kSenderAddrType = 0x0C1E;
constexpr std::uint16_t kSenderEmail = 0x0C1F;
constexpr std::uint16_t kDeliveryTime = 0x0E06;
constexpr std::uint16_t kBody = 0x1000;
constexpr std::uint16_t kHtml = 0x1013;
constexpr std::uint16_t kDisplayName = 0x3001;
constexpr std::uint16_t kAddrType = 0x3002;
constexpr std::uint16_t kEmailAddress = 0x3003;
constexpr std::uint16_t kAttachData = 0x3701;
constexpr std::uint16_t kAttachFileName = 0x3704;
constexpr std::uint16_t kAttachLongFileName = 0x3707;
constexpr std::uint16_t kAttachContentId = 0x3712;
constexpr std::uint16_t kSmtpAddress = 0x39FE;
constexpr std::uint16_t kInternetCodePage = 0x3FDE;
constexpr std::uint16_t kMessageCodePage = 0x3FFD;
constexpr std::uint16_t kSenderSmtpAddress = 0x5D01;
constexpr std::uint16_t kSentRepresentingSmtpAddress = 0x5D02;

// The property table's header: 32 bytes in the message, 8 in a recipient
// or attachment storage; then 16-byte entries (tag, flags, value).
constexpr int kMessageHeaderSize = 32;
constexpr int kChildHeaderSize = 8;

// Drops one GObject reference. TInput and TInfile each own exactly one reference through it, so an
// early return or a thrown EError releases the libgsf objects too.
struct TUnref {
  void operator()(gpointer p) const {
    if (p) g_object_unref(p);
  }
};
using TInput = std::unique_ptr<GsfInput, TUnref>;
using TInfile = std::unique_ptr<GsfInfile, TUnref>;

// call_once lets ReadCompoundMessageFile call this on every read, from several threads too, while
// gsf_init() runs once per process.
void InitializeLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { gsf_init(); });
}

[[noreturn]] void RaiseDamaged() { throw EError(QStringLiteral("The message file is damaged")); }

// Returns the whole stream from the current position of a freshly opened input. The size is
// checked before the buffer is allocated, so a damaged size cannot ask for more than kMaxFileSize.
// The buffer starts uninitialized, which is why a failed read raises and never returns it. An
// empty stream gives an empty array without a read.
QByteArray ReadAll(GsfInput* Input) {
  const gsf_off_t size = gsf_input_size(Input);
  if (size < 0 || size > kMaxFileSize) RaiseDamaged();
  QByteArray data(static_cast<qsizetype>(size), Qt::Uninitialized);
  if (size > 0 && !gsf_input_read(Input, static_cast<size_t>(size), reinterpret_cast<guint8*>(data.data())))
    RaiseDamaged();
  return data;
}

// Builds the value byte by byte, so neither the host's byte order nor the alignment of p matters.
// The bytes 03 00 FD 3F give 0x3FFD0003. The caller guarantees four readable bytes.
std::uint32_t Le32(const char* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(p[i]);
  return v;
}

std::uint64_t Le64(const char* p) {
  return static_cast<std::uint64_t>(Le32(p)) | (static_cast<std::uint64_t>(Le32(p + 4)) << 32);
}

// Code page 0 means the message names none: the bytes are tried as UTF-8 first and read as 1252
// when they are not valid UTF-8. A declared 65001 keeps the UTF-8 result even with errors in it.
// Other pages are looked up as "windows-N", then as "CPN", and Latin-1 is the last resort, so some
// text comes back for every page.
QString DecodeCodePage(const QByteArray& Bytes, std::uint32_t CodePage) {
  if (CodePage == 65001 || CodePage == 0) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(Bytes);
    if (!utf8.hasError()) return text;
    if (CodePage == 65001) return text;
    CodePage = 1252;
  }
  QStringDecoder decoder(QStringLiteral("windows-%1").arg(CodePage).toLatin1().constData());
  if (!decoder.isValid()) decoder = QStringDecoder(QStringLiteral("CP%1").arg(CodePage).toLatin1().constData());
  return decoder.isValid() ? QString(decoder(Bytes)) : QString::fromLatin1(Bytes);
}

// One storage: its property streams and its fixed-size property table.
class TStorage {
public:
  // Loads the fixed-size table once; stream properties are opened on demand. A storage without a
  // table is accepted, and Fixed() then finds nothing. HeaderSize has to fit the kind of storage,
  // or each entry would be read from a shifted position.
  TStorage(GsfInfile* Dir, int HeaderSize) : fDir(Dir) {
    TInput table(gsf_infile_child_by_name(Dir, "__properties_version1.0"));
    if (!table) return;
    const QByteArray data = ReadAll(table.get());
    // An incomplete entry at the end is ignored. With a 32-byte header and 72 bytes of data,
    // entries are read at 32 and 48; the one at 64 would need 80 bytes, so the loop stops.
    for (qsizetype at = HeaderSize; at + 16 <= data.size(); at += 16) {
      const char* entry = data.constData() + at;
      fFixed.push_back({Le32(entry), Le64(entry + 8)});
    }
  }

  // Affects only later Text() calls on 8-bit streams, so it has to be called before the first of
  // them.
  void SetCodePage(std::uint32_t CodePage) { fCodePage = CodePage; }

  // Tells a missing stream from an empty one, which Binary() cannot do because it returns an empty
  // array for both.
  bool HasStream(std::uint16_t Id, std::uint16_t Type) const {
    TInput s(gsf_infile_child_by_name(fDir, StreamName(Id, Type).constData()));
    return s != nullptr;
  }

  QByteArray Binary(std::uint16_t Id) const { return Stream(Id, kBinary); }

  // Prefers the UTF-16 stream; only when that is missing or empty is the 8-bit one decoded with
  // fCodePage. Trailing NUL characters are cut, so that comparisons and isEmpty() see the real
  // text.
  QString Text(std::uint16_t Id) const {
    const QByteArray wide = Stream(Id, kUnicode);
    QString text;
    if (!wide.isEmpty()) {
      text = QStringDecoder(QStringDecoder::Utf16LE)(wide);
    } else {
      text = DecodeCodePage(Stream(Id, kString8), fCodePage);
    }
    while (text.endsWith(QChar(0))) text.chop(1);
    return text;
  }

  // A fixed-size property's value; False when the table has none.
  bool Fixed(std::uint16_t Id, std::uint16_t Type, std::uint64_t& Value) const {
    // The identifier is the high half and the type the low half: kMessageCodePage with kLong gives
    // 0x3FFD0003. A property stored with another type is therefore not found.
    const std::uint32_t tag = (static_cast<std::uint32_t>(Id) << 16) | Type;
    for (const auto& [t, v] : fFixed)
      if (t == tag) {
        Value = v;
        return true;
      }
    return false;
  }

  // The table keeps eight value bytes for each entry; a long uses the lower four, so the upper
  // half is cut off here.
  std::uint32_t Long(std::uint16_t Id, std::uint32_t Default) const {
    std::uint64_t v = 0;
    return Fixed(Id, kLong, v) ? static_cast<std::uint32_t>(v) : Default;
  }

  QDateTime Time(std::uint16_t Id) const {
    std::uint64_t ticks = 0;
    // A missing time and a stored zero both give an invalid QDateTime, which the caller tests to
    // try another property.
    if (!Fixed(Id, kSystemTime, ticks) || ticks == 0) return {};
    // 100-nanosecond units since 1601-01-01 UTC.
    constexpr qint64 kEpochDifferenceMs = 11644473600000LL;
    // Dividing by 10000 turns the units into milliseconds. 116444736000000000 ticks become
    // 11644473600000 ms, and the subtraction leaves 0, the start of 1970.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ticks / 10000) - kEpochDifferenceMs, Qt::UTC);
  }

  // The child storages whose names begin with Prefix, in name order.
  std::vector<TInfile> Children(const char* Prefix) const {
    std::vector<std::pair<QByteArray, TInfile>> found;
    const int count = gsf_infile_num_children(fDir);
    for (int i = 0; i < count; ++i) {
      const char* name = gsf_infile_name_by_index(fDir, i);
      if (!name || std::strncmp(name, Prefix, std::strlen(Prefix)) != 0) continue;
      TInput child(gsf_infile_child_by_index(fDir, i));
      if (!child || !GSF_IS_INFILE(child.get())) continue;
      // The cast keeps the same object, so release() hands its single reference from the TInput to
      // the TInfile without another ref or unref.
      found.emplace_back(QByteArray(name), TInfile(GSF_INFILE(child.release())));
    }
    // Names are compared as bytes, so recipients and attachments come out in the order of the
    // numbers in their storage names, whatever order the directory lists them in.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TInfile> children;
    for (auto& [name, dir] : found) children.push_back(std::move(dir));
    return children;
  }

private:
  static QByteArray StreamName(std::uint16_t Id, std::uint16_t Type) {
    // The stream's name is the identifier and the type in upper-case hexadecimal: kSubject as
    // kUnicode is "__substg1.0_0037001F".
    return QString::asprintf("__substg1.0_%04X%04X", Id, Type).toLatin1();
  }

  QByteArray Stream(std::uint16_t Id, std::uint16_t Type) const {
    TInput s(gsf_infile_child_by_name(fDir, StreamName(Id, Type).constData()));
    return s ? ReadAll(s.get()) : QByteArray();
  }

  // Not owned: the TInfile given to the constructor has to outlive this object.
  GsfInfile* fDir;
  std::uint32_t fCodePage = 0;
  std::vector<std::pair<std::uint32_t, std::uint64_t>> fFixed;
};

// An address with another declared type is refused even if it contains "@"; the "@" decides only
// when no type is stored.
bool IsSmtp(const QString& AddrType, const QString& Address) {
  return AddrType.compare(u"SMTP", Qt::CaseInsensitive) == 0 || (AddrType.isEmpty() && Address.contains(u'@'));
}

// The explicit SMTP properties come first, then the sender's own address, then that of the
// represented sender. The last two may hold addresses of another kind, so they must pass IsSmtp().
// An empty result means that the file names no SMTP address.
QString SenderAddress(const TStorage& M) {
  for (const std::uint16_t id : {kSenderSmtpAddress, kSentRepresentingSmtpAddress}) {
    const QString a = M.Text(id);
    if (!a.isEmpty()) return a;
  }
  const QString sender = M.Text(kSenderEmail);
  if (IsSmtp(M.Text(kSenderAddrType), sender)) return sender;
  const QString represented = M.Text(kSentRepresentingEmail);
  if (IsSmtp(M.Text(kSentRepresentingAddrType), represented)) return represented;
  return QString();
}

// Recipients without an SMTP address are left out. The code page comes from the message, since
// each recipient storage is a new TStorage that starts with page 0.
void ReadRecipients(const TStorage& M, std::uint32_t CodePage, TCompoundMessage& Message) {
  for (const TInfile& dir : M.Children("__recip_version1.0_#")) {
    TStorage r(dir.get(), kChildHeaderSize);
    r.SetCodePage(CodePage);
    QString email = r.Text(kSmtpAddress);
    if (email.isEmpty()) {
      const QString address = r.Text(kEmailAddress);
      if (IsSmtp(r.Text(kAddrType), address)) email = address;
    }
    if (email.isEmpty()) continue;
    QString name = r.Text(kDisplayName);
    if (name == email) name.clear();
    const TSmtpAddress recipient{name, email};
    // Only the low four bits choose the list, so 0x12 counts as 2 and goes to Cc. A missing type
    // defaults to 1, and that and other values go to To.
    switch (r.Long(kRecipientType, 1) & 0x0F) {
      case 2: Message.Cc.append(recipient); break;
      case 3: Message.Bcc.append(recipient); break;
      default: Message.To.append(recipient); break;
    }
  }
}

void ReadAttachments(const TStorage& M, std::uint32_t CodePage, TCompoundMessage& Message) {
  for (const TInfile& dir : M.Children("__attach_version1.0_#")) {
    TStorage a(dir.get(), kChildHeaderSize);
    a.SetCodePage(CodePage);
    // Embedded messages and OLE objects keep their data in a storage: not a file.
    if (!a.HasStream(kAttachData, kBinary)) continue;
    TCompoundMessageAttachment attachment;
    // The long name is preferred, then the short one, then the display name; the name stays empty
    // when none is stored.
    attachment.FileName = a.Text(kAttachLongFileName);
    if (attachment.FileName.isEmpty()) attachment.FileName = a.Text(kAttachFileName);
    if (attachment.FileName.isEmpty()) attachment.FileName = a.Text(kDisplayName);
    // Only the name: a stored path never chooses where the file is saved.
    attachment.FileName = QFileInfo(QString(attachment.FileName).replace(u'\\', u'/')).fileName();
    attachment.ContentID = a.Text(kAttachContentId);
    attachment.Data = a.Binary(kAttachData);
    Message.Attachments.push_back(std::move(attachment));
  }
}

}  // namespace

TCompoundMessage ReadCompoundMessageFile(const QString& FileName) {
  InitializeLibrary();
  const QFileInfo info(FileName);
  if (!info.isFile()) throw EError(QStringLiteral("The message file does not exist: ") + FileName);
  if (info.size() > kMaxFileSize) throw EError(QStringLiteral("The file is too large for a message"));
  GError* error = nullptr;
  TInput file(gsf_input_stdio_new(QFile::encodeName(FileName).constData(), &error));
  if (!file) {
    const QString reason = error ? QString::fromUtf8(error->message) : QString();
    if (error) g_error_free(error);
    throw EError(QStringLiteral("The file cannot be opened: ") + reason);
  }
  TInfile root(gsf_infile_msole_new(file.get(), &error));
  if (!root) {
    if (error) g_error_free(error);
    throw EError(QStringLiteral("The file is not a message file of the compound-file format"));
  }
  // Borrows root's pointer; root is declared before it and so is destroyed after it.
  TStorage m(root.get(), kMessageHeaderSize);
  // The code page lies in the fixed table and can be read before any text. It has to be set before
  // the subject and the other strings are decoded.
  const std::uint32_t codePage = m.Long(kMessageCodePage, 0);
  m.SetCodePage(codePage);
  TCompoundMessage message;
  message.Subject = m.Text(kSubject);
  message.SenderName = m.Text(kSenderName);
  if (message.SenderName.isEmpty()) message.SenderName = m.Text(kSentRepresentingName);
  message.SenderEmail = SenderAddress(m);
  // A name that merely repeats the address is no display name; ReadRecipients treats recipients
  // the same way.
  if (message.SenderName == message.SenderEmail) message.SenderName.clear();
  message.TextBody = m.Text(kBody);
  const QByteArray html = m.Binary(kHtml);
  // A binary HTML body is decoded with its own code page, or the message's when it has none.
  // Without a binary body the property is read as a text stream.
  message.HtmlBody = html.isEmpty() ? m.Text(kHtml) : DecodeCodePage(html, m.Long(kInternetCodePage, codePage));
  while (message.HtmlBody.endsWith(QChar(0))) message.HtmlBody.chop(1);
  message.TransportHeaders = m.Text(kTransportHeaders);
  message.SentDate = m.Time(kClientSubmitTime);
  // A message without a submit time takes its delivery time instead.
  if (!message.SentDate.isValid()) message.SentDate = m.Time(kDeliveryTime);
  ReadRecipients(m, codePage, message);
  ReadAttachments(m, codePage, message);
  return message;
}
