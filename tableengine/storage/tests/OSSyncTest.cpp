/*
 * Exercises the signal events and critical sections with real threads. A wait answers 1 when the
 * event is set, 2 when the time runs out and 3 when there is no event.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tableengine/storage/OSSync.h"

namespace {

TEST(OSSync, EventsStayUntilReset) {
  TSignalEvent* event = CreateSignalEvent();
  EXPECT_EQ(WaitForSignal(event, 0), 2);
  EXPECT_TRUE(SignalEvent(event));
  EXPECT_EQ(WaitForSignal(event, 0), 1);
  EXPECT_EQ(WaitForSignal(event, kWaitInfinite), 1);  // manual reset: still set
  EXPECT_TRUE(ResetSignalEvent(event));
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForSignal(event, 30), 2);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));

  std::thread signaller([event] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SignalEvent(event);
  });
  // The event was reset above, so this wait depends on the thread. Ten seconds only bounds a
  // failing run.
  EXPECT_EQ(WaitForSignal(event, 10000), 1);
  // The thread uses its own copy of the pointer, so it must finish before the event is closed.
  signaller.join();
  CloseSignalEvent(event);
  EXPECT_EQ(event, nullptr);
  EXPECT_EQ(WaitForSignal(event, 0), 3);
  EXPECT_FALSE(SignalEvent(event));
}

TEST(OSSync, CriticalSectionsAreReentrantAndExclude) {
  TCriticalSection* section = AllocCriticalSection();
  InitCriticalSection(section);
  int counter = 0;
  {
    TCriticalSectionGuard outer(section);
    TCriticalSectionGuard inner(section);  // the holder may enter again
    ++counter;
  }
  std::thread threads[4];
  for (auto& t : threads)
    t = std::thread([&] {
      for (int i = 0; i < 10000; ++i) {
        TCriticalSectionGuard guard(section);
        ++counter;
      }
    });
  for (auto& t : threads) t.join();
  // 4 * 10000 from the threads plus 1 from the nested guards; a lost update would leave less.
  EXPECT_EQ(counter, 40001);
  DeleteCritical(section);
  FreeCriticalSection(section);
  EXPECT_EQ(section, nullptr);
}

}  // namespace
