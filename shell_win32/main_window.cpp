/*
 * The program's main window: menus, a toolbar, a filter box, a status line and the DirectoryList
 * table, with its placement, column widths and recent files kept between runs. Menu, key, toolbar
 * and table commands reach OnMessage, OnNotify and OnCommand; those that work on archives go
 * through RunOperation, which runs one action on workspace_ and ui_, then updates the recent
 * files, the table and the status line and shows failures and notes. While operationRunning_ is
 * set, the Open and Repack buttons are disabled, new operations and file openings are refused, and
 * a close waits until the operation ends. The constructor creates the list before RestoreSettings
 * and Layout, which both use it.
 */
#include "shell_win32/main_window.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <array>

#include "actions/export_pictures.h"
#include "actions/failures.h"
#include "actions/graphics_folder.h"
#include "actions/replace_entry.h"
#include "actions/window_rules.h"
#include "platform/paths.h"
#include "platform/windows_text.h"
#include "shell_win32/about_window.h"
#include "shell_win32/message_loop.h"
#include "shell_win32/progress_window.h"
#include "shell_win32/resource_ids.h"
#include "shell_win32/text.h"
#include "shell_win32/window_settings.h"

namespace quelm::win32 {
namespace {

constexpr int kListId = 1;
constexpr int kFilterId = 100;  // apart from IDOK and IDCANCEL, which the dialog manager sends
constexpr int kFilterHeight = 22;
// The toolbar pictures keep this size on every screen.
constexpr int kToolbarPictureSize = 16;
// Sizes of 96 dots per inch, scaled by Scaled where they are used.
constexpr SIZE kButtonSize{23, 22};
constexpr int kSeparatorWidth = 8;
// Opens a file dropped on the window once the drop is over, so that the
// program it came from need not wait for the questions that follow.
constexpr UINT kOpenDroppedFile = WM_APP + 1;
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

struct ToolbarCommand {
    int command;
    const window_rules::Command* button;  // none: a separator
};
// Toolbar order, left to right, with a separator between Repack and About.
constexpr std::array<ToolbarCommand, 4> kToolbar = {{{QUELM_COMMAND_OPEN, &window_rules::kOpenButton},
                                                     {QUELM_COMMAND_REPACK, &window_rules::kRepackButton},
                                                     {0, nullptr},
                                                     {QUELM_COMMAND_ABOUT, &window_rules::kAboutButton}}};

// A menu entry and its keys, as the menus show them: "&Open...<TAB>Ctrl+O".
void AppendCommand(HMENU menu, const window_rules::Command& command, int id, UINT state = MF_ENABLED) {
    std::wstring text = FromUtf8(command.menuText);
    // A command with no keys gets no tab.
    if (*command.keys != '\0') text += L"\t" + FromUtf8(command.keys);
    AppendMenuW(menu, MF_STRING | state, static_cast<UINT_PTR>(id), text.c_str());
}

window_rules::Rect ToRect(const RECT& rect) {
    // From edges to left, top, width and height: {10, 20, 110, 220} gives {10, 20, 100, 200}.
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

RECT WorkAreaOf(HWND window) {
    MONITORINFO screen{.cbSize = sizeof(MONITORINFO)};
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &screen);
    // The monitor nearest the window, without its taskbar.
    return screen.rcWork;
}

// Separators and unknown commands give nullptr, so they get no tip.
const window_rules::Command* ButtonOf(UINT_PTR command) {
    for (const ToolbarCommand& item : kToolbar)
        if (item.button != nullptr && static_cast<UINT_PTR>(item.command) == command) return item.button;
    return nullptr;
}

// At their own size on every screen: a stretched bitmap loses its alpha.
HIMAGELIST LoadToolbarPictures() {
    // 32-bit colour keeps the pictures' alpha; room for three to begin with.
    HIMAGELIST pictures = ImageList_Create(kToolbarPictureSize, kToolbarPictureSize, ILC_COLOR32, 3, 0);
    auto* strip = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(QUELM_TOOLBAR_PICTURES),
                                                  IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    // The strip is cut into 16-pixel-wide pictures; the list keeps its own copy, so the strip is
    // deleted at once.
    ImageList_Add(pictures, strip, nullptr);
    DeleteObject(strip);
    return pictures;
}

}  // namespace

MainWindow::MainWindow(const std::string& graphicsFolder, ToolbarActions actions)
    : actions_(std::move(actions)) {
    // Set before RestoreSettings hands the workspace to RestoreKeptFiles.
    workspace_.graphicsFolder = graphicsFolder;
    Create(L"QuelmMain", FromUtf8(window_rules::kMainTitle), kStyle, 0,
           {window_rules::kMainWidth, window_rules::kMainHeight}, nullptr);
    // Dialogs from ui_ are owned by this window.
    ui_.SetOwner(Handle());
    font_ = FormFont(8, DpiOf(Handle()));
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    CreateMenus();
    CreateToolBar();
    filterBox_ = AddControl(Handle(), WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, {}, kFilterId, WS_EX_CLIENTEDGE);
    SendMessageW(filterBox_, EM_SETCUEBANNER, TRUE,
                 reinterpret_cast<LPARAM>(FromUtf8(window_rules::kFilterPlaceholder).c_str()));
    statusLine_ = AddControl(Handle(), STATUSCLASSNAMEW, L"", CCS_BOTTOM | CCS_NORESIZE, {});
    // Made after the other controls; WM_SIZE and OnNotify check list_ for null, as messages can
    // come before this line.
    list_ = std::make_unique<DirectoryList>(Handle(), workspace_.directory, kListId);
    accelerators_ = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(QUELM_ACCELERATORS));
    SetAcceleratorTarget(Handle(), accelerators_);
    // Dropped files arrive as WM_DROPFILES.
    DragAcceptFiles(Handle(), TRUE);
    // RestoreSettings sets column widths on the list and may move the window, so Layout comes
    // last.
    RestoreSettings();
    Layout();
}

