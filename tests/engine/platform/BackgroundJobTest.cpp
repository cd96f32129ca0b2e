#include "engine/platform/BackgroundJob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using engine::BackgroundJob;

TEST(BackgroundJob, RunsItsWorkOnceAndReportsItDone) {
    BackgroundJob job;
    EXPECT_FALSE(job.Poll()) << "nothing started";
    std::atomic<int> runs{0};
    job.Start([&] { ++runs; });
    job.Start([&] { runs += 10; });  // a second start is ignored
    EXPECT_TRUE(job.started());
    job.Wait();
    EXPECT_TRUE(job.Poll());
    EXPECT_TRUE(job.Poll());
    EXPECT_EQ(runs.load(), 1);
}

TEST(BackgroundJob, DestroyingItWaitsForWorkInFlight) {
    std::atomic<bool> finished{false};
    {
        BackgroundJob job;
        job.Start([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished = true;
        });
    }
    // Without threads the work never started, and nothing is left running either way.
    EXPECT_EQ(finished.load(), BackgroundJob::Threaded());
}
