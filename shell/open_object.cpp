/*
 * OpenObject sends every text through one replaceable opener, which by default turns it into a URL
 * with ObjectUrl and hands it to QDesktopServices.
 */
#include "shell/open_object.h"

#include <QDesktopServices>
#include <utility>

namespace quelm::shell {
namespace {

bool OpenOnDesktop(const QString& text) {
    return QDesktopServices::openUrl(ObjectUrl(text));
}

ObjectOpener& CurrentOpener() {
    // A function-local static, built on first use.
    static ObjectOpener opener = OpenOnDesktop;
    return opener;
}

}  // namespace

QUrl ObjectUrl(const QString& text) {
    if (text.contains(QLatin1Char('@')) && !text.contains(QLatin1Char(':'))) {
        return QUrl(QStringLiteral("mailto:") + text);
    }
    return QUrl::fromUserInput(text);
}

bool OpenObject(const QString& text) {
    return CurrentOpener()(text);
}

ObjectOpener SetObjectOpener(ObjectOpener opener) {
    // Hands back the previous opener, so it can be put back.
    return std::exchange(CurrentOpener(), std::move(opener));
}

}  // namespace quelm::shell