// The menus hold every command with its keys; the keys work in every window
// of the program (the message loops hand them to this window).
void MainWindow::CreateMenus() {
    HMENU bar = CreateMenu();
    fileMenu_ = CreatePopupMenu();
    AppendCommand(fileMenu_, window_rules::kOpenButton, QUELM_COMMAND_OPEN);
    AppendCommand(fileMenu_, window_rules::kRepackButton, QUELM_COMMAND_REPACK);
    AppendMenuW(fileMenu_, MF_SEPARATOR, 0, nullptr);
    // Two separators: ShowRecentFiles puts the recent files between them, from position 3.
    AppendMenuW(fileMenu_, MF_SEPARATOR, 0, nullptr);
    AppendCommand(fileMenu_, window_rules::kQuitCommand, QUELM_COMMAND_QUIT);
    HMENU entries = CreatePopupMenu();
    AppendCommand(entries, window_rules::kFilterCommand, QUELM_COMMAND_FIND);
    AppendCommand(entries, window_rules::kReplaceCommand, QUELM_COMMAND_REPLACE);
    AppendCommand(entries, window_rules::kExportPicturesCommand, QUELM_COMMAND_EXPORT_PICTURES);
    HMENU help = CreatePopupMenu();
    AppendCommand(help, window_rules::kKeysCommand, QUELM_COMMAND_KEYS);
    AppendCommand(help, window_rules::kAboutButton, QUELM_COMMAND_ABOUT);
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(fileMenu_), FromUtf8(window_rules::kFileMenu).c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(entries), FromUtf8(window_rules::kEntriesMenu).c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), FromUtf8(window_rules::kHelpMenu).c_str());
    SetMenu(Handle(), bar);  // destroyed with the window
    // The client area keeps its size at start below the menu bar.
    const int dpi = DpiOf(Handle());
    RECT frame{0, 0, Scaled(window_rules::kMainWidth, dpi), Scaled(window_rules::kMainHeight, dpi)};
    // TRUE counts the menu bar, so the frame holds a client area of kMainWidth by kMainHeight.
    AdjustWindowRectExForDpi(&frame, kStyle, TRUE, 0, static_cast<UINT>(dpi));
    // Also the least size WM_GETMINMAXINFO allows; it is zero only until here.
    frameAtStart_ = {frame.right - frame.left, frame.bottom - frame.top};
    SetWindowPos(Handle(), nullptr, 0, 0, frameAtStart_.cx, frameAtStart_.cy, SWP_NOMOVE | SWP_NOZORDER);
}

