// SPDX-License-Identifier: GPL-3.0-or-later
// The exported functions called from several threads at once: each thread
// gets the answers one thread alone gets, and keeps its answer while the
// others ask.
#include "PlacefindTestSupport.h"

#include "placefind/Placefind.h"

#include <gtest/gtest.h>

#include <barrier>
#include <string>
#include <thread>
#include <vector>

namespace lkv {
namespace {

using test::Place;

// Each test first records the answers one thread gets, in SetUp, then has eight threads ask the
// same questions over the one database connection that SetUp opened. The first test lets the
// threads run freely and compares what they get with alone_. The second moves them in lockstep and
// checks that a returned pointer still reads the same after others have asked. Threads write only
// to their own slot of a vector sized beforehand, and the main thread reads the slots after
// joining.
constexpr int kThreads = 8;

// One set of arguments for GetAddrFromCoord. questions_ and alone_ run in parallel, so index i of
// one belongs to index i of the other.
struct Question {
    float latitude, longitude;
    int shortForm;
};

class PlacefindThreads : public ::testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running, so the threads never start without a
    // database and a full set of reference answers.
    void SetUp() override {
        test::WriteAddressDb(db_, {
                                      Place(35.0, 139.0, "東京都", "千代田区", "丸の内"),
                                      Place(34.7, 135.5, "大阪府", "大阪市", "北区", "7", std::nullopt),
                                      Place(43.06, 141.35, "北海道", "札幌市", "中央区"),
                                      Place(26.2, 127.68, "沖縄県", "那覇市", "泉崎", std::nullopt),
                                  });
        ASSERT_EQ(SetDBConnect(test::U16(db_).c_str()), 1);
        // The result is copied into a string at once, so a later call cannot change the reference.
        for (const auto& q : questions_) alone_.push_back(GetAddrFromCoord(q.latitude, q.longitude, q.shortForm));
        // The first and last answers are pinned to literals. Otherwise a lookup that finds nothing
        // at all would compare empty with empty and pass.
        ASSERT_EQ(alone_[0], u"東京都 千代田区 丸の内付近");
        ASSERT_EQ(alone_.back(), u"");
    }
    void TearDown() override { SetDBDisConnect(); }

    // dir_ must stay above db_, whose initialiser uses it: members are built in the order they are
    // declared.
    test::TempDir dir_;
    std::filesystem::path db_ = dir_ / "threads.db";
    const std::vector<Question> questions_ = {
        {35.001f, 139.001f, 1}, {35.001f, 139.001f, 0}, {34.69f, 135.51f, 1}, {34.69f, 135.51f, 0},
        {43.1f, 141.3f, 1},     {43.1f, 141.3f, 0},     {26.21f, 127.69f, 0}, {0.0f, 0.0f, 1},
    };
    std::vector<std::u16string> alone_;
};

TEST_F(PlacefindThreads, EightThreadsGetTheAnswersOfOne) {
    constexpr int kRounds = 60;
    std::vector<std::vector<std::u16string>> wrong(kThreads);
    // Holds the threads until all eight have arrived, so their lookups overlap instead of running
    // one after the other.
    std::barrier start(kThreads);
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            // With 8 questions, thread 3 in round 6 asks number (3 + 6) % 8 = 1. In 60 rounds a
            // thread goes through the whole list seven times and four questions more.
            for (int round = 0; round < kRounds; ++round) {
                // Each thread walks the questions from a different place.
                const std::size_t i = static_cast<std::size_t>(t + round) % questions_.size();
                const Question& q = questions_[i];
                const std::u16string answer = GetAddrFromCoord(q.latitude, q.longitude, q.shortForm);
                if (GetDBConnectStatus() != 1 || answer != alone_[i])
                    wrong[static_cast<std::size_t>(t)].push_back(answer);
            }
        });
    }
    // Destroying a jthread joins it, so the results are complete before they are read below.
    threads.clear();
    for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(wrong[static_cast<std::size_t>(t)].empty()) << "thread " << t;
}

// One thread's answer stays as it was while every other thread asks
// something else in between.
TEST_F(PlacefindThreads, AnswerBelongsToTheThreadThatAsked) {
    std::vector<const char16_t*> held(kThreads);
    std::vector<std::u16string> afterwards(kThreads);
    std::barrier step(kThreads);
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const auto me = static_cast<std::size_t>(t);
            const std::size_t mine = me % questions_.size();
            for (int turn = 0; turn < kThreads; ++turn) {
                // Thread t asks only in turn t. Thread 0 therefore holds its pointer through seven
                // later questions from other threads.
                if (turn == t)
                    held[me] = GetAddrFromCoord(questions_[mine].latitude, questions_[mine].longitude,
                                                questions_[mine].shortForm);
                // Threads that did not ask must arrive too, because the barrier opens only for all
                // eight; skipping it would leave the others waiting forever.
                step.arrive_and_wait();
            }
            // Every other thread asked after this one; then all read back.
            afterwards[me] = held[me];
        });
    }
    threads.clear();
    for (int t = 0; t < kThreads; ++t) {
        const auto me = static_cast<std::size_t>(t);
        EXPECT_EQ(afterwards[me], alone_[me % questions_.size()]) << "thread " << t;
    }
}

}  // namespace
}  // namespace lkv
