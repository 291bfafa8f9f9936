#include "foundation/ProtectedValues.h"

#include <QByteArray>
#include <QFile>
#include <QSet>

#include <mutex>

#include <cerrno>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/LogSecrets.h"
#include "foundation/UserMessages.h"
#include "platform/AtomicFile.h"
#include "platform/ConfigFolder.h"

namespace {

constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
// Version 1 values carried no key name; they are not opened any more, so
// that no value can be moved between keys.
constexpr char kVersion = 2;

// Logs the key file problem, shows it once per process, and raises it.
[[noreturn]] void RaiseKeyProblem(const QString& Text) {
  static std::mutex mutex;
  static QSet<QString> shown;
  AddToDebugLog(QStringLiteral("ProtectionKey"), Text);
  bool first;
  {
    std::lock_guard<std::mutex> lock(mutex);
    first = !shown.contains(Text);
    shown.insert(Text);
  }
  if (first) ShowUserMessage(TMessageKind::Error, Text);
  throw EError(Text);
}

enum class TKeyRead { Read, Missing };

// Reads the key file, which must be a regular file of the user's own, private
// to the user and exactly kKeySize bytes long; raises otherwise.
TKeyRead ReadKeyFile(const QString& Path, QByteArray& Key) {
  const QByteArray native = QFile::encodeName(Path);
  const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return TKeyRead::Missing;
    RaiseKeyProblem(QStringLiteral("The protection key file %1 cannot be read").arg(Path));
  }
  struct stat st;
  QString problem;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    problem = QStringLiteral("The protection key file %1 is not a plain file");
  else if (st.st_uid != ::geteuid())
    problem = QStringLiteral("The protection key file %1 does not belong to this user");
  else if ((st.st_mode & 077) != 0)
    problem = QStringLiteral("The protection key file %1 is open to other users (its mode must be 0600)");
  char buf[kKeySize + 1];
  ssize_t total = 0, n = 0;
  if (problem.isEmpty())
    while (total < qsizetype(sizeof buf) && (n = ::read(fd, buf + total, sizeof buf - total)) > 0) total += n;
  ::close(fd);
  if (problem.isEmpty() && (n < 0 || total != kKeySize))
    problem = QStringLiteral("The protection key file %1 is damaged");
  if (!problem.isEmpty()) RaiseKeyProblem(problem.arg(Path));
  Key = QByteArray(buf, kKeySize);
  return TKeyRead::Read;
}

// Makes the key file: random bytes into a private temporary file, then
// linked under the final name, which fails when another process was first.
void CreateKeyFile(const QByteArray& Path) {
  unsigned char key[kKeySize];
  if (RAND_bytes(key, kKeySize) != 1) return;
  QByteArray tmp = Path + ".new-XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return;
  bool written = ::fchmod(fd, 0600) == 0 && ::write(fd, key, kKeySize) == kKeySize && ::fsync(fd) == 0;
  written = (::close(fd) == 0) && written;
  const bool linked = written && ::link(tmp.constData(), Path.constData()) == 0;
  ::unlink(tmp.constData());
  if (linked) SyncParentFolder(Path);
}

// The user's key, read afresh each time so that a changed or removed file is
// noticed; with Create a missing key file is made, without it a missing file
// is an error: the values it protected cannot be opened.
QByteArray ProtectionKey(bool Create) {
  static std::mutex creation;
  const QString path = ProtectionKeyFileName();
  if (path.isEmpty()) RaiseKeyProblem(QStringLiteral("No folder for the protection key"));
  QByteArray key;
  if (ReadKeyFile(path, key) == TKeyRead::Read) return key;
  if (!Create) RaiseKeyProblem(QStringLiteral("The protection key file %1 is missing").arg(path));
  std::lock_guard<std::mutex> lock(creation);
  CreateKeyFile(QFile::encodeName(path));
  if (ReadKeyFile(path, key) == TKeyRead::Missing)
    RaiseKeyProblem(QStringLiteral("The protection key file %1 cannot be made").arg(path));
  return key;
}

struct TCipherContext {
  EVP_CIPHER_CTX* Ctx = EVP_CIPHER_CTX_new();
  ~TCipherContext() { EVP_CIPHER_CTX_free(Ctx); }
};

