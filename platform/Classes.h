#pragma once
// Objects and method bindings: the vocabulary every event of the program speaks.

#include <QObject>

#include <functional>
#include <utility>

using TObject = QObject;
using TComponent = QObject;

// An event is a callable that may be empty; an empty one is skipped by whoever raises it.
template <class Signature> using TEvent = std::function<Signature>;

using TNotifyEvent = TEvent<void(TObject *Sender)>;

// Calls an event when it is assigned; whatever the handler raises goes to the caller.
template <class Event, class... Args> void Fire(const Event &event, Args &&...args) {
    if (event)
        event(std::forward<Args>(args)...);
}

// Binds an event to a method of a target object, the way a form wires its handlers.
template <class Target, class Result, class... Args>
std::function<Result(Args...)> Bind(Target *target, Result (Target::*method)(Args...)) {
    return [target, method](Args... args) -> Result {
        return (target->*method)(std::forward<Args>(args)...);
    };
}
