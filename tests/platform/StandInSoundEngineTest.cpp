/*
 * Runs a sound engine that takes its events from a JSON bank and its time from a clock the test
 * sets. A posted event stays live until RenderAudio finds its duration over or StopAll removes the
 * events of its object; a loop has no end of its own. The tests check the call log of fixed
 * capacity and the list of live events, which both reuse room and must still keep their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SoundEngine.h"

namespace {

using platform::StandInSoundEngine;

struct Heard {
    std::vector<platform::AkPlayingID> ended;
};

// The cookie must point to a Heard that outlives the posted event; ids are appended in the order
// the engine reports them.
void OnEnd(void* cookie, std::uint32_t type, platform::AkPlayingID id) {
    if (type == platform::AK_EndOfEvent) static_cast<Heard*>(cookie)->ended.push_back(id);
}

class StandInSoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock reads now on each query, so a test moves time by assigning now and then calls
        // RenderAudio.
        sound.SetClock([this] { return now; });
        platform::AkBankID id = 0;
        // One byte less than the array leaves out the terminating null, which is not part of the
        // JSON.
        ASSERT_EQ(sound.LoadBankMemory(kBank, sizeof kBank - 1, id), platform::AkResult::Success);
        // Drops whatever loading the bank has logged, so a test sees only its own calls.
        sound.ClearCallLog();
    }

    std::vector<std::string> Lines() const { return {sound.CallLog().begin(), sound.CallLog().end()}; }
    std::vector<std::string> LiveNames() const {
        std::vector<std::string> names;
        for (const auto& e : sound.LiveEvents()) names.push_back(e.eventName);
        return names;
    }

    alignas(16) static constexpr char kBank[] =
        R"({"events": {"Short": {"duration": 1}, "Long": {"duration": 5}, "Loop": {"loop": true},
                       "An_Event_Whose_Name_Is_Longer_Than_A_Short_String": {"duration": 1}}})";
    StandInSoundEngine sound;
    double now = 0;
};

}  // namespace

TEST_F(StandInSoundEngineTest, TheCallLogKeepsTheLatestCallsOldestFirst) {
    constexpr std::size_t kCapacity = StandInSoundEngine::CallLines::kCapacity;
    sound.SetSwitch("Material", "Stone", 7);
    sound.SetRTPCValue(3, 0.5f);
    sound.StopAll(7);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"SetSwitch Material/Stone on 7", "SetRTPCValue 3 0.500000", "StopAll 7"}));

    // Past the capacity the oldest lines go, one for each new one.
    for (std::size_t i = 0; i < kCapacity + 5; ++i) sound.StopAll(i);
    // Five more calls were made than fit, so the three earlier lines and StopAll 0 to 4 are gone.
    ASSERT_EQ(sound.CallLog().size(), kCapacity);
    EXPECT_EQ(sound.CallLog()[0], "StopAll 5");
    EXPECT_EQ(sound.CallLog().back(), "StopAll " + std::to_string(kCapacity + 4));
    std::size_t expected = 5;
    for (const std::string& line : sound.CallLog()) EXPECT_EQ(line, "StopAll " + std::to_string(expected++));

    // A line shorter than the one it writes over is whole.
    sound.ClearCallLog();
    EXPECT_TRUE(sound.CallLog().empty());
    // In the expected line the first 1 is the object and the second the playing id; an event not
    // in the bank is refused and shows no id.
    sound.PostEvent("An_Event_Whose_Name_Is_Longer_Than_A_Short_String", 1, 0, nullptr, nullptr);
    sound.PostEvent("Nothing", 2, 0, nullptr, nullptr);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"PostEvent An_Event_Whose_Name_Is_Longer_Than_A_Short_String on 1 -> 1",
                                                 "PostEvent Nothing on 2 refused"}));
}

TEST_F(StandInSoundEngineTest, EndedAndStoppedEventsLeaveTheOthersInOrderAndTheirRoomCarriesNothingOver) {
    Heard heard;
    const auto a = sound.PostEvent("Short", 1, platform::AK_EndOfEvent, OnEnd, &heard);
    sound.PostEvent("Loop", 1, 0, nullptr, nullptr);
    const auto c = sound.PostEvent("An_Event_Whose_Name_Is_Longer_Than_A_Short_String", 2, platform::AK_EndOfEvent,
                                   OnEnd, &heard);
    sound.PostEvent("Long", 3, 0, nullptr, nullptr);
    sound.PostEvent("Short", 3, 0, nullptr, nullptr);  // ends unheard: no notification asked
    // Posted at 0, the events of duration 1 are over by 2, while Long runs until 5 and Loop goes
    // on.
    now = 2;
    sound.RenderAudio();
    EXPECT_EQ(heard.ended, (std::vector<platform::AkPlayingID>{a, c}));
    EXPECT_EQ(LiveNames(), (std::vector<std::string>{"Loop", "Long"}));

    // New events take the room of the ended ones, with nothing of theirs.
    const auto d = sound.PostEvent("Short", 4, 0, nullptr, nullptr);
    const auto e = sound.PostEvent("Long", 5, platform::AK_EndOfEvent, OnEnd, &heard);
    EXPECT_EQ(LiveNames(), (std::vector<std::string>{"Loop", "Long", "Short", "Long"}));
    ASSERT_EQ(sound.LiveEventsOn(4).size(), 1u);
    EXPECT_EQ(sound.LiveEventsOn(4)[0]->playingId, d);
    EXPECT_EQ(sound.LiveEventsOn(4)[0]->callback, nullptr);
    // Posted at 2 with a duration of 1, hence 3.
    EXPECT_EQ(sound.LiveEventsOn(4)[0]->endTime, 3.0);

    sound.StopAll(1);
    EXPECT_EQ(LiveNames(), (std::vector<std::string>{"Long", "Short", "Long"}));
    // By 10 the first Long, d and e have all run out, at 5, 3 and 7, but only e asked to be told.
    now = 10;
    sound.RenderAudio();
    EXPECT_EQ(heard.ended, (std::vector<platform::AkPlayingID>{a, c, e})) << "a stopped event is not heard";
    EXPECT_TRUE(sound.LiveEvents().empty());
}
