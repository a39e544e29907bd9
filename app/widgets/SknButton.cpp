/*
 * A button painted from per-state pixmaps. CurrentState picks the state from the enabled, pressed,
 * checked and hover conditions. paintEvent draws that state's picture, or the normal one when the
 * state has none, and then the caption centred on top. Pictures are drawn at natural size or
 * stretched in three slices, so the rounded ends keep their shape. ButtonStateFromWord maps a
 * state name to the state whose index matches it.
 */
#include "widgets/SknButton.h"

#include <QEnterEvent>
#include <QPainter>

namespace loopconv {

namespace {

// Indexed by TButtonState's value, so the order here must match the enumerators.
constexpr std::array<const char*, kButtonStateCount> kStateWords{"normal", "hot", "down",
                                                                 "disabled", "staydown"};

int Index(TButtonState state) {
    return static_cast<int>(state);
}

} // namespace

bool ButtonStateFromWord(const QString& word, TButtonState& state) {
    for (int i = 0; i < kButtonStateCount; ++i)
        if (word.compare(QLatin1String(kStateWords[i]), Qt::CaseInsensitive) == 0) {
            state = static_cast<TButtonState>(i);
            return true;
        }
    return false;
}

TsknButton::TsknButton(QWidget* parent, const QString& name) : QAbstractButton(parent) {
    setObjectName(name);
    setCursor(Qt::ArrowCursor);
    // Reached by tab only, not by clicking.
    setFocusPolicy(Qt::TabFocus);
}

void TsknButton::SetStatePicture(TButtonState state, const QPixmap& picture) {
    FPictures[Index(state)] = picture;
    update();
}

const QPixmap& TsknButton::StatePicture(TButtonState state) const {
    return FPictures[Index(state)];
}

bool TsknButton::LoadStateFile(TButtonState state, const QString& fileName) {
    QPixmap picture;
    if (!picture.load(fileName))
        return false;
    SetStatePicture(state, picture);
    return true;
}

void TsknButton::SetStretched(bool on) {
    FStretched = on;
    update();
}

void TsknButton::SetCaptionColor(const QColor& color) {
    FCaptionColor = color;
    update();
}

TButtonState TsknButton::CurrentState() const {
    // The first match wins: a disabled button shows Disabled, a pressed one Down, then a checked
    // one StayDown even under the mouse, and only then Hot.
    if (!isEnabled())
        return TButtonState::Disabled;
    if (isDown())
        return TButtonState::Down;
    if (isCheckable() && isChecked())
        return TButtonState::StayDown;
    if (FHot)
        return TButtonState::Hot;
    return TButtonState::Normal;
}

QSize TsknButton::sizeHint() const {
    const QPixmap& normal = StatePicture(TButtonState::Normal);
    // Without a normal picture the button asks for 71x23.
    if (normal.isNull())
        return {71, 23};
    return normal.deviceIndependentSize().toSize();
}

void TsknButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap& state = StatePicture(CurrentState());
    // A state without its own picture falls back to the normal picture.
    DrawPicture(painter, state.isNull() ? StatePicture(TButtonState::Normal) : state);
    if (text().isEmpty())
        return;
    painter.setFont(font());
    painter.setPen(isEnabled() ? FCaptionColor : QColor(0x80, 0x80, 0x80));
    // The caption shifts one pixel down and right while pressed.
    const QRect textRect = rect().translated(isDown() ? QPoint(1, 1) : QPoint());
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());
}

void TsknButton::DrawPicture(QPainter& painter, const QPixmap& picture) const {
    if (picture.isNull())
        return;
    if (!FStretched) {
        painter.drawPixmap(QPointF(0, 0), picture);
        return;
    }
    // Three slices: the ends keep their rounding, the middle stretches.
    const QSizeF size = picture.deviceIndependentSize();
    const qreal ratio = picture.devicePixelRatio();
    // Each end cap is at most 8 units wide and at most a third of the picture's width.
    const qreal cap = std::min<qreal>(size.width() / 3, 8);
    const qreal w = width(), h = height();
    // Maps a device-independent x and width to the pixmap's own pixels over the full height.
    const auto source = [ratio, &size](qreal x, qreal width) {
        return QRectF(x * ratio, 0, width * ratio, size.height() * ratio);
    };
    // Example: a 60x23 picture at ratio 2 in a 120-wide button gives a cap of 8. The left end 0-8
    // comes from pixels 0-16, the middle 8-112 from pixels 16-104, and the right end 112-120 from
    // pixels 104-120.
    painter.drawPixmap(QRectF(0, 0, cap, h), picture, source(0, cap));
    painter.drawPixmap(QRectF(cap, 0, w - 2 * cap, h), picture,
                       source(cap, size.width() - 2 * cap));
    painter.drawPixmap(QRectF(w - cap, 0, cap, h), picture, source(size.width() - cap, cap));
}

void TsknButton::enterEvent(QEnterEvent* event) {
    // The hover flag feeds CurrentState, and each change repaints at once.
    FHot = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TsknButton::leaveEvent(QEvent* event) {
    FHot = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace loopconv
