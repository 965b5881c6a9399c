#pragma once
// What the toolkit says while it starts is held back: if it finds no display, one line of the
// program's replaces its messages and the program ends; otherwise they are passed on as they
// came, once the toolkit has started.

#include <string>

class TStartupMessages {
public:
    // Holds the messages from here on; NoDisplayLine is the line for a missing display.
    explicit TStartupMessages(std::string NoDisplayLine);
    // Passes on what was held.
    ~TStartupMessages();
    TStartupMessages(const TStartupMessages &) = delete;
    TStartupMessages &operator=(const TStartupMessages &) = delete;
};
