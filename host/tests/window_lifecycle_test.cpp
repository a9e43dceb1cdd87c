/*
 * Tests window bookkeeping without opening a real window: which event names are accepted, which
 * windows have listeners, where an opened file goes and how a close request is settled. Listeners,
 * focus and close requests are tracked by window label. A close request that asks the page ends
 * through timed_out(), keep_open() or forget(), and its ticket ties a timer to the request that
 * started it.
 */
#include <gtest/gtest.h>

#include "core/close_handshake.hpp"
#include "core/events.hpp"
#include "core/focus_history.hpp"

namespace quillora {
namespace {

using Step = CloseHandshake::Step;

TEST(EventNames, OnlyTheBridgeAlphabet) {
  for (const char* ok : {"open-file", "quillora://settings-kv", "close-requested", "a_b", "X9"}) {
    EXPECT_TRUE(valid_event_name(ok)) << ok;
  }
  for (const char* bad : {"", "has space", "quote\"", "semi;colon", "new\nline", "ümlaut"}) {
    EXPECT_FALSE(valid_event_name(bad)) << bad;
  }
}

TEST(EventRegistry, TracksListenersPerWindowUntilThePageGoes) {
  EventRegistry r;
  r.listen("main", "open-file", 1);
  r.listen("main", "open-file", 2);
  r.listen("win-0", "close-requested", 1);
  EXPECT_TRUE(r.listens("main", "open-file"));
  EXPECT_FALSE(r.listens("win-0", "open-file")) << "listeners belong to their own window";

  r.unlisten("main", "open-file", 1);
  EXPECT_TRUE(r.listens("main", "open-file")) << "one listener is left";
  // Id 7 was never registered; removing it is allowed.
  r.unlisten("main", "open-file", 7);
  r.unlisten("main", "open-file", 2);
  EXPECT_FALSE(r.listens("main", "open-file"));

  r.forget("win-0");
  EXPECT_FALSE(r.listens("win-0", "close-requested"));
  r.unlisten("gone", "x", 1);  // harmless
}

TEST(FocusHistory, FilesGoToMainElseToTheLastFocusedWindow) {
  FocusHistory h;
  EXPECT_EQ(h.open_file_target(), std::nullopt);
  h.focused("main");
  h.focused("win-0");
  h.focused("win-1");
  EXPECT_EQ(h.open_file_target(), "main") << "main takes files while it is open, focused or not";
  h.closed("main");
  EXPECT_EQ(h.open_file_target(), "win-1");
  // Refocusing moves win-0 ahead of win-1. When win-0 closes, win-1 is next again, so the history
  // must keep the order of the open windows and not just the latest one.
  h.focused("win-0");
  EXPECT_EQ(h.open_file_target(), "win-0");
  h.closed("win-0");
  EXPECT_EQ(h.open_file_target(), "win-1");
  h.closed("win-1");
  EXPECT_EQ(h.open_file_target(), std::nullopt);
}

TEST(CloseHandshake, APageThatDoesNotListenClosesAtOnce) {
  CloseHandshake c;
  EXPECT_EQ(c.request("main", false).step, Step::CloseNow);
}

TEST(CloseHandshake, ThePageIsAskedOnceAndTheTimerClosesASilentPage) {
  CloseHandshake c;
  auto first = c.request("main", true);
  ASSERT_EQ(first.step, Step::AskPage);
  EXPECT_EQ(c.request("main", true).step, Step::Wait) << "a second click while asking does not ask again";
  EXPECT_FALSE(c.timed_out("win-0", first.ticket)) << "timers are per window";
  // True tells the caller to close the window and also uses up the request, which is why the same
  // ticket fails next.
  EXPECT_TRUE(c.timed_out("main", first.ticket));
  EXPECT_FALSE(c.timed_out("main", first.ticket)) << "a timer fires once";
}

TEST(CloseHandshake, APageThatKeepsItsWindowOpenStopsTheTimerUntilTheNextClick) {
  CloseHandshake c;
  auto first = c.request("win-2", true);
  // Returns whether a request was pending, and clears it. The next click then needs a new ticket:
  // with a reused one, the first timer could close the window early during the second request.
  EXPECT_TRUE(c.keep_open("win-2"));
  EXPECT_FALSE(c.timed_out("win-2", first.ticket)) << "held open: the old timer is void";
  auto second = c.request("win-2", true);
  ASSERT_EQ(second.step, Step::AskPage) << "a new click asks again";
  EXPECT_NE(second.ticket, first.ticket);
  EXPECT_FALSE(c.timed_out("win-2", first.ticket));
  EXPECT_TRUE(c.timed_out("win-2", second.ticket));
  EXPECT_FALSE(c.keep_open("win-2")) << "nothing is pending any more";
}

TEST(CloseHandshake, ForgettingAWindowEndsItsRequest) {
  CloseHandshake c;
  auto t = c.request("main", true);
  c.forget("main");
  EXPECT_FALSE(c.timed_out("main", t.ticket));
  // A request left behind would answer Wait here, and the page would not be asked.
  EXPECT_EQ(c.request("main", true).step, Step::AskPage);
}

}  // namespace
}  // namespace quillora
