#pragma once
// Sprite-frame animation driven by parameters, as an animation controller does it.
//
// An AnimatorController describes the parameters (bool, integer, trigger), the states (a list
// of sprites shown at a frame rate, looping or not) and the transitions between them. A scene
// builder makes it once and hands it, shared and read-only, to every Animator that plays it:
//
//   auto ham = std::make_shared<AnimatorController>();
//   ham->AddBool("isDig");
//   const int idle = ham->AddState("Idle", {stand}, 1);
//   const int dig = ham->AddState("Dig", {dig1, dig2, dig3}, 12);
//   ham->AddTransition(idle, dig).WhenBool("isDig", true);
//   ham->AddTransition(dig, idle).WhenBool("isDig", false);
//   mineHam.AddComponent<Animator>(ham);
//
// The Animator behaviour shows its state's current sprite on its object's SpriteRenderer.
// Each per-frame step, in this order: the state's time moves on by the frame time × `speed`;
// the first transition whose conditions hold is taken (transitions from any state first, then
// those of the current state, each in the order added; at most one per frame); the sprite of
// the state's current frame is set. Taking a transition consumes the triggers it tested and
// starts the new state from its first frame. Triggers that no transition uses stay set until
// one does (or ResetTrigger).
//
// Parameter names are the game's ("isDig", "Anime_type", "Jump"). An unknown name, or a name of
// the wrong kind, is a programming error: an assertion naming the parameter (in builds without
// assertions the call does nothing). Cost: setting or reading by name is a scan of the
// controller's few parameters; a step is a scan of the transitions that may leave the state.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace engine {

struct Sprite;

class AnimatorController {
  public:
    enum class ParameterType : uint8_t { Bool, Int, Trigger };
    enum class Test : uint8_t { IsTrue, IsFalse, Equals, NotEquals, Greater, Less, Triggered };

    struct Parameter {
        std::string name;
        ParameterType type;
        int defaultValue = 0;
    };
    struct State {
        std::string name;
        std::vector<const Sprite*> frames;  // none: the sprite is left as it is
        float framesPerSecond = 12;
        bool loop = true;
    };
    struct Condition {
        int parameter;
        Test test;
        int threshold = 0;
    };
    struct Transition {
        int from;  // kAnyState: from whichever state is playing
        int to;
        std::vector<Condition> conditions;  // all must hold
        // Wait until the state has played through once (a non-looping state: until its last
        // frame has had its time; a looping one: until the end of its first round).
        bool exitTime = false;
        // For transitions from any state: whether it may restart the state it leads to.
        bool toSelf = false;
    };

    static constexpr int kAnyState = -1;

    // Fluent conditions on the transition just added. Keep it only while building.
    class TransitionBuilder {
      public:
        TransitionBuilder& WhenBool(std::string_view parameter, bool value);
        /// The test is one of Equals, NotEquals, Greater, Less.
        TransitionBuilder& WhenInt(std::string_view parameter, Test test, int value);
        TransitionBuilder& WhenTrigger(std::string_view parameter);
        TransitionBuilder& AfterExitTime();
        TransitionBuilder& AllowToSelf();

      private:
        friend class AnimatorController;
        TransitionBuilder(AnimatorController& c, size_t i) : controller_(&c), index_(i) {}
        TransitionBuilder& Add(std::string_view parameter, ParameterType type, Test test,
                               int value);
        AnimatorController* controller_;
        size_t index_;
    };

    /// Each returns the parameter's index. Names must be unique (assertion).
    int AddBool(std::string name, bool defaultValue = false);
    int AddInteger(std::string name, int defaultValue = 0);
    int AddTrigger(std::string name);
    /// The first state added is the one an Animator starts in, unless SetDefaultState.
    int AddState(std::string name, std::vector<const Sprite*> frames, float framesPerSecond = 12,
                 bool loop = true);
    void SetDefaultState(int state);
    TransitionBuilder AddTransition(int from, int to);
    TransitionBuilder AddAnyStateTransition(int to);

    /// Index of the parameter or state, or -1.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

    const std::vector<Parameter>& Parameters() const { return parameters_; }
    const std::vector<State>& States() const { return states_; }
    const std::vector<Transition>& Transitions() const { return transitions_; }
    int DefaultState() const { return defaultState_; }

  private:
    int AddParameter(std::string name, ParameterType type, int defaultValue);

    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    int defaultState_ = 0;
};

class Animator : public Behaviour {
  public:
    /// The controller is shared and must not change while animators play it.
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    /// Jumps to the named state, from its first frame (an unknown name: assertion).
    void Play(std::string_view state);

    /// Playback speed: 1 plays each state at its own frame rate, 2 twice as fast, 0 holds the
    /// frame. Below 0 counts as 0.
    float speed = 1;

    int CurrentState() const { return state_; }
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const;
    /// Seconds of animation time spent in the current state (already scaled by `speed`).
    double StateTime() const { return stateTime_; }
    /// Index into the current state's frames of the sprite shown.
    int CurrentFrame() const;
    const AnimatorController& Controller() const { return *controller_; }

    void Start() override;
    void Update() override;

  private:
    int Lookup(std::string_view name, AnimatorController::ParameterType type) const;
    bool Holds(const AnimatorController::Transition& t) const;
    bool PlayedThrough() const;
    void Enter(int state);
    void ShowFrame();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<int> values_;  // one per parameter: bools and triggers as 0 or 1
    int state_ = 0;
    double stateTime_ = 0;
};

}  // namespace engine
