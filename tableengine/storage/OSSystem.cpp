#include "tableengine/storage/OSSystem.h"

#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace {

// True when path is a real folder of this user with no access for others,
// making it so when it is ours but too open.
bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
  return (st.st_mode & 077) == 0 || chmod(path.c_str(), 0700) == 0;
}

}  // namespace

std::string MakePrivateFolder(const std::string& baseFolder) {
  std::string base = baseFolder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string path = base + "/quorvant-" + std::to_string(geteuid());
  if ((mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) && IsPrivateFolder(path)) return path + "/";
  // The usual name is taken by someone else: a fresh private folder instead.
  std::string pattern = path + "-XXXXXX";
  if (mkdtemp(pattern.data())) return pattern + "/";
  // Never the shared folder itself, where others could plant or read files.
  return {};
}

std::string GetCurrentDir() {
  std::error_code error;
  std::string path = std::filesystem::current_path(error).string();
  return error ? std::string() : path;
}

std::string GetTempDir() {
  static std::mutex mutex;
  static std::string folder;
  std::lock_guard<std::mutex> lock(mutex);
  // Made again when it has gone since the last call.
  if (folder.empty() || !IsPrivateFolder(folder.substr(0, folder.size() - 1))) {
    std::error_code error;
    std::string base = std::filesystem::temp_directory_path(error).string();
    if (error || base.empty()) base = "/tmp";
    folder = MakePrivateFolder(base);
  }
  return folder;
}

std::string GetComputerNameText() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  std::string text = name;
  return text.substr(0, 15);
}

namespace {

std::atomic<std::uint32_t> gProcessId{0};  // 0: not asked since the start or a fork

void ForgetProcessId() { gProcessId.store(0, std::memory_order_relaxed); }

}  // namespace

std::uint32_t GetProcessId() {
  // Asked at every file open and close: kept, and forgotten by a forked child.
  static const bool kept = pthread_atfork(nullptr, nullptr, ForgetProcessId) == 0;
  std::uint32_t id = kept ? gProcessId.load(std::memory_order_relaxed) : 0;
  if (id == 0) {
    id = std::uint32_t(getpid());
    if (kept) gProcessId.store(id, std::memory_order_relaxed);
  }
  return id;
}

std::uint32_t GetThreadId() { return std::uint32_t(gettid()); }

double EngineOS::GetOSVersion() {
  utsname info {};
  if (uname(&info) != 0) return 0;
  int major = 0, minor = 0;
  std::sscanf(info.release, "%d.%d", &major, &minor);
  return major + minor / (minor >= 10 ? 100.0 : 10.0);
}

int EngineOS::GetOSPlatform() { return 2; }

std::uint32_t GetTicks() {
  timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::uint32_t(std::uint64_t(now.tv_sec) * 1000 + std::uint64_t(now.tv_nsec / 1000000));
}

std::uint32_t TicksBetween(std::uint32_t first, std::uint32_t second) { return second - first; }

double UtcNow() {
  timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  // 25569 days lie between 1899-12-30 and 1970-01-01.
  std::int64_t msecs = std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  return 25569.0 + double(msecs) / 86400000.0;
}

std::int64_t LocalNowMSecs() {
  timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local {};
  localtime_r(&now.tv_sec, &local);
  return (std::int64_t(now.tv_sec) + local.tm_gmtoff) * 1000 + now.tv_nsec / 1000000;
}

double LocalNow() { return 25569.0 + double(LocalNowMSecs()) / 86400000.0; }

std::string NewGuidText() {
  unsigned char bytes[16];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n > 0) got += std::size_t(n);
  }
  bytes[6] = std::uint8_t((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = std::uint8_t((bytes[8] & 0x3F) | 0x80);  // variant 1
  char text[40];
  std::snprintf(text, sizeof text,
                "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9],
                bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

std::string MakePathDelimiter() { return "/"; }
std::string MakeAltPathDelimiter() { return "\\"; }
std::string MakeDriveDelimiter() { return ":"; }
std::string MakeDotPath() { return "."; }
