#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace qvt::test {

// Runs body in a forked child; its result is the child's exit code (98 when
// it raised, with the error's text on stderr). Fork before this process opens any engine file: the child
// would share the parent's file objects and open file descriptions, and
// with them its byte-range locks.
inline pid_t Spawn(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    int code = 99;
    try {
      code = body();
    } catch (const std::exception& e) {
      // Told, so that a test's report says why its child failed.
      std::fprintf(stderr, "child %d failed: %s\n", static_cast<int>(getpid()), e.what());
      code = 98;
    } catch (...) {
      code = 98;
    }
    _exit(code);
  }
  return pid;
}

// The child's exit code, or -1 when it did not exit normally.
inline int WaitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A one-way signal between parent and child that can carry one byte.
struct TPipe {
  TPipe() { EXPECT_EQ(pipe(fds), 0); }
  ~TPipe() {
    close(fds[0]);
    close(fds[1]);
  }
  TPipe(const TPipe&) = delete;
  TPipe& operator=(const TPipe&) = delete;

  void Signal(char value = 'x') { EXPECT_EQ(write(fds[1], &value, 1), 1); }
  // Whether a signal is waiting now; does not wait and takes nothing.
  bool Pending() {
    pollfd ready{fds[0], POLLIN, 0};
    return poll(&ready, 1, 0) == 1;
  }
  // Waits at most 60 seconds for a signal; its byte, or 0 after the time.
  char Wait() {
    pollfd ready{fds[0], POLLIN, 0};
    char value = 0;
    if (poll(&ready, 1, 60000) != 1 || read(fds[0], &value, 1) != 1) {
      ADD_FAILURE() << "no signal within 60 seconds";
      return 0;
    }
    return value;
  }
  int fds[2];
};

// True when another open file description holds a lock on the byte at
// offset of the file; asked through a descriptor of its own, so that it
// sees the locks of this process's engine files as well.
inline bool IsByteLocked(const std::string& path, std::int64_t offset) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = offset;
  probe.l_len = 1;
  const bool locked = fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  ::close(fd);
  return locked;
}

}  // namespace qvt::test
