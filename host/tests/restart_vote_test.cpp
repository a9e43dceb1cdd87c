#include "core/restart_vote.hpp"

#include <gtest/gtest.h>

namespace quillora {
namespace {

using Outcome = RestartVote::Outcome;

TEST(RestartVote, RestartsOnlyOnceEveryWindowAgreed) {
  RestartVote vote;
  EXPECT_EQ(vote.start({"main", "win-1", "win-2"}), Outcome::Pending);
  EXPECT_EQ(vote.agree("win-1"), Outcome::Pending);
  EXPECT_EQ(vote.agree("win-1"), Outcome::Pending);  // a repeated answer counts once
  EXPECT_EQ(vote.agree("main"), Outcome::Pending);
  EXPECT_TRUE(vote.active());
  EXPECT_EQ(vote.agree("win-2"), Outcome::AllAgreed);
  EXPECT_FALSE(vote.active());
}

TEST(RestartVote, AWindowThatGoesAwayNoLongerHoldsTheVote) {
  RestartVote vote;
  vote.start({"main", "win-1"});
  EXPECT_EQ(vote.agree("main"), Outcome::Pending);
  EXPECT_EQ(vote.gone("win-1"), Outcome::AllAgreed);
  EXPECT_EQ(vote.start({}), Outcome::AllAgreed);  // nothing open: restart at once
}

TEST(RestartVote, OneWindowKeptCallsItOffAndVoidsTheAnswersStillComing) {
  RestartVote vote;
  vote.start({"main", "win-1", "win-2"});
  EXPECT_EQ(vote.agree("main"), Outcome::Pending);
  EXPECT_EQ(vote.decline("win-1"), Outcome::Cancelled);
  EXPECT_FALSE(vote.active());
  // "main" agreed before the call-off: its window simply stays. "win-2"'s
  // answer was still on its way: it must not close the window.
  EXPECT_FALSE(vote.void_answer("main"));
  EXPECT_TRUE(vote.void_answer("win-2"));
  EXPECT_FALSE(vote.void_answer("win-2"));  // only that one answer
  EXPECT_EQ(vote.agree("win-2"), Outcome::Pending);
}

TEST(RestartVote, ALateRefusalOrAClosedWindowEndsItsVoidAnswer) {
  RestartVote vote;
  vote.start({"main", "win-1", "win-2"});
  vote.decline("main");
  EXPECT_EQ(vote.decline("win-1"), Outcome::Pending);
  EXPECT_FALSE(vote.void_answer("win-1"));
  vote.gone("win-2");
  EXPECT_FALSE(vote.void_answer("win-2"));
}

TEST(RestartVote, ANewVoteStartsAfresh) {
  RestartVote vote;
  vote.start({"main", "win-1"});
  vote.decline("main");
  EXPECT_EQ(vote.start({"main", "win-1"}), Outcome::Pending);
  EXPECT_FALSE(vote.void_answer("win-1"));
  EXPECT_EQ(vote.agree("main"), Outcome::Pending);
  EXPECT_EQ(vote.agree("win-1"), Outcome::AllAgreed);
}

}  // namespace
}  // namespace quillora
