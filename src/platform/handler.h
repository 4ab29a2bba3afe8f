#pragma once
// A tap handler bound to a button or a hit area: a method of a component, named "Class.Method"
// for the automation protocol. The binding holds the target's object id, so a handler whose
// target has been removed does nothing.

#include <functional>
#include <string>
#include <utility>

#include "platform/component.h"

namespace engine {

class Handler {
  public:
    Handler() = default;

    template <class T>
    static Handler Bind(T* target, void (T::*method)(), std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "Handler::Bind: target must be a Component");
        Handler h;
        h.name_ = std::move(name);
        h.owner_ = target->Object().Id();
        h.call_ = [target, method] { (target->*method)(); };
        return h;
    }
    // A handler not tied to a component (engine test scenes, tools).
    static Handler Function(std::string name, std::function<void()> fn) {
        Handler h;
        h.name_ = std::move(name);
        h.call_ = std::move(fn);
        h.free_ = true;
        return h;
    }

    bool IsBound() const { return static_cast<bool>(call_); }
    const std::string& Name() const { return name_; }
    // Calls the target if it still exists; returns whether it was called.
    bool Invoke() const;

  private:
    std::string name_;
    ObjectId owner_;
    std::function<void()> call_;
    bool free_ = false;
};

}  // namespace engine

// HM_HANDLER(menu, Menu, TapShop) binds menu->TapShop() under the name "Menu.TapShop".
#define HM_HANDLER(target, Class, Method) \
    ::engine::Handler::Bind<Class>((target), &Class::Method, #Class "." #Method)
