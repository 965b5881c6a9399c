#pragma once
// The edge between Qt and the handlers of our controls: an error a handler raises never
// unwinds through Qt's frames; it is shown in the error box and the program goes on.

#include "Classes.h"
#include "ErrorBox.h"

#include <exception>
#include <utility>

template <class Handler> void Guarded(Handler &&handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &error) {
        ShowException(error);
    }
}

// Raises an event behind that edge; an unassigned event is skipped.
template <class Event, class... Args> void FireGuarded(const Event &event, Args &&...args) {
    Guarded([&] { Fire(event, std::forward<Args>(args)...); });
}
