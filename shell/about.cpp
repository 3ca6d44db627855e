/*
 * Builds the modal about window by hand, at fixed pixel positions and with no layout. The
 * constructor sizes the window and lays a raised panel, then places the picture, the credit labels
 * and the two address labels on it through AddLabel. Clicks reach the address labels through the
 * window's own event filter, which turns a left-button release inside a label into URLLabel1Click
 * or Label2Click. Each of these hands the label's text to OpenObject under RunHandler. Showing the
 * window centres it, and Esc is kept from closing it.
 */
#include "shell/about.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "core/errors.h"
#include "shell/centring.h"
#include "shell/form_font.h"
#include "shell/open_object.h"
#include "shell/pictures.h"

namespace quelm::shell {
namespace {

// Sizes in pixels, not points: the window keeps its layout whatever the
// screen's text size.
constexpr int kTextPixels = 11;
constexpr int kSmallTextPixels = 8;

// A left button released over the label that it was pressed on.
bool IsClickOn(const QLabel* label, const QObject* watched, const QEvent* event) {
    // The label holds the mouse from the press, so the release comes to it even off its area; the
    // rectangle check below drops such a release, for example one at x 120 on a label 100 pixels
    // wide.
    if (watched != label || event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    return mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint());
}

}  // namespace

TfrmAbout::TfrmAbout(UserInterface& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      ui_(ui),
      Panel1_(new QFrame(this)) {
    setObjectName(QStringLiteral("frmAbout"));
    // Qt deletes the dialog once it is closed, so any pointer a caller keeps to it dangles after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quelm V2.0.1"));
    setFont(FormFontInPixels(kTextPixels));
    // 341 by 232 leaves 4 pixels beside the 333 by 225 panel at 4,4 on the left, right and top,
    // and 3 below it.
    setFixedSize(341, 232);
    setModal(true);

    Panel1_->setObjectName(QStringLiteral("Panel1"));
    Panel1_->setGeometry(4, 4, 333, 225);
    Panel1_->setFrameStyle(QFrame::Panel | QFrame::Raised);

    // Made before the labels, the picture lies beneath them wherever they overlap, since Qt stacks
    // later children above earlier ones.
    auto* image1 = new QLabel(Panel1_);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(92, 20, kAboutPictureWidth, kAboutPictureHeight);
    image1->setPixmap(QPixmap::fromImage(AboutPicture()));
    AddCredits();
    AddAddresses();
}

QLabel* TfrmAbout::AddLabel(const QString& text, int x, int y) {
    auto* label = new QLabel(text, Panel1_);
    // Plain text, so the text is shown as given and never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->move(x, y);
    // No layout manages these labels: each is sized to its text here and keeps the position it was
    // given.
    label->adjustSize();
    return label;
}

void TfrmAbout::AddCredits() {
    QLabel* pictureCredit = AddLabel(QStringLiteral("By Quelm"), 208, 24);
    pictureCredit->setObjectName(QStringLiteral("Label3"));
    pictureCredit->setFont(FormFontInPixels(kSmallTextPixels));
    QPalette white = pictureCredit->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    pictureCredit->setPalette(white);
    // Sized again, because AddLabel measured the text in the window font before the smaller one
    // was set.
    pictureCredit->adjustSize();

    AddLabel(QStringLiteral("Credits :"), 12, 124)->setObjectName(QStringLiteral("Label4"));
    QLabel* creditName = AddLabel(QStringLiteral("Authors :"), 28, 152);
    creditName->setObjectName(QStringLiteral("Label5"));
    // A fixed 60 pixels from x 28 ends at 88, 4 pixels before the name at 92.
    creditName->setFixedWidth(60);
    AddLabel(QStringLiteral("Quelm"), 92, 152)->setObjectName(QStringLiteral("Label6"));
}

void TfrmAbout::AddAddresses() {
    URLLabel1_ = AddLabel(QString::fromLatin1(kWebAddress), 28, 172);
    URLLabel1_->setObjectName(QStringLiteral("URLLabel1"));
    QFont underlined = URLLabel1_->font();
    underlined.setUnderline(true);
    URLLabel1_->setFont(underlined);
    QPalette link = URLLabel1_->palette();
    link.setColor(QPalette::WindowText, Qt::blue);
    // Qt has no scroll-bar colour; the classic desktop schemes paint scroll
    // bars in the button face colour, so the button role stands in for it.
    link.setColor(QPalette::Window, link.color(QPalette::Button));
    URLLabel1_->setPalette(link);
    // Without the fill, the Window colour set above would not be painted, and the panel would show
    // through.
    URLLabel1_->setAutoFillBackground(true);
    URLLabel1_->setCursor(Qt::BusyCursor);
    URLLabel1_->adjustSize();
    // Clicks on the label now pass through this window's eventFilter first.
    URLLabel1_->installEventFilter(this);

    QLabel* support = AddLabel(QStringLiteral("Support :"), 12, 196);
    support->setObjectName(QStringLiteral("Label1"));
    support->setFixedWidth(60);
    // Right-aligned in 60 pixels from x 12, the text ends at 72, 20 pixels before the address at
    // 92.
    support->setAlignment(Qt::AlignRight | Qt::AlignTop);

    Label2_ = AddLabel(QString::fromLatin1(kSupportAddress), 92, 196);
    Label2_->setObjectName(QStringLiteral("Label2"));
    // It gets the same click routing as the web address, but keeps the panel's font and colours.
    Label2_->installEventFilter(this);
}

// The desktop's answer is not used: a text it cannot open changes nothing here.
void TfrmAbout::URLLabel1Click() {
    RunHandler(ui_, [this] { OpenObject(URLLabel1_->text()); });
}

void TfrmAbout::Label2Click() {
    // The text is read when the click comes, so it is whatever the label holds then.
    RunHandler(ui_, [this] { OpenObject(Label2_->text()); });
}

void TfrmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred after the base class has shown it, on each showing.
    CentreOnScreen(*this);
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (IsClickOn(URLLabel1_, watched, event)) URLLabel1Click();
    if (IsClickOn(Label2_, watched, event)) Label2Click();
    // Handing the event on to the base class lets the click go on to the label unless the base
    // class filters it.
    return QDialog::eventFilter(watched, event);
}

void TfrmAbout::keyPressEvent(QKeyEvent* event) {
    // The window has no button of its own: Esc leaves it open.
    if (event->key() == Qt::Key_Escape) {
        // Returning before QDialog::keyPressEvent keeps its Esc handling, which rejects the
        // dialog, from running.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace quelm::shell
