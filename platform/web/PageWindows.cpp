#include "platform/web/PageWindows.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <emscripten.h>
#include <emscripten/bind.h>

// clang-format off
EM_JS(void, page_offer_windows, (), {
    window.pageWindows = function() { return JSON.parse(Module.pageWindows()); };
    window.pageAccessible = function() { return JSON.parse(Module.pageAccessible()); };
});

EM_JS(void, page_withdraw_windows, (), {
    delete window.pageWindows;
    delete window.pageAccessible;
});
// clang-format on

namespace {

// Bounds on what one answer holds, whatever the program shows.
constexpr int MostDepth = 32;
constexpr int MostObjects = 20000;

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

// An accessible object and those below it, as screen readers are told them: role, name,
// value, whether it has the focus or is unavailable, and its place in the page's CSS pixels.
// A table's cells come from its table interface, as readers ask for them.
void Accessible(QAccessibleInterface *Object, const QWidget *On, int Depth, QJsonArray &Out) {
    if (Object == nullptr || !Object->isValid() || Depth > MostDepth || Out.size() > MostObjects)
        return;
    static const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    const QAccessible::State state = Object->state();
    Out.append(QJsonObject{
        {QStringLiteral("depth"), Depth},
        {QStringLiteral("role"), QLatin1String(roles.valueToKey(Object->role()))},
        {QStringLiteral("name"), Object->text(QAccessible::Name)},
        {QStringLiteral("value"), Object->text(QAccessible::Value)},
        {QStringLiteral("focused"), bool(state.focused)},
        {QStringLiteral("disabled"), bool(state.disabled)},
        {QStringLiteral("rect"), OnPage(Object->rect(), On)}});
    if (QAccessibleTableInterface *table = Object->tableInterface()) {
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                Accessible(table->cellAt(row, column), On, Depth + 1, Out);
        return;
    }
    for (int i = 0; i < Object->childCount(); ++i)
        Accessible(Object->child(i), On, Depth + 1, Out);
}

// Each shown window's title and its accessible objects, from the window down.
std::string AccessibleOnPage() {
    QJsonArray windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QJsonArray objects;
        Accessible(QAccessible::queryAccessibleInterface(window), window, 0, objects);
        windows.append(QJsonObject{{QStringLiteral("title"), window->windowTitle()},
                                   {QStringLiteral("objects"), objects}});
    }
    return QJsonDocument(windows).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

EMSCRIPTEN_BINDINGS(page_windows) {
    emscripten::function("pageWindows", &WindowsOnPage);
    emscripten::function("pageAccessible", &AccessibleOnPage);
}

void OfferWindowsToPage() {
    page_offer_windows();
}

void WithdrawWindowsFromPage() {
    page_withdraw_windows();
}
