#include "Application.h"

#include "Desktop.h"

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

TApplication *Running = nullptr;

// Longer than Qt waits for a screen reader's answer to a key (100 ms).
constexpr int KeyAnswerTime = 150;

// What the toolkit says while it starts is held back: if it finds no display, one line of
// the program's replaces its messages; otherwise they are passed on as they came.
struct THeldMessage {
    QtMsgType Type;
    std::string Category;
    QString Text;
};

std::string NoDisplayLine;
QtMessageHandler PassOn = nullptr;
std::vector<THeldMessage> Held;

void HoldStartupMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        std::fprintf(stderr, "%s\n", NoDisplayLine.c_str());
        std::fflush(stderr);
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

TApplication::TApplication(int argc, char **argv, const char *fallbackName,
                           TNoDisplayText noDisplay)
    : FProgram(argc > 0 && argv[0] != nullptr && argv[0][0] != '\0' ? argv[0] : fallbackName) {
    FArgv[0] = FProgram.data();
    NoDisplayLine = noDisplay(FProgram);
    BeforeToolkitStarts();
    PassOn = qInstallMessageHandler(HoldStartupMessage);
    FApplication = std::make_unique<QApplication>(FArgc, FArgv);
    qInstallMessageHandler(PassOn);
    ToolkitStarted();
    auto *translator = new QTranslator(FApplication.get());
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    for (const THeldMessage &message : std::exchange(Held, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.Category.c_str());
        qt_message_output(message.Type, context, message.Text);
    }
    Running = this;
}

TApplication::~TApplication() {
    for (auto form = FForms.rbegin(); form != FForms.rend(); ++form)
        delete form->data();
    Running = nullptr;
}

int TApplication::Run() {
    if (FMainForm != nullptr) {
        FMainForm->show();
        // A window manager gives a new window the keyboard; where there is none (a kiosk), the
        // program asks for it itself, or the first keys would reach nothing.
        FMainForm->activateWindow();
    }
    const int status = QApplication::exec();
    // Under a screen reader, Qt holds back each key until the reader has answered for it, and
    // what it still holds when the program ends is never freed: the answers are let in first,
    // for as long as Qt waits for one (a tenth of a second), the keys they release swallowed.
    if (QAccessible::isActive()) {
        struct TSwallowKeys : QObject {
            bool eventFilter(QObject *, QEvent *event) override {
                return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
                       event->type() == QEvent::ShortcutOverride;
            }
        } swallow;
        qApp->installEventFilter(&swallow);
        QEventLoop answers;
        QTimer::singleShot(KeyAnswerTime, &answers, &QEventLoop::quit);
        answers.exec(QEventLoop::ExcludeUserInputEvents);
        qApp->removeEventFilter(&swallow);
    }
    return status;
}

void TApplication::Terminate() {
    QCoreApplication::quit();
}

QWidget *TApplication::MainForm() {
    return Running != nullptr ? Running->FMainForm : nullptr;
}
