/*
 * Builds the modal about window by hand, at fixed pixel positions and with no layout. The
 * constructor sets the window's size and title, lays a raised panel and puts the picture on it.
 * AddCredits and AddAddresses then place the labels through AddLabel. The window filters events on
 * the two address labels: a left-button release inside one calls OnWebAddress or OnSupportAddress,
 * and each passes that label's text to OpenObject under RunHandler. Showing the window centres it,
 * and Return or Enter closes it.
 */
#include "shell/about_dialog.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "actions/failures.h"
#include "shell/centring.h"
#include "shell/open_object.h"
#include "shell/pictures.h"
#include "shell/window_font.h"

namespace quelm::shell {
namespace {

// Sizes in pixels, not points: the window keeps its layout whatever the
// screen's text size.
constexpr int kTextPixels = 11;
constexpr int kSmallTextPixels = 8;

// A left button released over the label that it was pressed on.
bool IsClickOn(const QLabel* label, const QObject* watched, const QEvent* event) {
    // The label holds the mouse from the press, so the release comes to it even after the pointer
    // has left; only a release still inside its rectangle counts.
    if (watched != label || event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    return mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint());
}

}  // namespace

AboutDialog::AboutDialog(UserInterface& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      ui_(ui),
      panel_(new QFrame(this)) {
    setObjectName(QStringLiteral("aboutWindow"));
    // Qt deletes the window once it is closed, so each opening needs a new AboutDialog.
    setAttribute(Qt::WA_DeleteOnClose);
    // The title comes from window_rules::kAboutTitle, read as UTF-8.
    setWindowTitle(QString::fromUtf8(window_rules::kAboutTitle));
    setFont(WindowFontInPixels(kTextPixels));
    // 341 by 232 leaves the 333 by 225 panel at 4,4 a margin of 4 pixels on the left, right and
    // top, and 3 at the bottom.
    setFixedSize(341, 232);
    setModal(true);

    panel_->setObjectName(QStringLiteral("aboutPanel"));
    panel_->setGeometry(4, 4, 333, 225);
    panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);

    // Made before the labels, so it lies beneath any label placed over it, since Qt stacks later
    // children above earlier ones.
    auto* picture = new QLabel(panel_);
    picture->setObjectName(QStringLiteral("aboutPicture"));
    picture->setGeometry(92, 20, kAboutPictureWidth, kAboutPictureHeight);
    picture->setPixmap(QPixmap::fromImage(AboutPicture()));
    AddCredits();
    AddAddresses();
}

QLabel* AboutDialog::AddLabel(const QString& text, int x, int y) {
    auto* label = new QLabel(text, panel_);
    // Plain text, so the addresses and names are never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->move(x, y);
    // Positions are absolute and nothing resizes the label later, so it takes the size of its text
    // now.
    label->adjustSize();
    return label;
}

void AboutDialog::AddCredits() {
    QLabel* pictureCredit = AddLabel(QStringLiteral("By Quelm"), 208, 24);
    pictureCredit->setObjectName(QStringLiteral("pictureCredit"));
    pictureCredit->setFont(WindowFontInPixels(kSmallTextPixels));
    QPalette white = pictureCredit->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    pictureCredit->setPalette(white);
    // Measured again, because AddLabel sized it in the window font, before the 8-pixel font was
    // set.
    pictureCredit->adjustSize();

    AddLabel(QStringLiteral("Credits :"), 12, 124)->setObjectName(QStringLiteral("creditsLabel"));
    QLabel* authorsLabel = AddLabel(QStringLiteral("Authors :"), 28, 152);
    authorsLabel->setObjectName(QStringLiteral("authorsLabel"));
    // 60 pixels from x 28 reach 88, 4 short of the author names at 92.
    authorsLabel->setFixedWidth(60);
    AddLabel(QStringLiteral("Quelm"), 92, 152)->setObjectName(QStringLiteral("authorNames"));
}

void AboutDialog::AddAddresses() {
    webAddress_ = AddLabel(QString::fromLatin1(kWebAddress), 28, 172);
    webAddress_->setObjectName(QStringLiteral("webAddress"));
    QFont underlined = webAddress_->font();
    underlined.setUnderline(true);
    webAddress_->setFont(underlined);
    QPalette link = webAddress_->palette();
    link.setColor(QPalette::WindowText, Qt::blue);
    // Qt has no scroll-bar colour; the classic desktop schemes paint scroll
    // bars in the button face colour, so the button role stands in for it.
    link.setColor(QPalette::Window, link.color(QPalette::Button));
    webAddress_->setPalette(link);
    // The fill makes the label paint the Window colour set above instead of showing the panel
    // beneath.
    webAddress_->setAutoFillBackground(true);
    webAddress_->setCursor(Qt::BusyCursor);
    webAddress_->adjustSize();
    // From here on, this window's eventFilter sees the label's events before the label does.
    webAddress_->installEventFilter(this);

    QLabel* support = AddLabel(QStringLiteral("Support :"), 12, 196);
    support->setObjectName(QStringLiteral("supportLabel"));
    support->setFixedWidth(60);
    // Right-aligned within 60 pixels from x 12, the text ends at 72, clear of the address at 92.
    support->setAlignment(Qt::AlignRight | Qt::AlignTop);

    supportAddress_ = AddLabel(QString::fromLatin1(kSupportAddress), 92, 196);
    supportAddress_->setObjectName(QStringLiteral("supportAddress"));
    // Clickable like the web address, but without its underline, colour or fill.
    supportAddress_->installEventFilter(this);
}

// The desktop's answer is not used: a text it cannot open changes nothing here.
void AboutDialog::OnWebAddress() {
    RunHandler(ui_, [this] { OpenObject(webAddress_->text()); });
}

void AboutDialog::OnSupportAddress() {
    // The text is read at click time, so it is what the label holds then.
    RunHandler(ui_, [this] { OpenObject(supportAddress_->text()); });
}

void AboutDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred after the base class has shown the window, each time it is shown.
    CentreOnScreen(*this);
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
    if (IsClickOn(webAddress_, watched, event)) OnWebAddress();
    if (IsClickOn(supportAddress_, watched, event)) OnSupportAddress();
    // The base class's answer decides whether the event still reaches the label; the clicks
    // handled above are not held back here.
    return QDialog::eventFilter(watched, event);
}

// The window has no button of its own: Enter closes it as Esc does.
void AboutDialog::keyPressEvent(QKeyEvent* event) {
    // close() on this window, made with WA_DeleteOnClose, also deletes it; Esc goes on to
    // QDialog's own handling below.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace quelm::shell
