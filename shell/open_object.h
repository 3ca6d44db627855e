// Handing a text to the desktop to be opened, as the about window's two
// addresses are.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace quelm::shell {

// What the desktop is asked to open for a text: a mail address without a
// scheme as a mailto: address, anything else as a user would type it.
QUrl ObjectUrl(const QString& text);

// Asks the desktop to open the text; answers whether the desktop took it.
bool OpenObject(const QString& text);

// Who receives OpenObject's texts; the desktop unless replaced (tests replace
// it so that nothing is opened). Returns the one it replaces.
using ObjectOpener = std::function<bool(const QString&)>;
ObjectOpener SetObjectOpener(ObjectOpener opener);

}  // namespace quelm::shell