void MainWindow::ShowRecentFiles() {
    // Every id from the placeholder's to the last recent one is removed by command, whichever are
    // in the menu.
    for (int id = QUELM_COMMAND_NO_RECENT; id < QUELM_COMMAND_RECENT + static_cast<int>(window_rules::RecentFiles::kKept);
         ++id)
        DeleteMenu(fileMenu_, static_cast<UINT>(id), MF_BYCOMMAND);
    constexpr UINT kFirstPlace = 3;  // below Open, Convert and a separator
    const std::vector<std::string>& paths = recentFiles_.Paths();
    // Each path's id is QUELM_COMMAND_RECENT plus its place, which OnCommand maps back to the
    // path.
    for (std::size_t at = 0; at < paths.size(); ++at)
        InsertMenuW(fileMenu_, kFirstPlace + static_cast<UINT>(at), MF_BYPOSITION | MF_STRING,
                    QUELM_COMMAND_RECENT + at,
                    FromProgramText(window_rules::RecentFiles::MenuText(at, paths[at])).c_str());
    // With no recent files a greyed placeholder takes their place.
    if (paths.empty())
        InsertMenuW(fileMenu_, kFirstPlace, MF_BYPOSITION | MF_STRING | MF_GRAYED, QUELM_COMMAND_NO_RECENT,
                    FromUtf8(window_rules::kNoRecentFiles).c_str());
}

void MainWindow::RestoreSettings() {
    const KeptWindow kept = ReadKeptWindow();
    recentFiles_ = window_rules::RestoreKeptFiles(kept.files, workspace_);
    ShowRecentFiles();
    // Column 0, Name, is skipped, as FitNameColumn sizes it; widths of zero or less leave the
    // width as made.
    for (std::size_t column = 1; column < kept.columnWidths.size() && column < window_rules::kColumnCount; ++column)
        if (kept.columnWidths[column] > 0)
            ListView_SetColumnWidth(list_->Handle(), static_cast<int>(column), kept.columnWidths[column]);
    maximiseOnShow_ = kept.maximised;
    if (kept.normal) {
        // SW_HIDE: the placement moves the window without showing it; Show does that.
        WINDOWPLACEMENT place{.length = sizeof(WINDOWPLACEMENT), .showCmd = SW_HIDE, .rcNormalPosition = *kept.normal};
        SetWindowPlacement(Handle(), &place);
    } else {
        CentreOnScreen(Handle());
    }
    // Run in either case, so that a position from another screen setup is brought back onto this
    // one.
    FitOnScreen(WorkAreaOf(Handle()));
}

