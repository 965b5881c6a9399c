#pragma once
// A board whose repaint requests and events are written to one log, in the order they happen:
// "repaint", "success P1", "error P2", "win P1", ... Shared by the tests and the fuzzer.

#include "UComp/UComp.h"

#include <QString>
#include <QStringList>

// The log's short name of a side.
inline QString SideTag(TLastPlayer p) {
    return p == LpP1 ? QStringLiteral("P1") : QStringLiteral("P2");
}

inline QString EventEntry(const char *event, TLastPlayer p) {
    return QString::fromLatin1(event) + QLatin1Char(' ') + SideTag(p);
}

class LoggingBoard : public TFiveGame {
public:
    QStringList Log;
    // Events whose sender was not this board; a correct board leaves it at 0.
    int ForeignSenders = 0;

    void Invalidate() override {
        Log << QStringLiteral("repaint");
        TFiveGame::Invalidate();
    }

    // Binds the three events to entries of the log.
    void LogEvents() {
        SetSuccessEvent([this](TObject *s, TLastPlayer p) { Record(s, "success", p); });
        SetErrorEvent([this](TObject *s, TLastPlayer p) { Record(s, "error", p); });
        SetWinEvent([this](TObject *s, TLastPlayer p) { Record(s, "win", p); });
    }

    void Record(TObject *sender, const char *event, TLastPlayer p) {
        ForeignSenders += sender != this;
        Log << EventEntry(event, p);
    }

    // The mouse-down handler as the platform calls it, without the platform's handler edge
    // around it: whatever a handler raises reaches the caller.
    void MouseDown(TMouseButton button, int x, int y) { OnMouseDown(this, button, 0, x, y); }
};
