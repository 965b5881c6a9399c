/*
 * Swaps in a message handler for the lifetime of one object and keeps its state in file-scope
 * variables, since a Qt handler is a plain function. Messages gather in Held until the destructor
 * replays them in order.
 */
#include "StartupMessages.h"

#include <QMessageLogContext>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

struct THeldMessage {
    QtMsgType Type;
    // Copied, because the context's pointer need not outlive the handler call.
    std::string Category;
    QString Text;
};

std::string NoDisplay;
QtMessageHandler PassOn = nullptr;
std::vector<THeldMessage> Held;

void HoldStartupMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        std::fprintf(stderr, "%s\n", NoDisplay.c_str());
        std::fflush(stderr);
        // Ends at once, without destructors or exit handlers, so nothing held is replayed after
        // the line.
        std::_Exit(EXIT_FAILURE);
    }
    if (type == QtFatalMsg) {
        qInstallMessageHandler(PassOn);
        qt_message_output(type, context, text);
        return;
    }
    Held.push_back({type, context.category != nullptr ? context.category : "", text});
}

} // namespace

TStartupMessages::TStartupMessages(std::string NoDisplayLine) {
    NoDisplay = std::move(NoDisplayLine);
    PassOn = qInstallMessageHandler(HoldStartupMessage);
}

TStartupMessages::~TStartupMessages() {
    // Restored before the replay; otherwise each message would land in Held again.
    qInstallMessageHandler(PassOn);
    for (const THeldMessage &message : std::exchange(Held, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.Category.c_str());
        qt_message_output(message.Type, context, message.Text);
    }
}
