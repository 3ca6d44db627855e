/*
 * Reads and writes the main window's kept settings as REG_BINARY values under a key in
 * HKEY_CURRENT_USER whose path SetSettingsKey can replace. RegistryKey opens the key for reading,
 * or creates it for writing, and closes it when it goes out of scope. Numbers are stored as the
 * raw bytes of ints in the machine's order. Reading leaves the default for any missing or
 * malformed value. Writing rewrites every value and deletes recent-file slots beyond the list.
 */
#include "shell_win32/window_settings.h"

#include <cstring>
#include <utility>

namespace quelm::win32 {
namespace {

std::wstring& SettingsKey() {
    // A function-local static, so SetSettingsKey changes the path used by every RegistryKey opened
    // after it.
    static std::wstring key = L"Software\\Quelm";
    return key;
}

// An open registry key, closed with its owner; none when it cannot be opened.
class RegistryKey {
public:
    explicit RegistryKey(bool writing) {
        const LSTATUS status =
            writing ? RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                      &key_, nullptr)
                    : RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKey().c_str(), 0, KEY_READ, &key_);
        // On failure key_ is left null; operator bool reports that, and the callers check it
        // before reading or writing.
        if (status != ERROR_SUCCESS) key_ = nullptr;
    }
    ~RegistryKey() {
        if (key_ != nullptr) RegCloseKey(key_);
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    explicit operator bool() const { return key_ != nullptr; }

    // The value's bytes; none when it is missing.
    std::optional<std::string> Read(const std::wstring& name) const {
        DWORD size = 0;
        // The first call passes no buffer and only measures the value.
        if (RegQueryValueExW(key_, name.c_str(), nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return {};
        std::string bytes(size, '\0');
        if (RegQueryValueExW(key_, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(bytes.data()), &size) !=
            ERROR_SUCCESS)
            return {};
        // The second call may copy fewer bytes than it measured, so the string is cut to what was
        // written.
        bytes.resize(size);
        return bytes;
    }
    void Write(const std::wstring& name, const std::string& bytes) const {
        RegSetValueExW(key_, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()),
                       static_cast<DWORD>(bytes.size()));
    }
    void Delete(const std::wstring& name) const { RegDeleteValueW(key_, name.c_str()); }

private:
    HKEY key_ = nullptr;
};

// Whole numbers as the bytes of ints, in their order.
std::string NumbersBytes(const std::vector<int>& numbers) {
    return {reinterpret_cast<const char*>(numbers.data()), numbers.size() * sizeof(int)};
}

std::vector<int> BytesNumbers(const std::string& bytes) {
    // Trailing bytes that do not fill a whole int are dropped: 10 bytes give 2 ints.
    std::vector<int> numbers(bytes.size() / sizeof(int));
    if (!numbers.empty()) std::memcpy(numbers.data(), bytes.data(), numbers.size() * sizeof(int));
    return numbers;
}

std::wstring RecentName(std::size_t index) {
    // Slot names start at Recent1.
    return L"Recent" + std::to_wstring(index + 1);
}

constexpr std::size_t kRecentValues = 5;

}  // namespace

KeptWindow ReadKeptWindow() {
    KeptWindow kept;
    const RegistryKey key(false);
    if (!key) return kept;
    const std::vector<int> place = BytesNumbers(key.Read(L"Normal").value_or(""));
    // Exactly five numbers are expected: left, top, right, bottom and the maximised flag. Any
    // other count leaves normal unset and maximised false.
    if (place.size() == 5) {
        kept.normal = RECT{place[0], place[1], place[2], place[3]};
        kept.maximised = place[4] != 0;
    }
    kept.columnWidths = BytesNumbers(key.Read(L"ColumnWidths").value_or(""));
    kept.files.lastArchiveFolder = key.Read(L"ArchivesFolder").value_or("");
    kept.files.lastManifestFolder = key.Read(L"ManifestsFolder").value_or("");
    for (std::size_t at = 0; at < kRecentValues; ++at)
        if (std::optional<std::string> path = key.Read(RecentName(at)); path && !path->empty())
            kept.files.recentFiles.push_back(*path);
    return kept;
}

void WriteKeptWindow(const KeptWindow& kept) {
    const RegistryKey key(true);
    if (!key) return;
    // With no normal frame, the stored Normal value is left as it was.
    if (kept.normal) {
        const RECT& normal = *kept.normal;
        key.Write(L"Normal", NumbersBytes({static_cast<int>(normal.left), static_cast<int>(normal.top),
                                          static_cast<int>(normal.right), static_cast<int>(normal.bottom),
                                          kept.maximised ? 1 : 0}));
    }
    key.Write(L"ColumnWidths", NumbersBytes(kept.columnWidths));
    key.Write(L"ArchivesFolder", kept.files.lastArchiveFolder);
    key.Write(L"ManifestsFolder", kept.files.lastManifestFolder);
    // Slots past the list are deleted so that a shorter list leaves no old paths behind. A list
    // longer than five keeps only its first five.
    for (std::size_t at = 0; at < kRecentValues; ++at) {
        if (at < kept.files.recentFiles.size())
            key.Write(RecentName(at), kept.files.recentFiles[at]);
        else
            key.Delete(RecentName(at));
    }
}

std::wstring SetSettingsKey(std::wstring key) {
    // The key replaced is answered so that a caller can restore it.
    return std::exchange(SettingsKey(), std::move(key));
}

}  // namespace quelm::win32
