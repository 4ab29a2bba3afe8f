// The mouse and fingers as pointers: the numbering (the mouse 0, each finger the lowest free
// number, kept until it lifts), moves merged but never presses or releases, fingers never put
// down ignored, and positions in world units.

#include "platform/pointer_queue.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace engine {
namespace {

using Kind = PointerEvent::Kind;

// What a frame would get: each event as (kind, pointer).
std::vector<std::pair<Kind, int>> Flushed(PointerQueue& queue) {
    Input input;
    queue.Flush(input);
    std::vector<std::pair<Kind, int>> events;
    for (const PointerEvent& e : input.TakeQueued())
        events.emplace_back(e.kind, e.pointerId);
    return events;
}

TEST(PointerQueueTest, EachFingerTakesTheLowestFreeNumberAndKeepsItUntilItLifts) {
    PointerQueue queue;
    const View view;
    queue.Finger(70, Kind::Press, {}, view);  // a lone finger is the primary pointer
    queue.Finger(70, Kind::Release, {}, view);
    queue.Mouse(Kind::Press, {}, view);
    queue.Finger(11, Kind::Press, {}, view);
    queue.Finger(12, Kind::Press, {}, view);
    queue.Finger(11, Kind::Release, {}, view);
    queue.Finger(13, Kind::Press, {}, view);  // 1 is free again; 0 is the mouse's while down
    queue.Mouse(Kind::Release, {}, view);
    queue.Finger(14, Kind::Press, {}, view);
    queue.Finger(12, Kind::Move, {}, view);
    queue.Finger(99, Kind::Move, {}, view);  // never put down: ignored, as its lift is
    queue.Finger(99, Kind::Release, {}, view);
    EXPECT_EQ(Flushed(queue), (std::vector<std::pair<Kind, int>>{{Kind::Press, 0},
                                                                 {Kind::Release, 0},
                                                                 {Kind::Press, 0},
                                                                 {Kind::Press, 1},
                                                                 {Kind::Press, 2},
                                                                 {Kind::Release, 1},
                                                                 {Kind::Press, 1},
                                                                 {Kind::Release, 0},
                                                                 {Kind::Press, 0},
                                                                 {Kind::Move, 2}}));
    EXPECT_TRUE(Flushed(queue).empty()) << "a flush hands each event on once";
}

TEST(PointerQueueTest, OnlyTheLastOfConsecutiveMovesOfOnePointerIsKept) {
    PointerQueue queue;
    View view;
    view.pixelWidth = 720;  // scale 2
    view.pixelHeight = 1280;
    queue.Mouse(Kind::Move, {0, 0}, view);
    queue.Mouse(Kind::Move, {360, 640}, view);  // the middle of the view
    queue.Finger(4, Kind::Press, {0, 0}, view);
    queue.Finger(5, Kind::Press, {0, 0}, view);
    queue.Finger(5, Kind::Move, {0, 0}, view);
    queue.Finger(4, Kind::Move, {0, 0}, view);  // another pointer's move between: both kept
    queue.Finger(5, Kind::Move, {0, 0}, view);
    queue.Finger(5, Kind::Move, {720, 0}, view);
    queue.Finger(5, Kind::Release, {720, 0}, view);
    Input input;
    queue.Flush(input);
    const std::vector<PointerEvent> events = input.TakeQueued();
    const std::vector<std::pair<Kind, int>> expected = {
        {Kind::Move, 0}, {Kind::Press, 0}, {Kind::Press, 1},  {Kind::Move, 1},
        {Kind::Move, 0}, {Kind::Move, 1},  {Kind::Release, 1}};
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].first) << i;
        EXPECT_EQ(events[i].pointerId, expected[i].second) << i;
    }
    EXPECT_FLOAT_EQ(events[0].world.x, 0) << "the last move's place, in world units";
    EXPECT_FLOAT_EQ(events[0].world.y, 0);
    EXPECT_FLOAT_EQ(events[5].world.x, View::kWorldWidth / 2);
    EXPECT_FLOAT_EQ(events[5].world.y, View::kWorldHeight / 2);

    queue.Mouse(Kind::Press, {}, view);
    queue.Drop();
    EXPECT_TRUE(Flushed(queue).empty());
}

}  // namespace
}  // namespace engine
