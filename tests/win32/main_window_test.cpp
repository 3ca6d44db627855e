// The Windows window, created for real and driven by its messages: toolbar
// commands, the list view's rows and texts, the picture windows, the keys, a
// dropped file; the system's dialogs answered from a script.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <tuple>

#include "shell_win32/win32_api.h"
// After windows.h, which it builds on.
#include <shellapi.h>
#include <shlobj.h>

#include "platform/paths.h"
#include "shell_win32/main_window.h"
#include "shell_win32/progress_window.h"
#include "shell_win32/resource_ids.h"
#include "shell_win32/text.h"
#include "support/archive_fixtures.h"
#include "support/image_fixtures.h"
#include "support/test_support.h"
#include "window_driver.h"

namespace quelm::testing {
namespace {

using win32::FileQuestion;
using win32::MainWindow;

// An 8 x 8 red picture whose pixels all have the attribute bit but those of
// the top row.
std::string HullBlock() {
    // 0xFC00 and 0x7C00 differ only in bit 15. Rows are stored bottom first, so the last eight
    // values, at 56 to 63, form the top row, the one without the bit.
    std::string pixels;
    for (int at = 0; at < 64; ++at) pixels += Uint16Bytes(at < 56 ? 0xFC00 : 0x7C00);  // rows bottom first
    // The anchors 1, 2, 3 and 4 reappear in the picture window's text as hull x 1, y 2, turret x
    // 3, y 4.
    return ImageBlock({1, 2, 3, 4}, 8, 8, pixels);
}

// Two pictures and a sprite, like the demo archive.
std::string SmallArchive() {
    // The directory takes 4 + 3 * 264 = 796 bytes, so the first entry's data begins at offset 796,
    // as OpensListsAndUnpacksAnArchive checks.
    return PackedArchive({{"hull_olive", HullBlock()}, {"turret_olive", HullBlock()}, {"tank_spr", "sprite"}});
}

// Members are built in declaration order: folder_ exists before window_ is given its path, and
// dialogs_ and settings_ are in place before window_ is built and are destroyed after it.
class WindowsWindow : public ::testing::Test {
protected:
    MainWindow& Window() { return window_; }
    HWND List() const { return window_.List().Handle(); }
    // SendMessageW is synchronous, so the whole command, dialogs included, has run when it
    // returns; lParam 0 marks it as coming from a menu or key rather than a control.
    void Command(int command) { SendMessageW(window_.Handle(), WM_COMMAND, static_cast<WPARAM>(command), 0); }
    std::string StatusText() const { return win32::ToProgramText(win32::WindowText(window_.StatusLine())); }

