#include "foundation/ProtectedValues.h"

#include <QByteArray>
#include <QFile>

#include <mutex>

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/Exceptions.h"
#include "platform/AtomicFile.h"
#include "platform/ConfigFolder.h"

namespace {

constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr char kVersion = 1;

// Reads exactly kKeySize bytes of the key file; false when it is not that.
bool ReadKeyFile(const QByteArray& Path, QByteArray& Key) {
  const int fd = ::open(Path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) ::fchmod(fd, 0600);
  char buf[kKeySize + 1];
  ssize_t total = 0, n;
  while (total < qsizetype(sizeof buf) && (n = ::read(fd, buf + total, sizeof buf - total)) > 0) total += n;
  ::close(fd);
  if (total != kKeySize) return false;
  Key = QByteArray(buf, kKeySize);
  return true;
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

QByteArray ProtectionKey() {
  static std::mutex mutex;
  static QString cachedPath;
  static QByteArray cachedKey;
  const QString path = ProtectionKeyFileName();
  if (path.isEmpty()) throw EError(QStringLiteral("No folder for the protection key"));
  std::lock_guard<std::mutex> lock(mutex);
  if (path == cachedPath) return cachedKey;
  const QByteArray native = QFile::encodeName(path);
  QByteArray key;
  if (!ReadKeyFile(native, key)) {
    if (!QFile::exists(path)) CreateKeyFile(native);
    if (!ReadKeyFile(native, key)) throw EError(QStringLiteral("Cannot read the protection key ") + path);
  }
  cachedPath = path;
  cachedKey = key;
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

QString ScrambleStr(const QString& S) {
  if (S.isEmpty()) return QString();
  const QByteArray key = ProtectionKey();
  const QByteArray plain = S.toUtf8();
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
                  EVP_EncryptUpdate(c.Ctx, cipher, &len, Bytes(plain), int(plain.size())) == 1 &&
                  EVP_EncryptFinal_ex(c.Ctx, cipher + len, &len) == 1 &&
                  EVP_CIPHER_CTX_ctrl(c.Ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, cipher + plain.size()) == 1;
  if (!ok) throw EError(QStringLiteral("Cannot protect the value"));
  return QString::fromLatin1(out.toHex().toUpper());
}

QString UnscrambleStr(const QString& Hex) {
  if (!IsProtectedText(Hex)) return QString();
  QByteArray key;
  try {
    key = ProtectionKey();
  } catch (const EError&) {
    return QString();
  }
  const QByteArray in = QByteArray::fromHex(Hex.toLatin1());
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
                  EVP_DecryptUpdate(c.Ctx, Bytes(plain), &len, cipher, cipherSize) == 1 &&
                  EVP_CIPHER_CTX_ctrl(c.Ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, Bytes(tag)) == 1 &&
                  EVP_DecryptFinal_ex(c.Ctx, Bytes(plain) + len, &len) == 1;
  return ok ? QString::fromUtf8(plain) : QString();
}

bool IsProtectedText(const QString& S) {
  if (S.size() % 2 != 0 || S.size() < 2 * (1 + kNonceSize + 1 + kTagSize)) return false;
  if (!S.startsWith(QStringLiteral("01"))) return false;
  for (QChar c : S)
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) return false;
  return true;
}

QString MaskText(const QString& S, bool Half) {
  return QString(Half ? (S.size() + 1) / 2 : S.size(), u'*');
}
