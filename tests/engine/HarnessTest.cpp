/*
 * Tests the harness that the engine tests stand on: its run folder, its stepping by frames and
 * seconds, and the events it raises.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Engine.h"
#include "support/FrameHarness.h"

TEST(FrameHarness, RunFolderSteppingAndEvents) {
    // Declared outside the block so that the path can still be checked after the harness has been
    // destroyed.
    std::filesystem::path runDir;
    {
        support::FrameHarness h;
        runDir = h.RunDir();
        ASSERT_TRUE(std::filesystem::is_directory(runDir));
        EXPECT_EQ(h.Engine().GetApplication().PersistentDataPath(), runDir);

        // One second makes 30 frames, so the default step is 1/30 of a second.
        EXPECT_EQ(h.StepSeconds(1.0f), 30);
        EXPECT_EQ(h.Engine().GetTime().FrameCount(), 30);
        EXPECT_NEAR(h.Engine().GetTime().TimeSinceStart(), 1.0f, 1e-5f);

        int lowMemory = 0;
        std::vector<bool> pauses;
        h.Engine().LowMemory().Add([&] { ++lowMemory; });
        h.Engine().PauseChanged().Add([&](bool paused) { pauses.push_back(paused); });
        h.RaiseLowMemory();
        h.RaisePause(true);
        h.RaisePause(false);
        EXPECT_EQ(lowMemory, 1);
        EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

        h.RaiseQuit();
        EXPECT_FALSE(h.Engine().GetApplication().IsPlaying());
        EXPECT_EQ(h.Step(5), 0) << "no frame runs after quit";
        // Leaves something inside the run folder, so its removal has to cope with contents.
        std::filesystem::create_directories(runDir / "Logs");
    }
    EXPECT_FALSE(std::filesystem::exists(runDir)) << "the run folder goes with the harness";
}

TEST(FrameHarness, ALongFixedStepIsTakenWhole) {
    support::HarnessOptions options;
    options.fixedStep = 0.5f;
    support::FrameHarness h(options);
    h.Step(2);
    // The whole 0.5 arrives as the frame's delta without being cut to a maximum, and two steps
    // give exactly 1.0 on both clocks. Both values are exact in binary, so plain equality is
    // enough.
    EXPECT_EQ(h.Engine().GetTime().DeltaTime(), 0.5f);
    EXPECT_EQ(h.Engine().GetTime().TimeSinceStart(), 1.0f);
    EXPECT_EQ(h.Engine().GetTime().RealtimeSinceStartup(), 1.0f);
}