void MainWindow::FitOnScreen(RECT workArea) {
    // Combined with the work area's size through MinimumSize, and read again by WM_GETMINMAXINFO.
    fittedArea_ = window_rules::MinimumSize(fittedArea_, {workArea.right - workArea.left, workArea.bottom - workArea.top});
    RECT frame{};
    GetWindowRect(Handle(), &frame);
    const window_rules::Rect was = ToRect(frame);
    const window_rules::Rect kept = window_rules::KeepOnScreen(was, ToRect(workArea));
    // A window already on screen is not moved.
    if (kept == was) return;
    SetWindowPos(Handle(), nullptr, kept.left, kept.top, kept.width, kept.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::KeepSettings() {
    KeptWindow kept;
    WINDOWPLACEMENT place{.length = sizeof(WINDOWPLACEMENT)};
    // rcNormalPosition is the restored place even for a maximised window.
    if (GetWindowPlacement(Handle(), &place) != FALSE) kept.normal = place.rcNormalPosition;
    kept.maximised = IsZoomed(Handle()) != FALSE;
    // Every column is written, Name too; RestoreSettings ignores column 0.
    for (int column = 0; column < window_rules::kColumnCount; ++column)
        kept.columnWidths.push_back(ListView_GetColumnWidth(list_->Handle(), column));
    kept.files = window_rules::TakeKeptFiles(workspace_, recentFiles_);
    WriteKeptWindow(kept);
}

MainWindow::~MainWindow() {
    // First, so the message loops no longer hand keys to this window.
    SetAcceleratorTarget(nullptr, nullptr);
    previews_.clear();
    // Reset here, so the list clears its listener while workspace_'s directory still exists.
    list_.reset();
    if (accelerators_ != nullptr) DestroyAcceleratorTable(accelerators_);
    if (toolbarPictures_ != nullptr) ImageList_Destroy(toolbarPictures_);
}

void MainWindow::CreateToolBar() {
    toolBar_ = AddControl(Handle(), TOOLBARCLASSNAMEW, L"",
                          TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP | CCS_NODIVIDER | CCS_NORESIZE, {});
    // The toolbar must know the button structure's size before buttons are added.
    SendMessageW(toolBar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    const int dpi = DpiOf(Handle());
    toolbarPictures_ = LoadToolbarPictures();
    SendMessageW(toolBar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(toolbarPictures_));
    std::array<TBBUTTON, kToolbar.size()> buttons{};
    for (std::size_t at = 0; at < kToolbar.size(); ++at) {
        const ToolbarCommand& item = kToolbar[at];
        // A separator's iBitmap is its width.
        buttons[at] = item.button == nullptr
                          ? TBBUTTON{.iBitmap = Scaled(kSeparatorWidth, dpi), .fsStyle = BTNS_SEP}
                          : TBBUTTON{.iBitmap = item.button->picture, .idCommand = item.command,
                                     .fsState = TBSTATE_ENABLED, .fsStyle = BTNS_BUTTON};
    }
    SendMessageW(toolBar_, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessageW(toolBar_, TB_SETBUTTONSIZE, 0, MAKELPARAM(Scaled(kButtonSize.cx, dpi), Scaled(kButtonSize.cy, dpi)));
}

// The toolbar across the top, sized to its buttons, the filter box under it;
// the status line along the bottom, a row high; the table in the rest.
void MainWindow::Layout() {
    RECT client{};
    GetClientRect(Handle(), &client);
    const int dpi = DpiOf(Handle());
    // At 144 dots per inch a 22-pixel button and 6 pixels of room make 33 plus 9, 42 pixels.
    const int toolbarHeight = Scaled(kButtonSize.cy, dpi) + Scaled(6, dpi);
    // The status line is one row high at the bottom.
    const int statusTop = client.bottom - Scaled(window_rules::kRowHeight, dpi);
    SetWindowPos(toolBar_, nullptr, 0, 0, client.right, toolbarHeight, SWP_NOZORDER);
    const int filterHeight = Scaled(kFilterHeight, dpi);
    SetWindowPos(filterBox_, nullptr, 0, toolbarHeight, client.right, filterHeight, SWP_NOZORDER);
    SetWindowPos(statusLine_, nullptr, 0, statusTop, client.right, client.bottom - statusTop, SWP_NOZORDER);
    list_->Place({0, toolbarHeight + filterHeight, client.right, statusTop});
}

void MainWindow::Show() {
    ShowWindow(Handle(), maximiseOnShow_ ? SW_SHOWMAXIMIZED : SW_SHOW);
    SetFocus(list_->Handle());
}

bool MainWindow::CheckGraphicsFolder() {
    // A failure of the check itself is reported and the program goes on.
    bool found = true;
    // If the check throws, found stays true and the program goes on.
    RunHandler(ui_, [&] {
        found = quelm::CheckGraphicsFolder(ui_, workspace_.graphicsFolder, [this](const std::string& question) {
            // The question's answer chooses between creating the folder and quitting.
            return ui_.Confirm(question, window_rules::kCreateFolder, window_rules::kQuit);
        });
    });
    return found;
}

void MainWindow::OnOpen() {
    RunOperation(actions_.open);
}

void MainWindow::OnRepack() {
    RunOperation(actions_.repack);
}

void MainWindow::OnAbout() {
    // A fresh window for each opening, destroyed when its modal loop returns.
    RunHandler(ui_, [this] { AboutWindow(Handle()).RunModal(); });
}

void MainWindow::OnKeys() {
    RunHandler(ui_, [this] { ui_.ShowMessage(window_rules::kKeysText); });
}

void MainWindow::OpenFile(const std::string& path) {
    // A drop or recent file chosen during an operation is ignored.
    if (operationRunning_) return;
    // Whole, as the dialog answers: the messages name files by these paths.
    std::string whole;
    RunHandler(ui_, [&] { whole = platform::AbsolutePath(path); });
    // Empty when AbsolutePath threw, RunHandler having reported it.
    if (whole.empty()) return;
    // The open question of this one operation is answered with the file, then the answer is
    // cleared; a manifest is repacked, any other file opened.
    ui_.AnswerNextOpenQuestion(whole);
    RunOperation(window_rules::IsManifestPath(whole) ? actions_.repack : actions_.open);
    ui_.AnswerNextOpenQuestion(std::nullopt);
}

void MainWindow::ShowEntry(int row) {
    const std::string& archivePath = workspace_.directory.ArchivePath();
    const DirectoryEntry* entry = list_->EntryAt(row);
    if (entry == nullptr || archivePath.empty()) return;
    RunHandler(ui_, [&] {
        // Counts the previews still open, the closed ones being dropped first.
        const int others = static_cast<int>(OpenPreviews().size());
        // The archive path and entry are copied, so the preview's export works on what it shows
        // even after the directory changes.
        const auto exportPicture = [this, archivePath, shown = *entry] {
            RunOperation([&](Workspace& workspace, UserInterface& ui) {
                return actions::ExportChosenPicture(workspace, ui, archivePath, shown);
            });
        };
        previews_.push_back(
            std::make_unique<PreviewWindowWin32>(archivePath, *entry, Handle(), others, exportPicture));
    });
}

void MainWindow::ReplaceCurrentEntry() {
    const DirectoryEntry* entry = list_->EntryAt(list_->CurrentRow());
    if (entry == nullptr || workspace_.directory.ArchivePath().empty()) return;
    // A copy: the replacement gives the directory new entries.
    const DirectoryEntry replaced = *entry;
    RunOperation([&](Workspace& workspace, UserInterface& ui) {
        return actions::ReplaceFromChosenPicture(workspace, ui, replaced);
    });
}

void MainWindow::ExportSelectedPictures() {
    const std::vector<DirectoryEntry> chosen = list_->SelectedEntries();
    // Nothing to do with no selection or no archive open.
    if (chosen.empty() || workspace_.directory.ArchivePath().empty()) return;
    RunOperation([&](Workspace& workspace, UserInterface& ui) {
        return actions::ExportChosenPictures(workspace, ui, chosen);
    });
}

void MainWindow::ShowTableMenu(POINT at) {
    HMENU menu = CreatePopupMenu();
    // Both commands are greyed while no archive is open.
    const UINT listed = workspace_.directory.ArchivePath().empty() ? MF_GRAYED : MF_ENABLED;
    AppendCommand(menu, window_rules::kReplaceCommand, QUELM_COMMAND_REPLACE, listed);
    AppendCommand(menu, window_rules::kExportPicturesCommand, QUELM_COMMAND_EXPORT_PICTURES, listed);
    if (at.x == -1 && at.y == -1) {  // from the keyboard: at the focused row
        RECT row{};
        // With no focused row, the menu goes under row 0.
        ListView_GetItemRect(list_->Handle(), std::max(0, list_->CurrentRow()), &row, LVIR_LABEL);
        at = {row.left, row.bottom};
        ClientToScreen(list_->Handle(), &at);
    }
    // The chosen command comes back as WM_COMMAND to this window and so to OnCommand.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, Handle(), nullptr);
    DestroyMenu(menu);
}

std::vector<PreviewWindowWin32*> MainWindow::OpenPreviews() {
    // A preview whose Handle() is null is dropped from previews_.
    std::erase_if(previews_, [](const auto& preview) { return preview->Handle() == nullptr; });
    std::vector<PreviewWindowWin32*> open;
    for (const auto& preview : previews_) open.push_back(preview.get());
    return open;
}

void MainWindow::RunOperation(const ToolbarActions::Action& action) {
    // An operation lets window messages run: a click must not nest a second one.
    if (operationRunning_ || !action) return;
    SetOperationRunning(true);
    // RunAction turns what the action throws into the outcome shown below.
    const actions::Outcome outcome = RunAction(ui_, [&] { return action(workspace_, ui_); });
    SetOperationRunning(false);
    // The file that the open question was answered with, if it was.
    if (!workspace_.openDialog.fileName.empty()) {
        recentFiles_.Add(workspace_.openDialog.fileName);
        ShowRecentFiles();
    }
    list_->Refresh();
    SetWindowTextW(statusLine_, FromProgramText(window_rules::StatusText(outcome, workspace_.directory)).c_str());
    window_rules::ShowFailureSummary(ui_, outcome);
    window_rules::ShowNotes(ui_, outcome.notes);
    // A close asked for during the operation is done now.
    if (closeRequested_) DestroyWindow(Handle());
}

void MainWindow::SetOperationRunning(bool running) {
    operationRunning_ = running;
    // Open and Repack are disabled while an operation runs.
    for (const int command : {QUELM_COMMAND_OPEN, QUELM_COMMAND_REPACK})
        SendMessageW(toolBar_, TB_ENABLEBUTTON, static_cast<WPARAM>(command), MAKELPARAM(running ? FALSE : TRUE, 0));
}

void MainWindow::OnCommand(int command) {
    switch (command) {
        case QUELM_COMMAND_OPEN: OnOpen(); break;
        case QUELM_COMMAND_REPACK: OnRepack(); break;
        case QUELM_COMMAND_ABOUT: OnAbout(); break;
        case QUELM_COMMAND_KEYS: OnKeys(); break;
        case QUELM_COMMAND_QUIT: PostMessageW(Handle(), WM_CLOSE, 0, 0); break;
        case QUELM_COMMAND_REPLACE: ReplaceCurrentEntry(); break;
        case QUELM_COMMAND_EXPORT_PICTURES: ExportSelectedPictures(); break;
        case QUELM_COMMAND_FIND:
            SetFocus(filterBox_);
            SendMessageW(filterBox_, EM_SETSEL, 0, -1);
            break;
        case IDOK:  // Enter in the table
            if (GetFocus() == list_->Handle()) ShowEntry(list_->CurrentRow());
            break;
        case IDCANCEL:  // Esc: stops a running operation, else empties the filter box
            if (ProgressWindowWin32* progress = ProgressWindowWin32::Shown())
                SendMessageW(progress->Handle(), WM_COMMAND, IDCANCEL, 0);
            else
                SetWindowTextW(filterBox_, L"");
            break;
        default:
            // The unsigned index is checked against the paths only once the command is known to be
            // at or above QUELM_COMMAND_RECENT.
            if (const auto recent = static_cast<std::size_t>(command - QUELM_COMMAND_RECENT);
                command >= QUELM_COMMAND_RECENT && recent < recentFiles_.Paths().size())
                OpenFile(std::string(recentFiles_.Paths()[recent]));
            break;
    }
}

LRESULT MainWindow::OnNotify(NMHDR& notice) {
    if (list_ != nullptr && notice.hwndFrom == list_->Handle()) {
        // The table's notifications: cell texts, activation, header clicks and tips.
        if (notice.code == LVN_GETDISPINFOW) list_->AnswerTextRequest(reinterpret_cast<NMLVDISPINFOW&>(notice));
        if (notice.code == LVN_ITEMACTIVATE) ShowEntry(reinterpret_cast<NMITEMACTIVATE&>(notice).iItem);
        if (notice.code == LVN_COLUMNCLICK) list_->SortByColumn(reinterpret_cast<NMLISTVIEW&>(notice).iSubItem);
        if (notice.code == LVN_GETINFOTIPW) list_->AnswerTipRequest(reinterpret_cast<NMLVGETINFOTIPW&>(notice));
        return 0;
    }
    // A widened Offset or Size column narrows the Name column.
    if (list_ != nullptr && notice.hwndFrom == ListView_GetHeader(list_->Handle()) &&
        (notice.code == HDN_ITEMCHANGEDW || notice.code == HDN_ITEMCHANGEDA || notice.code == HDN_ENDTRACKW)) {
        list_->FitNameColumn();
        return 0;
    }
    if (notice.code == TBN_GETINFOTIPW) {
        auto& tip = reinterpret_cast<NMTBGETINFOTIPW&>(notice);
        // Only buttons get a tip; the separator matches no command.
        if (const window_rules::Command* button = ButtonOf(static_cast<UINT_PTR>(tip.iItem)))
            lstrcpynW(tip.pszText, FromUtf8(window_rules::HintWithKeys(*button)).c_str(), tip.cchTextMax);
    }
    return 0;
}

void MainWindow::OnDroppedFiles(HDROP drop) {
    // The first call gives the length without the terminator, hence the 1 more; the second copies
    // and gives the real length. Only the first dropped file is used.
    std::wstring path(static_cast<std::size_t>(DragQueryFileW(drop, 0, nullptr, 0)) + 1, L'\0');
    path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
    DragFinish(drop);
    // The path in the system's code page, as the file layer takes it; a path with no such form is
    // dropped.
    const std::optional<std::string> programPath = platform::internal::AnsiPath(path);
    if (path.empty() || !programPath) return;
    droppedFile_ = *programPath;
    // Posted, so that the drop returns before the open begins.
    PostMessageW(Handle(), kOpenDroppedFile, 0, 0);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == kFilterId) {
                // The table is filtered again on every change to the box.
                if (HIWORD(wParam) == EN_CHANGE) list_->Filter(ToProgramText(WindowText(filterBox_)));
            } else {
                OnCommand(LOWORD(wParam));
            }
            return 0;
        case WM_CONTEXTMENU:
            // Only the table has a context menu.
            if (reinterpret_cast<HWND>(wParam) == list_->Handle())
                ShowTableMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_NOTIFY: return OnNotify(*reinterpret_cast<NMHDR*>(lParam));
        case WM_DROPFILES: OnDroppedFiles(reinterpret_cast<HDROP>(wParam)); return 0;
        // droppedFile_ is emptied as it is handed on.
        case kOpenDroppedFile: OpenFile(std::exchange(droppedFile_, {})); return 0;
        case WM_SIZE:
            // WM_SIZE also comes during creation, before the list exists.
            if (list_ != nullptr) Layout();
            return 0;
        case WM_GETMINMAXINFO: {
            if (frameAtStart_.cx == 0) return Window::OnMessage(message, wParam, lParam);  // still being created
            const RECT area = WorkAreaOf(Handle());
            const window_rules::Size least = window_rules::MinimumSize(
                window_rules::MinimumSize({frameAtStart_.cx, frameAtStart_.cy}, fittedArea_),
                {area.right - area.left, area.bottom - area.top});
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {least.width, least.height};
            return 0;
        }
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            // The system's suggested place for the new dots per inch.
            SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_CLOSE:
            // Settings are kept even when the close has to wait.
            KeepSettings();
            if (operationRunning_) {
                // The window goes once the operation has run to its end.
                closeRequested_ = true;
                ui_.CloseRequested();
                // Hidden until RunOperation ends and destroys the window.
                ShowWindow(Handle(), SW_HIDE);
                return 0;
            }
            DestroyWindow(Handle());
            return 0;
        case WM_SETFOCUS:
            // Back from a dialog or another program: the table takes the keys.
            if (list_ != nullptr) SetFocus(list_->Handle());
            return 0;
        // Ends the program's message loop.
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return Window::OnMessage(message, wParam, lParam);
    }
}

}  // namespace quelm::win32
