/*
 * Converts between what the dialogs' edits and lists show and the values that tasks and settings
 * store. This covers whole numbers with a fallback, kbps texts against bits per second, clamped
 * image quality, speed percentages and clamped durations. It also has helpers that fill and select
 * combo items without emitting signals.
 */
#include "dialogs/DialogText.h"

#include "shell/UIUtils.h"
#include "vidpak/VideoFormat.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace loopconv {

namespace {

const QString kKeepOriginal = QStringLiteral("Keep Original");
constexpr int kBitsPerKbit = 1000;
constexpr int kDurationFractionDigits = 3;
constexpr int64_t kMaxDurationHours = 24;
// More digits than a field of the edit holds, yet far from overflowing the sum.
constexpr int kMaxFieldDigits = 6;

// The digits of one field of the duration edit; blanks (spaces, the mask's fill) dropped.
QString FieldDigits(const QString& field) {
    QString digits;
    for (const QChar c : field)
        if (c.isDigit())
            digits += c;
    return digits.left(kMaxFieldDigits);
}

} // namespace

int StrToIntDef(const QString& text, int fallback) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

QString KbpsText(int bitsPerSecond) {
    // Integer division truncates: 128500 bits per second shows as "128".
    return QString::number(bitsPerSecond / kBitsPerKbit);
}

int BpsFromKbpsText(const QString& text) {
    return StrToIntDef(text, 0) * kBitsPerKbit;
}

uint8_t ImageQualityFromText(const QString& text) {
    // "0" gives 1, "250" gives 100, and text with no number gives 100.
    return static_cast<uint8_t>(std::clamp(StrToIntDef(text, 100), 1, 100));
}

double ParseSpeedText(const QString& text) {
    QString percent = text.trimmed();
    if (percent.isEmpty() || percent.compare(kKeepOriginal, Qt::CaseInsensitive) == 0)
        return 1.0;
    if (percent.endsWith(QLatin1Char('%')))
        percent.chop(1);
    bool ok = false;
    const double value = percent.trimmed().toDouble(&ok);
    // "75 %" loses its "%", trims to "75" and gives 0.75; "-20%" gives -0.2, which the next line
    // turns into 1.0.
    const double speed = (ok && std::isfinite(value) ? value : 100.0) / 100.0;
    return speed > 0 ? speed : 1.0;
}

QString SpeedText(double speed) {
    if (speed == 1.0 || speed == 0.0)
        return kKeepOriginal;
    // 0 also shows as "Keep Original" because ParseSpeedText reads that back as 1.0; 0.755 rounds
    // to "76%".
    return QString::number(std::llround(speed * 100)) + QLatin1Char('%');
}

int64_t MaxOutputDuration() {
    return kMaxDurationHours * 3600 * Unit_Nano;
}

int64_t ParseDurationText(const QString& text) {
    const QString clock = text.section(QLatin1Char('.'), 0, 0);
    QStringList fields = clock.split(QLatin1Char(':'));
    // Only the last three clock fields count: "1:02:03:04.5" becomes "02:03:04" with fraction "5";
    // blank fields become "0".
    while (fields.size() > 3)
        fields.removeFirst();
    QStringList normal;
    for (const QString& field : fields) {
        const QString digits = FieldDigits(field);
        normal << (digits.isEmpty() ? QStringLiteral("0") : digits);
    }
    // Only the text between the first and second dot is the fraction, and it is cut to three
    // digits.
    QString fraction = FieldDigits(text.section(QLatin1Char('.'), 1, 1));
    fraction = fraction.left(kDurationFractionDigits);
    const QString normalised =
        normal.join(QLatin1Char(':')) + (fraction.isEmpty() ? QString() : "." + fraction);
    const int64_t duration = StrToPTS(normalised.toStdString(), kDurationFractionDigits);
    // Whatever StrToPTS returns is clamped, so the result always lies in 0..MaxOutputDuration().
    return std::clamp<int64_t>(duration, 0, MaxOutputDuration());
}

QString DurationText(int64_t duration) {
    const int64_t bounded = std::clamp<int64_t>(duration, 0, MaxOutputDuration());
    return QString::fromStdString(FormatPTS(bounded, kDurationFractionDigits));
}

QStringList ItemsOfList(const std::string& list) {
    return QString::fromStdString(list).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

void SelectOrAddItem(QComboBox* combo, const QString& text) {
    if (combo->findText(text) < 0) {
        // Adding the first item to an empty combo changes its current index; the blocker keeps
        // that from emitting.
        const QSignalBlocker silence(combo);
        combo->addItem(text);
    }
    SetValueSilently(combo, combo->findText(text));
}

} // namespace loopconv
