/*
 * Checks the static event slots of EventManager: handlers are added and removed with += and -=,
 * and a Trigger call runs the handlers of its slot in the order they were added. Small listener
 * types write their names to a shared trace or keep the last argument, which shows who was called
 * and with what. The slots are static, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/EventManager.h"

namespace brisquel {
namespace {

// Records its calls in a trace owned by the fixture; the name tells several listeners on one slot
// apart.
struct Listener {
  std::vector<std::string>* trace;
  std::string name;
  int lastSeat = 0;
  void OnSwitch(int seat) {
    lastSeat = seat;
    trace->push_back(name);
  }
  void OnStart() { trace->push_back(name + ".start"); }
  void OnOther(int) { trace->push_back(name + ".other"); }
};

struct EventManagerTest : ::testing::Test {
  void SetUp() override { EventManager::ResetStatics(); }
  // The handlers point at locals of the test body, so they must not stay in the static slots after
  // it.
  void TearDown() override { EventManager::ResetStatics(); }
  std::vector<std::string> trace;
};

TEST_F(EventManagerTest, RaisingAnEmptySlotDoesNothingWhateverOtherSlotsHold) {
  Listener l{&trace, "l"};
  EventManager::onGameStart += Bind<&Listener::OnStart>(&l);
  EventManager::TriggerGameLeaved();
  EventManager::TriggerSwitchPlayer(2);
  EventManager::TriggerGameEnd();
  EventManager::TriggerOnRewardVideoLoaded();
  EventManager::TriggerFlashSpeedOn();
  EventManager::TriggerFlashSpeedOff();
  EventManager::TriggerOnRewarded(1);
  EventManager::TriggerEndTurn(3);
  EventManager::TriggerPinMoved();
  EXPECT_TRUE(trace.empty());
  EventManager::TriggerGameStart();
  EXPECT_EQ(trace, (std::vector<std::string>{"l.start"}));
}

TEST_F(EventManagerTest, OrderDuplicatesAndUnsubscribe) {
  Listener a{&trace, "a"}, b{&trace, "b"};
  auto& slot = EventManager::onSwitchPlayer;
  slot += Bind<&Listener::OnSwitch>(&a);
  slot += Bind<&Listener::OnSwitch>(&b);
  slot += Bind<&Listener::OnSwitch>(&a);
  EventManager::TriggerSwitchPlayer(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_EQ(a.lastSeat, 3);
  EXPECT_EQ(b.lastSeat, 3);

  // A newly made handler for the same owner and method removes the last equal entry only.
  slot -= Bind<&Listener::OnSwitch>(&a);
  trace.clear();
  EventManager::TriggerSwitchPlayer(1);
  // The list was a, b, a; removing the last a leaves a, b, where removing the first would give b,
  // a.
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));

  // Another method of the same owner, or another owner, is not equal.
  slot -= Bind<&Listener::OnOther>(&a);
  Listener c{&trace, "c"};
  slot -= Bind<&Listener::OnSwitch>(&c);
  // Neither removal matched an entry, so both handlers remain and nothing is thrown.
  EXPECT_EQ(slot.Count(), 2u);

  // The first of two, then the last one: the slot is empty again.
  slot -= Bind<&Listener::OnSwitch>(&a);
  trace.clear();
  EventManager::TriggerSwitchPlayer(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"b"}));
  slot -= Bind<&Listener::OnSwitch>(&b);
  EXPECT_TRUE(slot.Empty());
}

TEST_F(EventManagerTest, ARaiseWorksOnTheListItRead) {
  // Unsubscribes a later handler of the same slot while that slot is being raised.
  struct Remover {
    Listener* victim;
    std::vector<std::string>* trace;
    void OnSwitch(int) {
      trace->push_back("remover");
      EventManager::onSwitchPlayer -= Bind<&Listener::OnSwitch>(victim);
    }
  };
  Listener victim{&trace, "victim"};
  Remover r{&victim, &trace};
  EventManager::onSwitchPlayer += Bind<&Remover::OnSwitch>(&r);
  EventManager::onSwitchPlayer += Bind<&Listener::OnSwitch>(&victim);
  EventManager::TriggerSwitchPlayer(4);
  // The victim still gets the raise already under way; its removal shows from the next raise on.
  EXPECT_EQ(trace, (std::vector<std::string>{"remover", "victim"}));
  trace.clear();
  EventManager::TriggerSwitchPlayer(4);
  EXPECT_EQ(trace, (std::vector<std::string>{"remover"}));
}

TEST_F(EventManagerTest, AFailingHandlerEndsTheRaiseAndReachesTheRaiser) {
  struct Thrower {
    void OnRewarded(int) { throw std::runtime_error("boom"); }
  };
  struct Counter {
    int type = -1;
    void OnRewarded(int t) { type = t; }
  };
  Counter first, after;
  Thrower t;
  EventManager::onRewarded += Bind<&Counter::OnRewarded>(&first);
  EventManager::onRewarded += Bind<&Thrower::OnRewarded>(&t);
  EventManager::onRewarded += Bind<&Counter::OnRewarded>(&after);
  EXPECT_THROW(EventManager::TriggerOnRewarded(2), std::runtime_error);
  EXPECT_EQ(first.type, 2);
  // The handlers run in order: first receives 2, the thrower ends the raise, and after keeps its
  // initial -1.
  EXPECT_EQ(after.type, -1);
}

TEST_F(EventManagerTest, ConcurrentSubscriptionsLoseNothing) {
  constexpr int kThreads = 4, kEach = 500;
  // Sized once at 4 * 500 = 2000 elements and never grown, so the addresses bound by the threads
  // stay valid.
  std::vector<Listener> owners(kThreads * kEach, Listener{&trace, "x"});
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it; each thread then has its own
    // block of owners, thread 2 taking 1000 to 1499.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        EventManager::onEndTurn += Bind<&Listener::OnSwitch>(&owners[t * kEach + i]);
      }
    });
  }
  // The count is read after all threads have ended; the slot is never raised here, so the shared
  // trace is not written concurrently.
  for (auto& th : threads) th.join();
  EXPECT_EQ(EventManager::onEndTurn.Count(), static_cast<std::size_t>(kThreads * kEach));
}

}  // namespace
}  // namespace brisquel
