#include "platform/web/PageWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <emscripten.h>
#include <emscripten/bind.h>

// clang-format off
EM_JS(void, page_offer_windows, (), {
    window.pageWindows = function() { return JSON.parse(Module.pageWindows()); };
});

EM_JS(void, page_withdraw_windows, (), {
    delete window.pageWindows;
});
// clang-format on

namespace {

// A rectangle in logical pixels of the screen, in the page's CSS pixels.
QJsonArray OnPage(const QRect &Logical, const QWidget *On) {
    const qreal scale = On->windowHandle() != nullptr ? QHighDpiScaling::factor(On->windowHandle())
                                                      : QHighDpiScaling::factor(On->screen());
    return {Logical.x() * scale, Logical.y() * scale, Logical.width() * scale,
            Logical.height() * scale};
}

QJsonObject Item(const char *Kind, const QString &Text, const QRect &Global, const QWidget *On) {
    return {{QStringLiteral("kind"), QLatin1String(Kind)},
            {QStringLiteral("text"), Text},
            {QStringLiteral("rect"), OnPage(Global, On)}};
}

// The commands of a menu bar or a menu, each where it shows.
template <typename TMenu> void Commands(const TMenu *Menu, const QWidget *On, QJsonArray &Items) {
    for (QAction *action : Menu->actions()) {
        const QRect r = Menu->actionGeometry(action);
        if (!action->isSeparator() && action->isVisible() && !r.isEmpty())
            Items.append(Item("command", action->text(),
                              QRect(Menu->mapToGlobal(r.topLeft()), r.size()), On));
    }
}

// Each shown window's title, frame, client area, whether it is modal, active (Qt's active
// window) and given the keys (the window keys go to), and the texts in it (labels, buttons,
// edit boxes, menu commands) with their places, in the page's CSS pixels.
std::string WindowsOnPage() {
    QJsonArray windows;
    const QWindow *keys = QGuiApplication::focusWindow();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QJsonArray items;
        if (auto *menu = qobject_cast<QMenu *>(window))
            Commands(menu, window, items);
        for (QWidget *child : window->findChildren<QWidget *>()) {
            // A dialog is the main window's child, but a window of its own.
            if (!child->isVisible() || child->window() != window)
                continue;
            const QRect at(child->mapToGlobal(QPoint(0, 0)), child->size());
            if (auto *label = qobject_cast<QLabel *>(child))
                items.append(Item("label", label->text(), at, window));
            else if (auto *button = qobject_cast<QAbstractButton *>(child))
                items.append(Item("button", button->text(), at, window));
            else if (auto *edit = qobject_cast<QLineEdit *>(child))
                items.append(Item("edit", edit->text(), at, window));
            else if (auto *bar = qobject_cast<QMenuBar *>(child))
                Commands(bar, window, items);
        }
        const QWidget *focus = window->focusWidget();
        windows.append(QJsonObject{
            {QStringLiteral("title"), window->windowTitle()},
            {QStringLiteral("kind"), QLatin1String(qobject_cast<QMenu *>(window) != nullptr
                                                       ? "menu"
                                                       : "window")},
            {QStringLiteral("frame"), OnPage(window->frameGeometry(), window)},
            {QStringLiteral("client"), OnPage(window->geometry(), window)},
            {QStringLiteral("modal"), window->windowModality() != Qt::NonModal},
            {QStringLiteral("active"), window->isActiveWindow()},
            {QStringLiteral("keys"), keys != nullptr && keys == window->windowHandle()},
            {QStringLiteral("focus"),
             focus != nullptr ? QString::fromLatin1(focus->metaObject()->className()) : QString()},
            {QStringLiteral("items"), items}});
    }
    return QJsonDocument(windows).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

EMSCRIPTEN_BINDINGS(page_windows) {
    emscripten::function("pageWindows", &WindowsOnPage);
}

void OfferWindowsToPage() {
    page_offer_windows();
}

void WithdrawWindowsFromPage() {
    page_withdraw_windows();
}
