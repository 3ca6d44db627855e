/*
 * Reads and writes KeptWindow through QSettings in the native format, per user, under fixed
 * organisation and application names. The window keys sit under mainWindow/, the folders under
 * folders/, and the recent files under recentFiles. Paths are stored as byte arrays so their bytes
 * come back unchanged. Writing does nothing when the settings cannot be written.
 */
#include "shell/window_settings.h"

#include <QSettings>
#include <QVariant>

namespace quelm::shell {
namespace {

// Paths are the program's own bytes, kept as they are whatever their encoding.
std::string ReadPath(const QSettings& settings, const char* key) {
    // A missing key gives an empty path.
    return settings.value(QLatin1String(key)).toByteArray().toStdString();
}

// Lists of numbers are stored as lists of variants.
QList<QVariant> AsVariants(const QList<int>& numbers) {
    QList<QVariant> variants;
    for (const int number : numbers) variants.append(number);
    return variants;
}

constexpr QSettings::Format kFormat = QSettings::NativeFormat;

}  // namespace

KeptWindow ReadKeptWindow() {
    const QSettings settings(kFormat, QSettings::UserScope, QStringLiteral("Quelm"), QStringLiteral("Quelm"));
    KeptWindow kept;
    const QVariant normal = settings.value(QStringLiteral("mainWindow/normal"));
    // Only a valid rectangle is kept; a missing or unreadable value leaves normal empty.
    if (normal.canConvert<QRect>() && normal.toRect().isValid()) kept.normal = normal.toRect();
    // A missing value reads as not maximised.
    kept.maximised = settings.value(QStringLiteral("mainWindow/maximised"), false).toBool();
    // A missing key gives an empty list, so no column widths are kept.
    for (const QVariant& width : settings.value(QStringLiteral("mainWindow/columnWidths")).toList())
        kept.columnWidths.append(width.toInt());
    kept.files.lastArchiveFolder = ReadPath(settings, "folders/archives");
    kept.files.lastManifestFolder = ReadPath(settings, "folders/manifests");
    for (const QVariant& path : settings.value(QStringLiteral("recentFiles")).toList())
        kept.files.recentFiles.push_back(path.toByteArray().toStdString());
    return kept;
}

void WriteKeptWindow(const KeptWindow& kept) {
    QSettings settings(kFormat, QSettings::UserScope, QStringLiteral("Quelm"), QStringLiteral("Quelm"));
    // Unwritable settings are left untouched.
    if (!settings.isWritable()) return;
    // With no normal frame the key is not written, so any value already stored stays.
    if (kept.normal) settings.setValue(QStringLiteral("mainWindow/normal"), *kept.normal);
    settings.setValue(QStringLiteral("mainWindow/maximised"), kept.maximised);
    settings.setValue(QStringLiteral("mainWindow/columnWidths"), AsVariants(kept.columnWidths));
    settings.setValue(QStringLiteral("folders/archives"), QByteArray::fromStdString(kept.files.lastArchiveFolder));
    settings.setValue(QStringLiteral("folders/manifests"), QByteArray::fromStdString(kept.files.lastManifestFolder));
    QList<QVariant> recent;
    for (const std::string& path : kept.files.recentFiles) recent.append(QByteArray::fromStdString(path));
    settings.setValue(QStringLiteral("recentFiles"), recent);
}

}  // namespace quelm::shell