auto Bytes(const QByteArray& A) { return reinterpret_cast<const unsigned char*>(A.constData()); }
auto Bytes(QByteArray& A) { return reinterpret_cast<unsigned char*>(A.data()); }

}  // namespace

QString ProtectionKeyFileName() {
  const QString folder = ProgramConfigFolder(true);
  return folder.isEmpty() ? QString() : folder + QStringLiteral("ProtectionKey.bin");
}

QString ScrambleStr(const QString& S, const QString& KeyName) {
  if (S.isEmpty()) return QString();
  const QByteArray key = ProtectionKey(true);
  const QByteArray plain = S.toUtf8();
  const QByteArray name = KeyName.toUtf8();
  QByteArray out(1 + kNonceSize + plain.size() + kTagSize, '\0');
  out[0] = kVersion;
  unsigned char* nonce = Bytes(out) + 1;
  unsigned char* cipher = nonce + kNonceSize;
  TCipherContext c;
  int len = 0;
  const bool ok = c.Ctx && RAND_bytes(nonce, kNonceSize) == 1 &&
                  EVP_EncryptInit_ex(c.Ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                  EVP_CIPHER_CTX_ctrl(c.Ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
                  EVP_EncryptInit_ex(c.Ctx, nullptr, nullptr, Bytes(key), nonce) == 1 &&
                  EVP_EncryptUpdate(c.Ctx, nullptr, &len, Bytes(name), int(name.size())) == 1 &&
                  EVP_EncryptUpdate(c.Ctx, cipher, &len, Bytes(plain), int(plain.size())) == 1 &&
                  EVP_EncryptFinal_ex(c.Ctx, cipher + len, &len) == 1 &&
                  EVP_CIPHER_CTX_ctrl(c.Ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, cipher + plain.size()) == 1;
  if (!ok) throw EError(QStringLiteral("Cannot protect the value"));
  return QString::fromLatin1(out.toHex().toUpper());
}

QString UnscrambleStr(const QString& Hex, const QString& KeyName) {
  if (!IsProtectedText(Hex)) return QString();
  const QByteArray key = ProtectionKey(false);
  const QByteArray in = QByteArray::fromHex(Hex.toLatin1());
  const QByteArray name = KeyName.toUtf8();
  const unsigned char* nonce = Bytes(in) + 1;
  const unsigned char* cipher = nonce + kNonceSize;
  const int cipherSize = int(in.size()) - 1 - kNonceSize - kTagSize;
  QByteArray plain(cipherSize, '\0');
  QByteArray tag = in.right(kTagSize);
  TCipherContext c;
  int len = 0;
  const bool ok = c.Ctx && EVP_DecryptInit_ex(c.Ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                  EVP_CIPHER_CTX_ctrl(c.Ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
                  EVP_DecryptInit_ex(c.Ctx, nullptr, nullptr, Bytes(key), nonce) == 1 &&
                  EVP_DecryptUpdate(c.Ctx, nullptr, &len, Bytes(name), int(name.size())) == 1 &&
                  EVP_DecryptUpdate(c.Ctx, Bytes(plain), &len, cipher, cipherSize) == 1 &&
                  EVP_CIPHER_CTX_ctrl(c.Ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, Bytes(tag)) == 1 &&
                  EVP_DecryptFinal_ex(c.Ctx, Bytes(plain) + len, &len) == 1;
  if (ok) {
    const QString secret = QString::fromUtf8(plain);
    AddLogSecret(secret);
    return secret;
  }
  AddToDebugLog(QStringLiteral("UnscrambleStr"),
                QStringLiteral("The protected value of %1 does not open with this user's key").arg(KeyName));
  return QString();
}

bool IsProtectedText(const QString& S) {
  if (S.size() % 2 != 0 || S.size() < 2 * (1 + kNonceSize + 1 + kTagSize)) return false;
  if (!S.startsWith(QStringLiteral("02"))) return false;
  for (QChar c : S)
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) return false;
  return true;
}

QString MaskText(const QString& S, bool Half) {
  return QString(Half ? (S.size() + 1) / 2 : S.size(), u'*');
}
