/*
 * Passes text between the platform's UTF-8 strings and Qt's clipboard. Both directions first check
 * that an application and its clipboard exist, and otherwise answer false, leaving Out unchanged.
 */
#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/qt/QtApp.h"

namespace vesk {

bool QtClipboardText(String& Out) {
    if (!QtApplicationExists() || !QGuiApplication::clipboard()) return false;
    Out = QGuiApplication::clipboard()->text().toStdString();
    return true;
}

bool QtSetClipboardText(const String& Text) {
    if (!QtApplicationExists() || !QGuiApplication::clipboard()) return false;
    QGuiApplication::clipboard()->setText(QString::fromStdString(Text));
    return true;
}

}  // namespace vesk
