// The about window: its controls and places, a fresh modal window per click,
// and the two addresses handed to the desktop exactly as shown.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <vector>

#include "shell/about_dialog.h"
#include "shell/main_window.h"
#include "shell/open_object.h"
#include "shell/pictures.h"
#include "shell/program_cursor.h"
#include "support/scripted_ui.h"
#include "shell_test_support.h"

namespace quelm::testing {
namespace {

using shell::AboutDialog;

// Collects what OpenObject is handed, and opens nothing.
class OpenedTexts {
public:
    // SetObjectOpener hands back the opener it replaces, and the destructor puts it back. The
    // lambda appends each text in the order the clicks reach OpenObject.
    OpenedTexts()
        : previous_(shell::SetObjectOpener([this](const QString& text) {
              texts.append(text);
              return false;
          })) {}
    ~OpenedTexts() { shell::SetObjectOpener(previous_); }
    // The installed lambda holds this object's address, and the destructor restores the opener
    // once, so copies are deleted.
    OpenedTexts(const OpenedTexts&) = delete;
    OpenedTexts& operator=(const OpenedTexts&) = delete;

    QStringList texts;

private:
    shell::ObjectOpener previous_;
};

class AboutWindow : public ::testing::Test {
protected:
    template <typename Child>
    Child* Find(const char* name) {
        // findChild searches all descendants by default, not only direct children. EXPECT_NE is
        // used because gtest's ASSERT macros need a function returning void; a missing child is
        // reported with its name, and nullptr comes back.
        auto* child = about_->findChild<Child*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    ScriptedUi ui_;
    // QPointer turns null when the dialog deletes itself on close, so TearDown deletes only a
    // dialog still alive. Deleting a null pointer does nothing.
    QPointer<AboutDialog> about_ = new AboutDialog(ui_);
    void TearDown() override { delete about_; }
};

TEST_F(AboutWindow, HasItsFixedFrameAndContents) {
    EXPECT_EQ(about_->objectName(), QStringLiteral("aboutWindow"));
    EXPECT_EQ(about_->windowTitle(), QStringLiteral("Quelm V2.0.1"));
    EXPECT_EQ(about_->size(), QSize(341, 232));
    // Equal minimum and maximum sizes fix the window at 341 by 232.
    EXPECT_EQ(about_->minimumSize(), about_->maximumSize());
    EXPECT_TRUE(about_->isModal());
    EXPECT_TRUE(about_->testAttribute(Qt::WA_DeleteOnClose));
    const Qt::WindowFlags flags = about_->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));

    auto* panel = Find<QFrame>("aboutPanel");
    EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
    EXPECT_EQ(Find<QLabel>("aboutPicture")->pixmap().size(), QSize(164, 94));
    // The image AboutPicture returns is RGB888: three bytes per pixel and no alpha.
    EXPECT_EQ(shell::AboutPicture().format(), QImage::Format_RGB888);
    const struct {
        const char* name;
        const char* text;
    } texts[] = {
        {"creditsLabel", "Credits :"},
        {"authorNames", "Quelm"},
        {"webAddress", "https://quelm.example/"},
        {"supportLabel", "Support :"},
        {"supportAddress", "support@quelm.example"},
    };
    for (const auto& text : texts) EXPECT_EQ(Find<QLabel>(text.name)->text(), QString::fromLatin1(text.text));

    auto* pictureCredit = Find<QLabel>("pictureCredit");
    // An 8-pixel white font with no background fill, so the credit is drawn straight over the
    // picture it lies on.
    EXPECT_EQ(pictureCredit->font().pixelSize(), 8);
    EXPECT_EQ(pictureCredit->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_FALSE(pictureCredit->autoFillBackground());
    EXPECT_TRUE(Find<QLabel>("authorsLabel")->text().endsWith(QStringLiteral(" :")));
    EXPECT_EQ(Find<QLabel>("authorsLabel")->width(), 60);
    EXPECT_EQ(Find<QLabel>("supportLabel")->width(), 60);
    EXPECT_TRUE(Find<QLabel>("supportLabel")->alignment().testFlag(Qt::AlignRight));

    auto* url = Find<QLabel>("webAddress");
    EXPECT_EQ(url->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_TRUE(url->font().underline());
    EXPECT_TRUE(url->autoFillBackground());
    EXPECT_EQ(url->cursor().shape(), Qt::BusyCursor);
    auto* support = Find<QLabel>("supportAddress");
    EXPECT_LE(url->text().size(), 79);
    EXPECT_LE(support->text().size(), 79);
}

// Every text shows whole on the panel, apart from the others and from the
// picture; only the white credit lies on the picture, where it can be read.
TEST_F(AboutWindow, EveryTextShowsWholeAndApart) {
    auto* panel = Find<QFrame>("aboutPanel");
    EXPECT_TRUE(about_->rect().contains(panel->geometry()));
    const QLabel* picture = Find<QLabel>("aboutPicture");
    EXPECT_EQ(picture->size(), picture->pixmap().size());
    const QLabel* credit = Find<QLabel>("pictureCredit");
    EXPECT_TRUE(picture->geometry().contains(credit->geometry()));

    std::vector<const QLabel*> texts;
    // findChildren also reaches labels nested deeper, so the parent check confirms that every
    // label sits directly on the panel. A width below sizeHint would cut the label's text.
    for (const QLabel* label : panel->findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->parentWidget(), panel);
        EXPECT_TRUE(panel->contentsRect().contains(label->geometry()));
        EXPECT_GE(label->width(), label->sizeHint().width());
        if (label != picture && label != credit) texts.push_back(label);
    }
    // Six labels remain after leaving out the picture and its credit, the one pair allowed to
    // overlap.
    EXPECT_EQ(texts.size(), 6U);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]->objectName().toStdString());
        EXPECT_FALSE(texts[i]->geometry().intersects(picture->geometry()));
        // Starting j at i + 1 checks each pair once.
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(texts[i]->geometry().intersects(texts[j]->geometry())) << texts[j]->objectName().toStdString();
    }
}

