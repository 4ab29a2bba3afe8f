/*
 * Plays sprite animations as a state machine. An AnimatorController describes the parameters,
 * states and transitions, which refer to one another by index; an Animator holds the current
 * parameter values, state and time for one object. Each Update advances the time, takes at most
 * one transition whose conditions hold, and writes the resulting frame to the object's
 * SpriteRenderer. Parameters and states must be added before the transitions that use them, and
 * all parameters before an Animator is made, because it copies their defaults once.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "platform/scene_object.h"
#include "platform/sprite_renderer.h"

namespace engine {
namespace {

using ParameterType = AnimatorController::ParameterType;
using Test = AnimatorController::Test;

const char* KindName(ParameterType type) {
    switch (type) {
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Int:
            return "integer";
        case ParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// A frame that lands on a frame boundary in exact arithmetic must not show the frame before
// because of rounding in the accumulated time.
constexpr double kFrameSlack = 1e-6;

}  // namespace

// ---- the controller ------------------------------------------------------------------------

int AnimatorController::AddParameter(std::string name, ParameterType type, int defaultValue) {
    // Lookups return the first match, so a second parameter of the same name could not be reached
    // by name.
    assert(FindParameter(name) < 0 && "AnimatorController: a parameter of that name exists");
    parameters_.push_back({std::move(name), type, defaultValue});
    // The index is the position in the list. Conditions and each animator's values rely on it, so
    // entries must keep their places.
    return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::AddBool(std::string name, bool defaultValue) {
    // Every kind of parameter is stored as an int, with 0 and 1 standing for false and true.
    return AddParameter(std::move(name), ParameterType::Bool, defaultValue ? 1 : 0);
}

int AnimatorController::AddInteger(std::string name, int defaultValue) {
    return AddParameter(std::move(name), ParameterType::Int, defaultValue);
}

int AnimatorController::AddTrigger(std::string name) {
    return AddParameter(std::move(name), ParameterType::Trigger, 0);
}

int AnimatorController::AddState(std::string name, std::vector<const Sprite*> frames,
                                 float framesPerSecond, bool loop) {
    // A state may have no frames: it then leaves the renderer's sprite as it is and counts as
    // played through from the start.
    states_.push_back({std::move(name), std::move(frames), framesPerSecond, loop});
    return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::SetDefaultState(int state) {
    assert(state >= 0 && state < static_cast<int>(states_.size()) &&
           "AnimatorController::SetDefaultState: add the state first");
    defaultState_ = state;
}

AnimatorController::TransitionBuilder AnimatorController::AddTransition(int from, int to) {
    assert(from >= 0 && from < static_cast<int>(states_.size()) && to >= 0 &&
           to < static_cast<int>(states_.size()) &&
           "AnimatorController::AddTransition: add both states first");
    // Starts with no conditions and no exit time; left like that, it is taken on the first Update
    // that reaches it in the from state.
    transitions_.push_back({from, to, {}, false, false});
    // The builder keeps an index, not a pointer, since adding another transition may move the
    // vector's contents.
    return TransitionBuilder(*this, transitions_.size() - 1);
}

AnimatorController::TransitionBuilder AnimatorController::AddAnyStateTransition(int to) {
    assert(to >= 0 && to < static_cast<int>(states_.size()) &&
           "AnimatorController::AddAnyStateTransition: add the state first");
    // kAnyState stands in for the source state; Update tries these transitions before those of the
    // current state.
    transitions_.push_back({kAnyState, to, {}, false, false});
    return TransitionBuilder(*this, transitions_.size() - 1);
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::Add(
    std::string_view parameter, ParameterType type, Test test, int value) {
    const int index = controller_->FindParameter(parameter);
    // The kind must match as well as the name, so an integer parameter cannot be tested as a
    // trigger.
    if (index < 0 || controller_->parameters_[static_cast<size_t>(index)].type != type) {
        std::fprintf(stderr,
                     "AnimatorController: a transition tests the %s parameter \"%.*s\", which "
                     "the controller does not have; add it before the transition\n",
                     KindName(type), static_cast<int>(parameter.size()), parameter.data());
        // The negated string literal is false, so this assert fires whenever it is reached.
        // Without asserts, the condition is left out and the chain carries on.
        assert(!"AnimatorController: transition on an unknown parameter");
        return *this;
    }
    // Resolved to an index once, here, so that testing it each frame needs no search by name.
    // Several conditions on one transition must all hold.
    controller_->transitions_[index_].conditions.push_back({index, test, value});
    return *this;
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::WhenBool(
    std::string_view parameter, bool value) {
    // The wanted value is folded into the test itself, so the threshold of 0 is not used.
    return Add(parameter, ParameterType::Bool, value ? Test::IsTrue : Test::IsFalse, 0);
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::WhenInt(
    std::string_view parameter, Test test, int value) {
    // The remaining tests ignore the threshold, so value would have no effect with them.
    assert((test == Test::Equals || test == Test::NotEquals || test == Test::Greater ||
            test == Test::Less) &&
           "WhenInt: compare with Equals, NotEquals, Greater or Less");
    return Add(parameter, ParameterType::Int, test, value);
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::WhenTrigger(
    std::string_view parameter) {
    return Add(parameter, ParameterType::Trigger, Test::Triggered, 0);
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::AfterExitTime() {
    // Adds to the conditions instead of replacing them: the state must have played through and
    // every condition must hold.
    controller_->transitions_[index_].exitTime = true;
    return *this;
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::AllowToSelf() {
    // Matters only for transitions from any state; Holds does not consult it for one that names
    // its source state.
    controller_->transitions_[index_].toSelf = true;
    return *this;
}

// ---- the animator --------------------------------------------------------------------------

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    assert(controller_ && "Animator: give it a controller");
    // Each animator has its own values in the controller's parameter order, so several can share
    // one constant controller without affecting each other.
    for (const auto& p : controller_->Parameters())
        values_.push_back(p.defaultValue);
    state_ = controller_->DefaultState();
}

// Returns the parameter's index, or -1 after reporting whether the name is unknown or the kind is
// wrong. Where asserts are compiled out, the setters then do nothing and the getters return false
// or 0.
int Animator::Lookup(std::string_view name, ParameterType type) const {
    const int index = controller_->FindParameter(name);
    if (index >= 0 && controller_->Parameters()[static_cast<size_t>(index)].type == type) {
        return index;
    }
    if (index < 0) {
        std::fprintf(stderr,
                     "Animator: the controller has no parameter \"%.*s\"; add it as a %s "
                     "parameter where the controller is built\n",
                     static_cast<int>(name.size()), name.data(), KindName(type));
    } else {
        std::fprintf(stderr, "Animator: parameter \"%.*s\" is a %s, not a %s\n",
                     static_cast<int>(name.size()), name.data(),
                     KindName(controller_->Parameters()[static_cast<size_t>(index)].type),
                     KindName(type));
    }
    assert(!"Animator: unknown parameter or wrong kind (see the line above)");
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = Lookup(name, ParameterType::Bool);
    if (i >= 0)
        values_[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Lookup(name, ParameterType::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetInteger(std::string_view name, int value) {
    const int i = Lookup(name, ParameterType::Int);
    if (i >= 0)
        values_[static_cast<size_t>(i)] = value;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Lookup(name, ParameterType::Int);
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0;
}

// The trigger stays set until a transition that tests it is taken or ResetTrigger clears it.
// Setting it twice before then counts once.
void Animator::SetTrigger(std::string_view name) {
    const int i = Lookup(name, ParameterType::Trigger);
    if (i >= 0)
        values_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = Lookup(name, ParameterType::Trigger);
    if (i >= 0)
        values_[static_cast<size_t>(i)] = 0;
}

void Animator::Play(std::string_view state) {
    const int index = controller_->FindState(state);
    if (index < 0) {
        std::fprintf(stderr, "Animator: the controller has no state \"%.*s\"\n",
                     static_cast<int>(state.size()), state.data());
        assert(!"Animator::Play: unknown state (see the line above)");
        return;
    }
    // Restarts from the first frame even if the state is already playing. The transitions are not
    // consulted and pending triggers stay set.
    Enter(index);
    // Shows the new frame at once instead of waiting for the next Update.
    ShowFrame();
}

const std::string& Animator::CurrentStateName() const {
    // The function returns a reference, so the empty name has to outlive the call.
    static const std::string kNone;
    const auto& states = controller_->States();
    return state_ >= 0 && state_ < static_cast<int>(states.size())
               ? states[static_cast<size_t>(state_)].name
               : kNone;
}

bool Animator::IsInState(std::string_view name) const {
    return CurrentStateName() == name;
}

int Animator::CurrentFrame() const {
    const auto& states = controller_->States();
    if (state_ < 0 || state_ >= static_cast<int>(states.size()))
        return 0;
    const auto& s = states[static_cast<size_t>(state_)];
    const int count = static_cast<int>(s.frames.size());
    // Written as a negation so that a NaN rate is caught along with zero and negative ones; the
    // state then stays on its first frame.
    if (count == 0 || !(s.framesPerSecond > 0))
        return 0;
    // At 10 frames a second, an accumulated 0.29999999 seconds gives 2.9999999, which the slack
    // lifts over 3, so frame 3 shows and not frame 2.
    const double shown = std::floor(stateTime_ * s.framesPerSecond + kFrameSlack);
    // With 4 frames and shown at 9, a looping state gives frame 1 and any other stays on frame 3.
    // The wrap is done in double, before the cast, so a long-running loop does not overflow an
    // int.
    if (s.loop)
        return static_cast<int>(std::fmod(shown, static_cast<double>(count)));
    return static_cast<int>(std::min(shown, static_cast<double>(count - 1)));
}

// True once every frame has had its full time: 4 frames at 10 a second need 0.4 seconds, although
// the last one appears at 0.3. stateTime_ is not wrapped for loops, so a looping state stays
// played through after its first pass. state_ must be a valid index here.
bool Animator::PlayedThrough() const {
    const auto& s = controller_->States()[static_cast<size_t>(state_)];
    if (s.frames.empty() || !(s.framesPerSecond > 0))
        return true;
    return stateTime_ * s.framesPerSecond + kFrameSlack >= static_cast<double>(s.frames.size());
}

bool Animator::Holds(const AnimatorController::Transition& t) const {
    // Without this, a condition that stays true would enter the same state again on every Update
    // and hold it on its first frame.
    if (t.from == AnimatorController::kAnyState && t.to == state_ && !t.toSelf)
        return false;
    if (t.exitTime && !PlayedThrough())
        return false;
    for (const auto& c : t.conditions) {
        const int v = values_[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.test) {
            case Test::IsTrue:
            // A trigger is tested like a bool; the difference is that Update clears it once the
            // transition is taken.
            case Test::Triggered:
                ok = v != 0;
                break;
            case Test::IsFalse:
                ok = v == 0;
                break;
            case Test::Equals:
                ok = v == c.threshold;
                break;
            case Test::NotEquals:
                ok = v != c.threshold;
                break;
            case Test::Greater:
                ok = v > c.threshold;
                break;
            case Test::Less:
                ok = v < c.threshold;
                break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// The time starts again from zero, so any time by which the old state overran is dropped and not
// carried into the new one.
void Animator::Enter(int state) {
    state_ = state;
    stateTime_ = 0;
}

void Animator::ShowFrame() {
    const auto& states = controller_->States();
    if (state_ < 0 || state_ >= static_cast<int>(states.size()))
        return;
    const auto& s = states[static_cast<size_t>(state_)];
    // Keeps the sprite already on the renderer, and keeps the index below from reading an empty
    // list.
    if (s.frames.empty())
        return;
    // Looked up each time rather than kept: the renderer may be removed from the object.
    if (auto* renderer = Object().GetComponent<SpriteRenderer>()) {
        renderer->sprite = s.frames[static_cast<size_t>(CurrentFrame())];
    }
}

void Animator::Start() {
    if (controller_->States().empty())
        return;
    // Puts the default state's first frame on the renderer before any time has passed.
    ShowFrame();
}

void Animator::Update() {
    if (controller_->States().empty())
        return;
    // A speed of zero or less stops the frames, but transitions are still tested below, so the
    // state can change while time stands still.
    const float rate = speed > 0 ? speed : 0.0f;  // NaN too
    // Advanced before the transitions are tested, so an exit time reached in this frame counts
    // now.
    stateTime_ += static_cast<double>(DeltaTime()) * rate;

    // Only one transition is taken per Update: going from one state through a second to a third
    // needs at least two.
    const AnimatorController::Transition* taken = nullptr;
    // Order decides between transitions that hold together: those from any state come first, and
    // within each group the one added earlier wins.
    for (const auto& t : controller_->Transitions()) {
        if (t.from == AnimatorController::kAnyState && Holds(t)) {
            taken = &t;
            break;
        }
    }
    if (!taken) {
        for (const auto& t : controller_->Transitions()) {
            if (t.from == state_ && Holds(t)) {
                taken = &t;
                break;
            }
        }
    }
    if (taken) {
        // Clears only the triggers that the taken transition tested. Others stay pending, so a
        // trigger set too early can still fire in a later state.
        for (const auto& c : taken->conditions) {
            if (c.test == Test::Triggered)
                values_[static_cast<size_t>(c.parameter)] = 0;
        }
        Enter(taken->to);
    }
    // Comes after the transition, so a newly entered state shows its first frame in this same
    // Update.
    ShowFrame();
}

}  // namespace engine
