#pragma once

#include <QAbstractButton>
#include <QPixmap>

#include <array>

namespace loopconv {

// The states a skinned button has a picture for; the words are those of skin file names.
enum class TButtonState { Normal, Hot, Down, Disabled, StayDown };
inline constexpr int kButtonStateCount = 5;

// A button drawn from one picture per state, with an optional caption on top. A state with
// no picture falls back to the normal one. StayDown is the checked state of a checkable
// button. A stretched button spreads its picture over its width, keeping the rounded ends.
class TsknButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TsknButton(QWidget* parent = nullptr, const QString& name = {});

    void SetStatePicture(TButtonState state, const QPixmap& picture);
    const QPixmap& StatePicture(TButtonState state) const;
    // False (and nothing changed) when the file is not a picture.
    bool LoadStateFile(TButtonState state, const QString& fileName);

    void SetStretched(bool on);
    bool Stretched() const { return FStretched; }
    void SetCaptionColor(const QColor& color);
    // The state the button is drawn in now.
    TButtonState CurrentState() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void DrawPicture(QPainter& painter, const QPixmap& picture) const;

    std::array<QPixmap, kButtonStateCount> FPictures;
    bool FStretched = false;
    bool FHot = false;
    QColor FCaptionColor{0x1e, 0x2a, 0x3c};
};

// "normal", "hot", "down", "disabled", "staydown" in any letter case; false for other words.
bool ButtonStateFromWord(const QString& word, TButtonState& state);

} // namespace loopconv