TEST_F(AboutWindow, ClickedAddressesGoToOpenObjectExactlyAsShownAndTheWindowStays) {
    OpenedTexts opened;
    about_->show();
    QTest::mouseClick(Find<QLabel>("webAddress"), Qt::LeftButton);
    QTest::mouseClick(Find<QLabel>("supportAddress"), Qt::LeftButton);
    // The author names are clicked too but are not expected among the opened texts, so only the
    // two addresses act on a click.
    QTest::mouseClick(Find<QLabel>("authorNames"), Qt::LeftButton);
    EXPECT_EQ(opened.texts, QStringList({"https://quelm.example/", "support@quelm.example"}));
    EXPECT_TRUE(about_->isVisible());
    EXPECT_TRUE(ui_.errorReports.empty());
}

TEST(AboutWindowKeys, EscEnterAndTheCloseBoxEachCloseAndDisposeOfIt) {
    ScriptedUi ui;
    const std::function<void(QWidget&)> closings[] = {
        [](QWidget& window) { QTest::keyClick(&window, Qt::Key_Escape); },
        [](QWidget& window) { QTest::keyClick(&window, Qt::Key_Return); },
        [](QWidget& window) { QTest::keyClick(&window, Qt::Key_Enter, Qt::KeypadModifier); },
        [](QWidget& window) { window.close(); },
    };
    for (const auto& closing : closings) {
        // A new dialog is made for each way of closing, since each close deletes the one before.
        const QPointer<AboutDialog> about = new AboutDialog(ui);
        about->show();
        closing(*about);
        // WA_DeleteOnClose deletes the dialog through deleteLater, so the deferred deletion is run
        // here before checking that the QPointer went null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(about.isNull());
    }
}

TEST(OpenObjectUrl, MailAddressesBecomeMailtoAndTheRestAsTyped) {
    EXPECT_EQ(shell::ObjectUrl(QStringLiteral("support@quelm.example")),
              QUrl(QStringLiteral("mailto:support@quelm.example")));
    EXPECT_EQ(shell::ObjectUrl(QStringLiteral("https://quelm.example/")), QUrl(QStringLiteral("https://quelm.example/")));
    EXPECT_EQ(shell::ObjectUrl(QStringLiteral("quelm.example")), QUrl(QStringLiteral("http://quelm.example")));
    EXPECT_EQ(shell::ObjectUrl(QStringLiteral("mailto:a@quelm.example")), QUrl(QStringLiteral("mailto:a@quelm.example")));
}

TEST(AboutButton, EachClickOpensAFreshModalWindow) {
    QTemporaryDir folder;
    // QFile::encodeName gives the path in the local file name encoding, and a slash is appended to
    // the folder given to the window.
    shell::MainWindow main(QFile::encodeName(folder.path()).toStdString() + "/");
    main.show();
    auto* aboutButton = main.findChild<QToolButton*>(QStringLiteral("aboutButton"));
    std::vector<QPointer<QWidget>> windows;
    // The callback receives each modal window as it is shown. It checks the window, marks it by
    // changing its title, and closes it.
    ModalAnswerer answerer([&](QWidget* modal) {
        windows.emplace_back(modal);
        EXPECT_EQ(modal->objectName(), QStringLiteral("aboutWindow"));
        EXPECT_EQ(modal->windowModality(), Qt::ApplicationModal);
        EXPECT_TRUE(IsCentredOnScreen(*modal));
        // A change made to one window must not show in the next.
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Quelm V2.0.1"));
        modal->setWindowTitle(QStringLiteral("changed"));
        modal->close();
    });

    QTest::mouseClick(aboutButton, Qt::LeftButton);
    QTest::mouseClick(aboutButton, Qt::LeftButton);

    ASSERT_EQ(windows.size(), 2U);
    // Both pointers are null after the clicks, so each window was deleted on closing. The second
    // window's unchanged title shows it was built anew.
    EXPECT_TRUE(windows[0].isNull());
    EXPECT_TRUE(windows[1].isNull());
}

}  // namespace
}  // namespace quelm::testing
