#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

class QComboBox;

namespace loopconv {

// What the dialogs read from the texts a user types, and how they show values. Text that is
// no number gives the named default; no message is shown.

// A whole number, or fallback when the text (spaces trimmed) is none.
int StrToIntDef(const QString& text, int fallback);

// Bit rates are kept in bits per second and shown in kbps, in edits of up to kKbpsDigits
// digits (so that the stored value fits 32 bits).
inline constexpr int kKbpsDigits = 6;
QString KbpsText(int bitsPerSecond);
// Bits per second of the kbps typed; 0 when the text is no number.
int BpsFromKbpsText(const QString& text);

// JPEG quality of an image sequence: 100 when the text is no number; numbers beyond 1..100
// are brought into that range (the setting is one byte and the encoder knows no other).
uint8_t ImageQualityFromText(const QString& text);

// Speed factor: empty text or "Keep Original" is 1.0; otherwise one trailing "%" is dropped
// and the rest read as percent (100 when it is no number). A factor of 0 or less plays
// nothing sensible and is taken as 1.0.
double ParseSpeedText(const QString& text);
// "Keep Original" for 1 and 0, else the rounded percentage: 0.75 -> "75%".
QString SpeedText(double speed);

// The longest output duration a task may ask for, in Unit_Nano units.
int64_t MaxOutputDuration();
// "HH:MM:SS.mmm" as the duration edit holds it: fields the user left blank count as 0,
// minutes and seconds beyond 59 carry over, and the result lies in 0..MaxOutputDuration().
int64_t ParseDurationText(const QString& text);
// The edit's form of a duration ("00:01:30.500"), within the same bounds.
QString DurationText(int64_t duration);

// The items of one of the encoder library's ";"-separated lists.
QStringList ItemsOfList(const std::string& list);
// Selects the item with this text, silently; a value the list lacks is added first, so that
// storing keeps it.
void SelectOrAddItem(QComboBox* combo, const QString& text);

} // namespace loopconv