    // Lists the archive through the open button; the unpack question is
    // answered with the answer given.
    void Open(const std::string& archive, std::optional<std::string> unpackTo = std::nullopt) {
        // The open question gets the archive and the unpack question gets the second answer; by
        // default that is nullopt.
        dialogs_.answers = {archive, std::move(unpackTo)};
        Command(QUELM_COMMAND_OPEN);
    }
    std::string WriteArchive(const std::string& bytes) {
        // The same name every time, so a second call writes over the first archive.
        const std::string archive = folder_ / "Tanks.azp";
        WriteWholeFile(archive, bytes);
        return archive;
    }
    // Enter on the shown row, as the dialog manager hands it to the window;
    // the picture window it opened.
    win32::PreviewWindowWin32* PressEnterOn(int row) {
        return Opened([&] {
            // The row is selected and focused and the list given the focus before IDOK, the way
            // the dialog manager delivers Enter to the window.
            ListView_SetItemState(List(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            SetFocus(List());
            Command(IDOK);
        });
    }
    win32::PreviewWindowWin32* DoubleClickOn(int row) {
        return Opened([&] {
            RECT cell{};
            ListView_GetItemRect(List(), row, &cell, LVIR_LABEL);
            // The middle of the row's label; the down, up, double-click, up sequence is the order
            // in which Windows sends a real double click.
            const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
            SendMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageW(List(), WM_LBUTTONUP, 0, at);
            SendMessageW(List(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            SendMessageW(List(), WM_LBUTTONUP, 0, at);
        });
    }
    // Returns a window only when exactly one new picture window appeared, otherwise nullptr, so a
    // test's ASSERT_NE fails on none as well as on several.
    win32::PreviewWindowWin32* Opened(const std::function<void()>& doing) {
        const std::size_t before = window_.OpenPreviews().size();
        doing();
        const auto open = window_.OpenPreviews();
        return open.size() == before + 1 ? open.back() : nullptr;
    }

    std::wstring FileMenuText(int command) const {
        wchar_t text[300] = {};
        GetMenuStringW(window_.FileMenu(), static_cast<UINT>(command), text, 300, MF_BYCOMMAND);
        return text;
    }
    int ColumnWidth(int column) const { return ListView_GetColumnWidth(List(), column); }
    // The client width excludes borders and scroll bar, the width the three columns are expected
    // to fill.
    int ViewWidth() const {
        RECT view{};
        GetClientRect(List(), &view);
        return view.right;
    }

    TempFolder folder_;
    ScriptedDialogs dialogs_;
    TemporarySettings settings_;
    MainWindow window_{folder_.WithSeparator()};
};

TEST_F(WindowsWindow, ShowsItsMenusWithTheirKeysAndTheEmptyTablesHint) {
    HMENU bar = GetMenu(Window().Handle());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetMenuItemCount(bar), 3);
    wchar_t replace[100] = {};
    GetMenuStringW(bar, QUELM_COMMAND_REPLACE, replace, 100, MF_BYCOMMAND);  // in the Entries menu
    EXPECT_STREQ(replace, L"&Replace from picture...\tCtrl+E");
    EXPECT_EQ(FileMenuText(QUELM_COMMAND_OPEN), L"&Open...\tCtrl+O");
    EXPECT_EQ(FileMenuText(QUELM_COMMAND_REPACK), L"&Convert...\tCtrl+R");
    EXPECT_EQ(FileMenuText(QUELM_COMMAND_NO_RECENT), L"No recent files");
    EXPECT_EQ(FileMenuText(QUELM_COMMAND_QUIT), L"&Quit\tCtrl+Q");
    // Sent to the main window with the toolbar as sender, as the toolbar asks for a button's
    // tooltip.
    NMTBGETINFOTIPW tip{.hdr = {.hwndFrom = Window().ToolBar(), .code = TBN_GETINFOTIPW}};
    wchar_t text[100] = {};
    tip.pszText = text;
    tip.cchTextMax = 100;
    tip.iItem = QUELM_COMMAND_OPEN;
    SendMessageW(Window().Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
    EXPECT_STREQ(text, L"Open an archive (Ctrl+O)");

    HWND hint = Window().List().EmptyTableHint();
    EXPECT_EQ(win32::ToProgramText(win32::WindowText(hint)), "Open an archive with Ctrl+O or drop one here");
    // Reads the hint's own WS_VISIBLE bit; IsWindowVisible would also depend on whether its
    // parents are shown.
    const auto shown = [hint] { return (GetWindowLongPtrW(hint, GWL_STYLE) & WS_VISIBLE) != 0; };
    EXPECT_TRUE(shown());
    Open(WriteArchive(SmallArchive()));
    EXPECT_FALSE(shown());
}

TEST_F(WindowsWindow, GrowsButNeverShrinksAndTheNameColumnTakesTheWidth) {
    RECT frame{};
    GetWindowRect(Window().Handle(), &frame);
    MINMAXINFO limits{};
    SendMessageW(Window().Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    // The smallest tracking size equals the window's current frame, so it can be made larger but
    // never smaller.
    EXPECT_EQ(limits.ptMinTrackSize.x, frame.right - frame.left);
    EXPECT_EQ(limits.ptMinTrackSize.y, frame.bottom - frame.top);
    EXPECT_NE(GetWindowLongPtrW(Window().Handle(), GWL_STYLE) & WS_MAXIMIZEBOX, 0);

    SetWindowPos(Window().Handle(), nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(ColumnWidth(0), ViewWidth() - ColumnWidth(1) - ColumnWidth(2));
    EXPECT_GT(ColumnWidth(0), win32::Scaled(500, win32::DpiOf(List())));
    // The user widens Size; the list view passes the header's notice on.
    ListView_SetColumnWidth(List(), 2, ColumnWidth(2) + 40);
    NMHEADERW changed{.hdr = {.hwndFrom = ListView_GetHeader(List()), .code = HDN_ITEMCHANGEDW}, .iItem = 2};
    SendMessageW(Window().Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&changed));
    EXPECT_EQ(ColumnWidth(0), ViewWidth() - ColumnWidth(1) - ColumnWidth(2));
}

TEST_F(WindowsWindow, ALongNameIsCutInTheMiddleAndItsTooltipWrapsOnTheScreen) {
    // 25 + 200 + 10 = 235 characters, far wider than the Name column.
    const std::string name = "desert_camo_panzer_heavy_" + std::string(200, 'x') + "_variant_3";
    Open(WriteArchive(PackedArchive({{name, "sprite"}})));
    const std::string shown = ShownCell(List(), 0, 0);
    EXPECT_EQ(shown.substr(0, 10), "desert_cam") << shown;
    EXPECT_NE(shown.find("..."), std::string::npos) << shown;
    EXPECT_TRUE(shown.ends_with("_variant_3")) << shown;
    EXPECT_LT(shown.size(), name.size());

    wchar_t text[INFOTIPSIZE] = {};
    NMLVGETINFOTIPW tip{.hdr = {.hwndFrom = List(), .code = LVN_GETINFOTIPW}, .pszText = text,
                        .cchTextMax = INFOTIPSIZE, .iItem = 0};
    SendMessageW(Window().Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
    std::string whole = win32::ToProgramText(text);
    // The tooltip's text is broken with CR LF; with those removed the whole name must remain, so
    // wrapping only inserts line breaks.
    EXPECT_NE(whole.find("\r\n"), std::string::npos) << "wrapped";
    std::erase(whole, '\r');
    std::erase(whole, '\n');
    EXPECT_EQ(whole, name);
}

TEST_F(WindowsWindow, ItsPlaceColumnsFoldersAndRecentFilesAreKeptBetweenRuns) {
    const std::string archive = WriteArchive(SmallArchive());
    Open(archive);
    SetWindowPos(Window().Handle(), nullptr, 30, 40, 800, 500, SWP_NOZORDER);
    ListView_SetColumnWidth(List(), 1, win32::Scaled(120, win32::DpiOf(List())));
    // KeepSettings stores the place, columns, folder and recent files; the second window, built
    // with the same folder, must read them back.
    Window().KeepSettings();
    RECT frame{};
    GetWindowRect(Window().Handle(), &frame);

    MainWindow second(folder_.WithSeparator());
    RECT kept{};
    GetWindowRect(second.Handle(), &kept);
    EXPECT_EQ(kept.left, frame.left);
    EXPECT_EQ(kept.top, frame.top);
    EXPECT_EQ(kept.right - kept.left, 800);
    EXPECT_EQ(kept.bottom - kept.top, 500);
    // Scaled with the first window's DPI, so both windows are taken to be on the same monitor.
    EXPECT_EQ(ListView_GetColumnWidth(second.List().Handle(), 1), win32::Scaled(120, win32::DpiOf(List())));
    EXPECT_EQ(second.State().lastArchiveFolder, folder_.WithSeparator());
    wchar_t text[300] = {};
    GetMenuStringW(second.FileMenu(), QUELM_COMMAND_RECENT, text, 300, MF_BYCOMMAND);
    // "&1 " is the number of the recent file with its mnemonic marker.
    EXPECT_EQ(win32::ToProgramText(text), "&1 " + archive);
}

TEST_F(WindowsWindow, ARecentFileIsOpenedAgainFromTheFileMenu) {
    const std::string archive = WriteArchive(SmallArchive());
    Open(archive);
    EXPECT_EQ(win32::ToProgramText(FileMenuText(QUELM_COMMAND_RECENT)), "&1 " + archive);
    // Cleared so that only the questions asked by the recent-file command are counted.
    dialogs_.asked.clear();
    dialogs_.answers = {std::nullopt};  // the unpack question
    Command(QUELM_COMMAND_RECENT);
    EXPECT_EQ(ShownRows(List()), 3);
    ASSERT_EQ(dialogs_.asked.size(), 1U) << "the open question is answered by the menu";
    EXPECT_EQ(dialogs_.asked[0].question, FileQuestion::Save);
}

// On a 1024 x 768 screen at scale 2 the window shrinks into the work area;
// one kept off the screen comes back within it.
TEST_F(WindowsWindow, IsKeptWithinTheScreensWorkArea) {
    const RECT small{0, 0, 512, 374};
    Window().FitOnScreen(small);
    RECT frame{};
    GetWindowRect(Window().Handle(), &frame);
    EXPECT_GE(frame.left, 0);
    EXPECT_GE(frame.top, 0);
    EXPECT_LE(frame.right, 512);
    EXPECT_LE(frame.bottom, 374);

    // A place partly above and left of the screen, to be kept and then corrected by the next
    // window.
    SetWindowPos(Window().Handle(), nullptr, -40, -46, 400, 500, SWP_NOZORDER);
    Window().KeepSettings();
    // The new window starts from the kept off-screen place and must move into the work area of its
    // nearest monitor.
    MainWindow second(folder_.WithSeparator());
    GetWindowRect(second.Handle(), &frame);
    MONITORINFO screen{.cbSize = sizeof(MONITORINFO)};
    GetMonitorInfoW(MonitorFromWindow(second.Handle(), MONITOR_DEFAULTTONEAREST), &screen);
    EXPECT_GE(frame.left, screen.rcWork.left);
    EXPECT_GE(frame.top, screen.rcWork.top);
}

TEST_F(WindowsWindow, TheProgramsKeysWorkFromAPictureWindow) {
    Open(WriteArchive(SmallArchive()));
    win32::PreviewWindowWin32* preview = PressEnterOn(0);
    ASSERT_NE(preview, nullptr);
    // F1 opens the about window, whose loop runs until Esc closes it.
    static bool aboutSeen = false;
    aboutSeen = false;
    // A thread timer with no window fires every 50 ms, also inside the about window's own message
    // loop, which runs while F1 is being handled; once it finds the window it stops itself and
    // posts Esc to close it.
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR timer, DWORD) {
        HWND about = FindWindowW(L"QuelmAbout", nullptr);
        if (about == nullptr) return;
        aboutSeen = true;
        KillTimer(nullptr, timer);
        PostMessageW(about, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    // Posted to the picture window rather than the main one; RunPendingMessages then dispatches
    // it.
    PostMessageW(preview->Handle(), WM_KEYDOWN, VK_F1, 0);
    RunPendingMessages();
    EXPECT_TRUE(aboutSeen);
    // After the about window's loop has ended, no such window remains.
    EXPECT_EQ(FindWindowW(L"QuelmAbout", nullptr), nullptr);
}

TEST_F(WindowsWindow, StartsWithTheHeaderRowAndOneEmptyRow) {
    EXPECT_TRUE(Window().CheckGraphicsFolder());
    EXPECT_TRUE(dialogs_.boxes.empty());
    EXPECT_EQ(win32::ToProgramText(win32::WindowText(Window().Handle())), "Quelm");
    RECT client{};
    GetClientRect(Window().Handle(), &client);
    const int dpi = win32::DpiOf(Window().Handle());
    // 356 by 451 logical pixels, scaled to the window's DPI.
    EXPECT_EQ(client.right, win32::Scaled(356, dpi));
    EXPECT_EQ(client.bottom, win32::Scaled(451, dpi)) << "below the menu bar";
    // LVS_OWNERDATA makes the list view ask for each row's texts on demand rather than store
    // items, which is what a million rows need.
    EXPECT_NE(GetWindowLongPtrW(List(), GWL_STYLE) & LVS_OWNERDATA, 0);
    EXPECT_EQ(HeaderTexts(List()), (std::vector<std::string>{"Name", "Offset", "Size"}));
    EXPECT_EQ(ShownRows(List()), 1);
    // The columns fill the view: the rest, 80 and 80.
    RECT view{};
    GetClientRect(List(), &view);
    // Offset and Size are 80 logical pixels each; Name takes the rest, so the three widths add up
    // to the view width.
    EXPECT_EQ(ListView_GetColumnWidth(List(), 1), win32::Scaled(80, dpi));
    EXPECT_EQ(ListView_GetColumnWidth(List(), 0) + ListView_GetColumnWidth(List(), 1) +
                  ListView_GetColumnWidth(List(), 2),
              view.right);
}

TEST_F(WindowsWindow, AMissingGraphicsFolderIsOfferedAndMadeOrEndsTheProgram) {
    // The trailing backslash makes it a folder path, the way the window takes folders.
    const std::string missing = folder_ / "graphics\\";
    // false comes first, while the folder does not yet exist; the true pass then creates it. In
    // the other order the declining pass would find the folder already made.
    for (const bool create : {false, true}) {
        dialogs_.boxes.clear();
        dialogs_.confirmAnswer = create;
        MainWindow window(missing);
        EXPECT_EQ(window.CheckGraphicsFolder(), create);
        ASSERT_EQ(dialogs_.boxes.size(), 1U);
        // The text is compared exactly, line breaks included, as the box shows it.
        EXPECT_TRUE(dialogs_.boxes[0].text.starts_with("Cannot Locate The Following Directories :\n\r\n\r" + missing +
                                                       "\n\r\n"))
            << dialogs_.boxes[0].text;
        EXPECT_EQ(platform::FolderExists(missing), create);
    }
}

TEST_F(WindowsWindow, OpensListsAndUnpacksAnArchive) {
    const std::string archive = WriteArchive(SmallArchive());
    TempFolder unpacked;
    Open(archive, unpacked / "Tanks.txt");
    ASSERT_EQ(dialogs_.asked.size(), 2U);
    EXPECT_EQ(dialogs_.asked[0].question, FileQuestion::Open);
    EXPECT_EQ(dialogs_.asked[0].settings.initialFolder, folder_.WithSeparator()) << "the graphics folder, the first time";
    EXPECT_EQ(dialogs_.asked[0].settings.filter, "*.azp|*.azp");
    EXPECT_EQ(dialogs_.asked[1].question, FileQuestion::Save);
    EXPECT_TRUE(dialogs_.boxes.empty());

    ASSERT_EQ(ShownRows(List()), 3);
    EXPECT_EQ(ShownCell(List(), 0, 0), "hull_olive");
    EXPECT_EQ(ShownCell(List(), 2, 0), "tank_spr");
    // The first entry's data follows the directory: a 4-byte count plus 264 bytes per entry (a
    // 256-byte name, a 4-byte offset and a 4-byte size), so 4 + 3 * 264 = 796.
    EXPECT_EQ(ShownCell(List(), 0, 1), std::to_string(4 + 3 * 264));
    // The sprite's data is the 6 bytes of "sprite".
    EXPECT_EQ(ShownCell(List(), 2, 2), "6");
    // Each picture entry gives its raw file and a .tga; the sprite gives only its raw file;
    // Tanks.txt is the manifest.
    EXPECT_EQ(FilesIn(unpacked.Path()), (std::set<std::string>{"Tanks.txt", "hull_olive", "hull_olive.tga",
                                                               "tank_spr", "turret_olive", "turret_olive.tga"}));
    EXPECT_TRUE(StatusText().starts_with("Unpacked 3 entries into ")) << StatusText();
}

TEST_F(WindowsWindow, EscDuringTheUnpackStopsItAndKeepsTheEarlierManifest) {
    TempFolder unpacked;
    // Written first, so the test can see that the stopped unpack left it untouched.
    WriteWholeFile(unpacked / "Tanks.txt", "the earlier manifest");
    // Waits in the queue until the progress window lets messages run.
    PostMessageW(Window().Handle(), WM_COMMAND, IDCANCEL, 0);
    Open(WriteArchive(SmallArchive()), unpacked / "Tanks.txt");

    EXPECT_EQ(ReadWholeFile(unpacked / "Tanks.txt"), "the earlier manifest");
    EXPECT_EQ(StatusText(), "Stopped after 1 of 3 entries: the manifest Tanks.txt was not written");
    EXPECT_TRUE(dialogs_.boxes.empty());
}

TEST_F(WindowsWindow, BoxesShownDuringAnOperationBelongToItsProgressWindow) {
    HWND progressWindow = nullptr;
    // The window is built with this function as its first action, the one the Open command runs
    // below.
    MainWindow window(folder_.WithSeparator(), {[&](Workspace&, UserInterface& ui) {
                                                    auto progress = ui.CreateProgress();
                                                    progress->ShowProgress("Unpacking Azp");
                                                    progressWindow = win32::ProgressWindowWin32::Shown()->Handle();
                                                    ui.ShowMessage("during");
                                                    // Resetting the pointer destroys the progress
                                                    // window, so the next box has the main window as
                                                    // owner.
                                                    progress.reset();
                                                    ui.ShowMessage("after");
                                                    return actions::Outcome{};
                                                },
                                                {}});
    SendMessageW(window.Handle(), WM_COMMAND, QUELM_COMMAND_OPEN, 0);
    EXPECT_EQ(dialogs_.boxOwners, (std::vector<HWND>{progressWindow, window.Handle()}));
}

TEST_F(WindowsWindow, RepacksFromAManifestAndListsTheNewArchive) {
    TempFolder unpacked;
    Open(WriteArchive(SmallArchive()), unpacked / "Tanks.txt");
    const std::string rebuilt = folder_ / "New.azp";
    // The manifest answers the open question and the new archive's path the save question.
    dialogs_.answers = {unpacked / "Tanks.txt", rebuilt};
    Command(QUELM_COMMAND_REPACK);
    EXPECT_TRUE(dialogs_.boxes.empty());
    // Repacking the unpacked files gives back the original archive byte for byte.
    EXPECT_EQ(ReadWholeFile(rebuilt), SmallArchive());
    EXPECT_EQ(ShownRows(List()), 3);
    EXPECT_EQ(ShownCell(List(), 1, 0), "turret_olive");
    EXPECT_TRUE(StatusText().starts_with("Wrote New.azp: 3 entries, ")) << StatusText();
}

TEST_F(WindowsWindow, AsksOnceBeforeReplacingAnEditedPictureAndBeforeReplacingAnArchive) {
    const std::string archive = WriteArchive(SmallArchive());
    TempFolder unpacked;
    const std::string manifest = unpacked / "Tanks.txt";
    Open(archive, manifest);
    ASSERT_TRUE(dialogs_.replaceQuestions.empty());
    const std::string picture = ReadWholeFile(unpacked / "hull_olive.tga");
    // Keeps the 18-byte TGA header and sets every pixel byte to 0x1F, so the picture differs from
    // the archive's.
    const std::string edited = picture.substr(0, 18) + std::string(picture.size() - 18, '\x1F');
    struct Case {
        ReplaceAnswer answer;
        const std::string& left;
    };
    // Replace writes the archive's picture back; Keep and Cancel leave the edited file as it is.
    for (const Case& c : {Case{ReplaceAnswer::Replace, picture}, Case{ReplaceAnswer::Keep, edited},
                          Case{ReplaceAnswer::Cancel, edited}}) {
        // Edited again before each case, so every case starts from a differing picture.
        WriteWholeFile(unpacked / "hull_olive.tga", edited);
        dialogs_.replaceQuestions.clear();
        dialogs_.replaceAnswers = {c.answer};
        Open(archive, manifest);
        ASSERT_EQ(dialogs_.replaceQuestions.size(), 1U);
        // The folder in the question is the manifest's path less the separator and name, ten
        // characters here, so it has no trailing separator.
        EXPECT_EQ(dialogs_.replaceQuestions[0].text,
                  "1 picture in " + manifest.substr(0, manifest.size() - std::strlen("/Tanks.txt")) +
                      " differs from Tanks.azp and would be replaced: hull_olive.tga");
        EXPECT_EQ(ReadWholeFile(unpacked / "hull_olive.tga"), c.left);
    }

    // Repacking onto the existing archive's path: the save dialog itself is expected to ask before
    // replacing, so no separate question is checked.
    dialogs_.answers = {manifest, archive};
    Command(QUELM_COMMAND_REPACK);
    EXPECT_EQ(dialogs_.asked.back().question, FileQuestion::Save);
    EXPECT_TRUE(dialogs_.asked.back().settings.confirmsReplacing) << "as OFN_OVERWRITEPROMPT asks";
}

TEST_F(WindowsWindow, AFailureShowsItsMessageWithItsCauseBehindIt) {
    const std::string missing = folder_ / "Missing.azp";
    // Missing.azp is never written, so opening it fails.
    Open(missing);
    ASSERT_EQ(dialogs_.boxes.size(), 1U);
    EXPECT_EQ(dialogs_.boxes[0].kind, BoxKind::Failure);
    EXPECT_EQ(dialogs_.boxes[0].text, "Error opening Azp file " + missing);
    EXPECT_NE(dialogs_.boxes[0].cause.find(missing), std::string::npos) << dialogs_.boxes[0].cause;
    // Only the open question was asked.
    EXPECT_EQ(dialogs_.asked.size(), 1U) << "an archive that cannot be listed is not offered for unpacking";
}

TEST_F(WindowsWindow, AFailureThatEscapesTheActionGoesToTheErrorReport) {
    MainWindow window(folder_.WithSeparator(),
                      {[](Workspace&, UserInterface&) -> actions::Outcome { throw std::runtime_error("Broken"); }, {}});
    SendMessageW(window.Handle(), WM_COMMAND, QUELM_COMMAND_OPEN, 0);
    ASSERT_EQ(dialogs_.boxes.size(), 1U);
    EXPECT_EQ(dialogs_.boxes[0].kind, BoxKind::Error);
    // The action's exception text, "Broken", is shown with a full stop added.
    EXPECT_EQ(dialogs_.boxes[0].text, "Broken.");
}

TEST_F(WindowsWindow, ThePictureWindowOfAHullShowsItsPictureAndFacts) {
    Open(WriteArchive(SmallArchive()));
    win32::PreviewWindowWin32* preview = PressEnterOn(0);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(win32::ToProgramText(win32::WindowText(preview->Handle())), "hull_olive");
    EXPECT_EQ(preview->SizesText(), win32::FromUtf8("Size: 612 bytes, picture 8 \u00D7 8 pixels"));
    EXPECT_EQ(preview->AnchorsText(), L"Anchors of slot 0: hull x 1, y 2, turret x 3, y 4");
    EXPECT_EQ(preview->MessageText(), L"");
    ASSERT_TRUE(preview->ShowsPicture());
    EXPECT_EQ(preview->ShownPixel(0, 0), 0xFF0000U);
    preview->ShowAttribute(true);
    // The pixel at (0, 0) lies in the top row, whose pixels lack bit 15; (0, 7) lies in a row that
    // has it and stays red.
    EXPECT_NE(preview->ShownPixel(0, 0), 0xFF0000U) << "the checkerboard where bit 15 is 0: the top row";
    EXPECT_EQ(preview->ShownPixel(0, 7), 0xFF0000U);

    // At 4x a picture larger than its view scrolls; fitted it never does.
    HWND picture = preview->Picture();
    // A 20 by 20 view, smaller than the picture at 4x.
    SetWindowPos(picture, nullptr, 0, 0, 20, 20, SWP_NOMOVE | SWP_NOZORDER);
    SCROLLINFO range{.cbSize = sizeof(SCROLLINFO), .fMask = SIF_RANGE};
    preview->ChooseZoom(4);
    GetScrollInfo(picture, SB_VERT, &range);
    // 8 pixels at 4x are 32 pixels tall, so the vertical range runs from 0 to 31.
    EXPECT_EQ(range.nMax, 31);
    preview->ChooseZoom(window_rules::kFit);
    GetScrollInfo(picture, SB_VERT, &range);
    // Fitted, the picture never exceeds the view, so the range ends at 0.
    EXPECT_EQ(range.nMax, 0);
}

TEST_F(WindowsWindow, ThePictureWindowOfASpriteSaysWhyItHasNoPicture) {
    Open(WriteArchive(SmallArchive()));
    // Row 2 is the sprite tank_spr, which has no picture block.
    win32::PreviewWindowWin32* preview = DoubleClickOn(2);
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->ShowsPicture());
    // The 6 bytes of "sprite".
    EXPECT_EQ(preview->SizesText(), L"Size: 6 bytes");
    EXPECT_EQ(preview->AnchorsText(), L"");
    EXPECT_NE(preview->MessageText(), L"");
    // A second picture window opens while the first is still open.
    EXPECT_NE(PressEnterOn(1), nullptr) << "several picture windows may be open";
    EXPECT_EQ(Window().OpenPreviews().size(), 2U);
}

TEST_F(WindowsWindow, ADroppedArchiveIsOpenedAsIfChosen) {
    const std::string archive = WriteArchive(SmallArchive());
    const std::wstring path = win32::FromProgramText(archive);
    // A DROPFILES header, then the wide path and two null characters: one ends the path and one
    // ends the list. GHND zeroes the memory, so only the path's characters need copying.
    const std::size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the offset from the start of the structure to the list of files.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), path.c_str(), path.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    dialogs_.answers = {std::nullopt};  // the unpack question
    // Any messages the drop posted are dispatched by RunPendingMessages before the checks.
    SendMessageW(Window().Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    RunPendingMessages();
    EXPECT_EQ(Window().State().directory.ArchivePath(), archive);
    EXPECT_EQ(ShownRows(List()), 3);
    ASSERT_EQ(dialogs_.asked.size(), 1U) << "the open question is answered by the drop";
    EXPECT_EQ(dialogs_.asked[0].question, FileQuestion::Save);
}

TEST_F(WindowsWindow, TheKeysRunTheToolbarsCommands) {
    // The accelerator table from this test program's own resources; GetModuleHandleW(nullptr) is
    // the executable's module.
    HACCEL table = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(QUELM_ACCELERATORS));
    ASSERT_NE(table, nullptr);
    ACCEL keys[16] = {};
    // Returns the number of keys copied; the list is compared in full and in order, so a key
    // added, removed or moved fails the test.
    const int count = CopyAcceleratorTableW(table, keys, 16);
    std::vector<std::tuple<int, int, bool>> found;
    // Only the Ctrl flag is compared; other flags are not.
    for (int at = 0; at < count; ++at) found.emplace_back(keys[at].key, keys[at].cmd, (keys[at].fVirt & FCONTROL) != 0);
    EXPECT_EQ(found, (std::vector<std::tuple<int, int, bool>>{{'O', QUELM_COMMAND_OPEN, true},
                                                              {'R', QUELM_COMMAND_REPACK, true},
                                                              {VK_F1, QUELM_COMMAND_ABOUT, false},
                                                              {'Q', QUELM_COMMAND_QUIT, true},
                                                              {'F', QUELM_COMMAND_FIND, true},
                                                              {'E', QUELM_COMMAND_REPLACE, true}}));
    DestroyAcceleratorTable(table);
}

TEST_F(WindowsWindow, TheFilterBoxAndHeaderClicksChooseAndOrderTheRows) {
    Open(WriteArchive(SmallArchive()));
    const auto clickHeader = [&](int column) {
        // iItem -1 and the column number describe a click on that column's header.
        NMLISTVIEW click{.hdr = {List(), 1, LVN_COLUMNCLICK}, .iItem = -1, .iSubItem = column};
        SendMessageW(Window().Handle(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&click));
    };
    const auto names = [&] {
        std::vector<std::string> shown;
        for (int row = 0; row < ShownRows(List()); ++row) shown.push_back(ShownCell(List(), row, 0));
        return shown;
    };
    Command(QUELM_COMMAND_FIND);
    EXPECT_EQ(GetFocus(), Window().FilterBox());
    // Setting the text notifies the window of the change; "OLIVE" in capitals matches the
    // lower-case names, so the filter ignores case.
    SetWindowTextW(Window().FilterBox(), L"OLIVE");
    EXPECT_EQ(names(), (std::vector<std::string>{"hull_olive", "turret_olive"}));
    clickHeader(0);
    // Clicks on Name go ascending, descending, then back to archive order: ascending leaves hull,
    // turret as they were, and the second click reverses them.
    clickHeader(0);
    EXPECT_EQ(names(), (std::vector<std::string>{"turret_olive", "hull_olive"}));
    // Clearing the filter keeps the descending order for all three rows.
    Command(IDCANCEL);  // Esc
    EXPECT_EQ(names(), (std::vector<std::string>{"turret_olive", "tank_spr", "hull_olive"}));
    // The third click returns to archive order, not to ascending, which would put tank_spr before
    // turret_olive.
    clickHeader(0);
    EXPECT_EQ(names(), (std::vector<std::string>{"hull_olive", "turret_olive", "tank_spr"}));
}

TEST_F(WindowsWindow, TheTableReplacesAnEntryAndExportsPictures) {
    const std::string archive = WriteArchive(SmallArchive());
    Open(archive);
    const std::string picture = folder_ / "red.tga";
    // A 1 by 1 picture whose one pixel is 0xFC00.
    WriteWholeFile(picture, TgaPicture(1, 1, Uint16Bytes(0xFC00)));
    // Row 1 is turret_olive, the entry replaced.
    ListView_SetItemState(List(), 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    dialogs_.answers = {picture};
    Command(QUELM_COMMAND_REPLACE);
    ASSERT_EQ(dialogs_.boxes.size(), 1U) << "the note of the picture's other size";
    EXPECT_NE(dialogs_.boxes[0].text.find("differ"), std::string::npos) << dialogs_.boxes[0].text;
    // The entry is replaced in place; PackedArchive recomputes the offsets of the entries after
    // it.
    EXPECT_EQ(ReadWholeFile(archive), PackedArchive({{"hull_olive", HullBlock()},
                                                     {"turret_olive", ImageBlock({1, 2, 3, 4}, 1, 1, Uint16Bytes(0xFC00))},
                                                     {"tank_spr", "sprite"}}));
    // 612 - 128 + 2 = 486: the 8 by 8 block less its 128 pixel bytes, plus one 2-byte pixel.
    EXPECT_EQ(ShownCell(List(), 1, 2), "486");

    // Index -1 selects every row.
    ListView_SetItemState(List(), -1, LVIS_SELECTED, LVIS_SELECTED);
    TempFolder previews;
    // The chosen name's folder receives one .png per picture entry, named after the entry; the
    // sprite gets none.
    dialogs_.answers = {previews / "any.png"};
    Command(QUELM_COMMAND_EXPORT_PICTURES);
    EXPECT_EQ(FilesIn(previews.Path()), (std::set<std::string>{"hull_olive.png", "turret_olive.png"}));

    win32::PreviewWindowWin32* preview = PressEnterOn(0);
    ASSERT_NE(preview, nullptr);
    dialogs_.answers = {previews / "hull.png"};
    // A button click notice, carrying the export button's handle, as the button sends it to its
    // window.
    SendMessageW(preview->Handle(), WM_COMMAND, MAKEWPARAM(4, BN_CLICKED),
                 reinterpret_cast<LPARAM>(preview->ExportButton()));
    // Every PNG file begins with the byte 0x89 and the letters PNG.
    EXPECT_TRUE(ReadWholeFile(previews / "hull.png").starts_with("\x89PNG"));
}

TEST_F(WindowsWindow, AMillionRowListingFillsTheListView) {
    constexpr int kEntries = 1'000'000;
    const std::string archive = folder_ / "Million.azp";
    {
        // The block closes the file before the window reads it.
        std::ofstream file(archive, std::ios::binary);
        file << Int32Bytes(kEntries);
        // Every entry points at the end of the directory with size 0: 4 + 264 * 1,000,000 =
        // 264,000,004, which fits in an int32.
        const std::int32_t data = 4 + 264 * kEntries;
        for (int entry = 0; entry < kEntries; ++entry)
            // Empty sprites: no image block to find fault with before the unpack question.
            file << NameField("e" + std::to_string(entry) + "spr") << Int32Bytes(data) << Int32Bytes(0);
    }
    Open(archive);
    EXPECT_TRUE(dialogs_.boxes.empty());
    ASSERT_EQ(ShownRows(List()), kEntries);
    EXPECT_EQ(ShownCell(List(), kEntries - 1, 0), "e999999spr");
    // The last entry's offset is the same data start as every other entry's.
    EXPECT_EQ(ShownCell(List(), kEntries - 1, 1), std::to_string(4 + 264 * kEntries));
}

}  // namespace
}  // namespace quelm::testing
