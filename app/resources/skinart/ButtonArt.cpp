/*
 * Paints every button picture in each of the five states from kStates and saves it as the button's
 * name plus a state suffix. SaveStates turns one state-aware painter into five Save calls, passing
 * the state on each call. Each button family builds its glyph paths once in its Write function and
 * copies them into the painter lambda. PaintWindowButton and PaintToolButton paint a fixed
 * picture; the others share it through their own painters. WriteButtonArt is the only entry
 * outside the anonymous namespace and writes the families in a fixed order.
 */
#include "Glyphs.h"
#include "SkinArt.h"

#include <array>

namespace {

// Every painter below tests Down and StayDown only through Pressed, so the "-down" and "-staydown"
// pictures of a button come out identical.
enum TState { Normal, Hot, Down, Disabled, StayDown };
// The order of this table is the order in which the pictures are saved; "winbtn-min", for example,
// yields "winbtn-min-normal" first and "winbtn-min-staydown" last.
constexpr std::array<std::pair<TState, const char*>, 5> kStates{{{Normal, "-normal"},
                                                                 {Hot, "-hot"},
                                                                 {Down, "-down"},
                                                                 {Disabled, "-disabled"},
                                                                 {StayDown, "-staydown"}}};

using TButtonPaint = std::function<void(QPainter&, const QSizeF&, TState)>;

// The structured binding is copied into `state` in the capture list because a C++17 lambda cannot
// capture a structured binding directly; `paint` is captured by reference.
void SaveStates(TArtWriter& art, const QString& name, QSize size, const TButtonPaint& paint) {
    for (const auto& [state, suffix] : kStates)
        art.Save(name + suffix, size,
                 [&paint, state = state](QPainter& p, const QSizeF& s) { paint(p, s, state); });
}

// Down and StayDown share one look in every painter.
bool Pressed(TState state) {
    return state == Down || state == StayDown;
}

// The 17 x 17 caption buttons: a small blue tile with a white symbol; close turns red.
void PaintWindowButton(QPainter& p, const QSizeF& s, TState state, const QPainterPath& glyph,
                       bool danger) {
    // Insetting by half a pixel puts the 1-pixel border on pixel centres, so a 17-wide picture
    // gets a tile from 0.5 to 16.5 with a crisp edge.
    const QRectF tile(0.5, 0.5, s.width() - 1, s.height() - 1);
    QColor top = Rgb(0x3b6fc2), bottom = Rgb(0x1d4586), border = Rgb(0x0e2a5a);
    // Hot and pressed both light the tile; `danger` switches those colours to red for the close
    // button only.
    if (state == Hot || Pressed(state)) {
        top = danger ? Rgb(0xf0705a) : Rgb(0x5b8fe0);
        bottom = danger ? Rgb(0xc23a24) : Rgb(0x2d5fae);
    }
    // Pressing swaps the lit and the dark ends of the gradient, so the tile reads as sunken.
    if (Pressed(state))
        std::swap(top, bottom);
    // Disabled is neither hot nor pressed, so this only replaces the normal colours with grey; the
    // border keeps its normal colour.
    if (state == Disabled) {
        top = Rgb(0x8d9bb3);
        bottom = Rgb(0x6f7d95);
    }
    p.setPen(QPen(border, 1));
    p.setBrush(Vertical(0, s.height(), top, bottom));
    p.drawRoundedRect(tile, 4, 4);
    // A faint white line just under the top edge, 3 pixels in from each side, gives the tile its
    // sheen.
    p.setPen(QPen(Rgb(0xffffff, 70), 1));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(3, 1.5), QPointF(s.width() - 3, 1.5));
    p.fillPath(glyph, state == Disabled ? Rgb(0xffffff, 150) : Qt::white);
}

// A hollow window symbol whose top edge is 1.8 times as thick as the sides, like a title bar. With
// width 1.2 the sides are 1.2 thick and the top 2.16.
QPainterPath Outline(const QRectF& r, qreal width) {
    QPainterPath outer;
    outer.addRect(r);
    QPainterPath inner;
    inner.addRect(r.adjusted(width, width * 1.8, -width, -width));
    return outer.subtracted(inner);
}

void WriteWindowButtons(TArtWriter& art) {
    const QSize size(17, 17);
    // The 8 x 8 box starts at 4.5 and ends at 12.5, leaving 4.5 on each side of the 17-pixel
    // button, so every symbol is centred.
    const QRectF box(4.5, 4.5, 8, 8);
    const QPainterPath minimise = [&] {
        QPainterPath path;
        // A bar 1.6 high along the bottom of the box.
        path.addRect(QRectF(box.left(), box.bottom() - 1.6, box.width(), 1.6));
        return path;
    }();
    const QPainterPath maximise = Outline(box, 1.2);
    // Two overlapping window outlines. The front one, shrunk 2.5 from the top and right, sits
    // lower left. The back one, shrunk 2.5 from the left and bottom, sits upper right and has the
    // front's whole rectangle cut out of it, so it appears to lie behind.
    const QPainterPath restore =
        Outline(box.adjusted(0, 2.5, -2.5, 0), 1.1)
            .united(Outline(box.adjusted(2.5, 0, 0, -2.5), 1.1).subtracted([&] {
                QPainterPath front;
                front.addRect(box.adjusted(0, 2.5, -2.5, 0));
                return front;
            }()));
    // The cross is inset half a pixel on each side of the box.
    const QPainterPath close = CrossGlyph(box.adjusted(0.5, 0.5, -0.5, -0.5));
    const std::array<std::tuple<const char*, QPainterPath, bool>, 4> buttons{{
        {"winbtn-min", minimise, false},
        {"winbtn-max", maximise, false},
        {"winbtn-restore", restore, false},
        {"winbtn-close", close, true},
    }};
    // Each painter copies its glyph and danger flag, so it does not depend on the loop's bindings
    // after the loop step ends.
    for (const auto& [name, glyph, danger] : buttons)
        SaveStates(art, name, size,
                   [glyph = glyph, danger = danger](QPainter& p, const QSizeF& s, TState state) {
                       PaintWindowButton(p, s, state, glyph, danger);
                   });
}

// The 40 x 35 toolbar buttons on the dark title band: a round coloured badge with a white
// symbol; hovering lights a soft tile behind it.
void PaintToolButton(QPainter& p, const QSizeF& s, TState state, const QColor& badge,
                     const QPainterPath& glyph) {
    // Only hot and pressed buttons get the soft tile behind the badge, and pressing makes that
    // tile fainter than hovering does.
    if (state == Hot || Pressed(state)) {
        p.setPen(QPen(Rgb(0xffffff, Pressed(state) ? 70 : 110), 1));
        p.setBrush(Rgb(0xffffff, Pressed(state) ? 24 : 40));
        p.drawRoundedRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1), 5, 5);
    }
    // Pressing moves the badge and the glyph 1 pixel right and down; the tile stays put.
    const qreal shift = Pressed(state) ? 1 : 0;
    const QPointF centre(s.width() / 2 + shift, s.height() / 2 + shift);
    const qreal radius = 12;
    QColor colour = state == Disabled ? Rgb(0x7d889c) : badge;
    // The gradient's centre sits 4 left and 5 above the badge centre, with radius 19.2, so the
    // badge looks lit from the upper left.
    QRadialGradient shine(centre - QPointF(4, 5), radius * 1.6);
    shine.setColorAt(0, colour.lighter(150));
    shine.setColorAt(1, colour.darker(115));
    p.setPen(QPen(Rgb(0x06183a, 150), 1));
    p.setBrush(shine);
    p.drawEllipse(centre, radius, radius);
    p.fillPath(glyph.translated(shift, shift), state == Disabled ? Rgb(0xdfe3ea) : Qt::white);
}

void WriteToolButtons(TArtWriter& art) {
    const QSize size(40, 35);
    // The 14 x 14 box runs from 13 to 27 across the 40-wide button and from 10.5 to 24.5 down its
    // 35 pixels, centring the glyph on the badge at (20, 17.5).
    const QRectF box(13, 10.5, 14, 14);
    const std::array<std::tuple<const char*, unsigned, QPainterPath>, 6> buttons{{
        {"tool-add", 0x2e9d4f, PlusGlyph(box)},
        {"tool-remove", 0xd0662a, MinusGlyph(box)},
        {"tool-removeall", 0xc8352b, CrossGlyph(box.adjusted(0.5, 0.5, -0.5, -0.5))},
        {"tool-up", 0x2f7fd8, ArrowGlyph(box, true)},
        {"tool-down", 0x2f7fd8, ArrowGlyph(box, false)},
        {"tool-options", 0x5a6a86, GearGlyph(box.adjusted(-1, -1, 1, 1))},
    }};
    for (const auto& [name, colour, glyph] : buttons)
        SaveStates(art, name, size,
                   [colour = colour, glyph = glyph](QPainter& p, const QSizeF& s, TState state) {
                       PaintToolButton(p, s, state, Rgb(colour), glyph);
                   });
    // A dark column beside a light one gives a 2 x 40 groove.
    art.Save("tool-separator", {2, 40}, [](QPainter& p, const QSizeF& s) {
        p.fillRect(QRectF(0, 0, 1, s.height()), Rgb(0x06183a, 160));
        p.fillRect(QRectF(1, 0, 1, s.height()), Rgb(0xffffff, 60));
    });
}

// Buttons with a caption: light on any background; stretched sideways by the button.
void PaintTextButton(QPainter& p, const QSizeF& s, TState state) {
    // A hot button keeps its white top and only changes its lower colour and border.
    QColor top = Rgb(0xffffff), bottom = Rgb(0xdce5f3), border = Rgb(0x7f96bf);
    if (state == Hot) {
        bottom = Rgb(0xc9dcfa);
        border = Rgb(0x3f6fc0);
    } else if (Pressed(state)) {
        top = Rgb(0xc3d3ee);
        bottom = Rgb(0xe8eef8);
        border = Rgb(0x3f6fc0);
    } else if (state == Disabled) {
        top = bottom = Rgb(0xeef0f3);
        border = Rgb(0xb9c0cb);
    }
    p.setPen(QPen(border, 1));
    p.setBrush(Vertical(0, s.height(), top, bottom));
    p.drawRoundedRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1), 4, 4);
}

// The help button sits on the dark title band: an outlined glass tile.
void PaintHelpButton(QPainter& p, const QSizeF& s, TState state) {
    // Hot gives fill alpha 60, pressed 25, and the rest 35. Disabled keeps the normal fill and
    // only fades the border to 50.
    const int fill = state == Hot ? 60 : Pressed(state) ? 25 : 35;
    p.setPen(QPen(Rgb(0xffffff, state == Disabled ? 50 : 130), 1));
    p.setBrush(Rgb(0xffffff, fill));
    p.drawRoundedRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1), 4, 4);
}

// The 122 x 52 Convert and Cancel buttons carry their word and symbol in the picture.
void PaintBigButton(QPainter& p, const QSizeF& s, TState state, unsigned colour,
                    const QString& caption, const QPainterPath& glyph) {
    // Disabled replaces the button's own colour with grey; hot lightens it by 15 percent.
    QColor base = state == Disabled ? Rgb(0x8a94a6) : Rgb(colour);
    if (state == Hot)
        base = base.lighter(115);
    const qreal shift = Pressed(state) ? 1 : 0;
    // The body leaves 1 pixel free on the left, right and top and 2 at the bottom, room for the
    // shadow drawn 1.5 lower.
    const QRectF body(1, 1, s.width() - 2, s.height() - 3);
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(0x000000, 70));
    // The shadow never moves, so a pressed body shifted 1 pixel down sinks onto it.
    p.drawRoundedRect(body.translated(0, 1.5), 9, 9);
    p.setPen(QPen(base.darker(160), 1));
    // Pressing reverses the gradient, darker at the top.
    p.setBrush(Vertical(0, s.height(), Pressed(state) ? base.darker(110) : base.lighter(130),
                        Pressed(state) ? base.lighter(115) : base.darker(115)));
    p.drawRoundedRect(body.translated(0, shift), 9, 9);
    p.setPen(QPen(Rgb(0xffffff, 90), 1));
    p.setBrush(Qt::NoBrush);
    // The inner highlight ring is inset 1.5 and its corner radius 7.5 is the body's 9 less that
    // inset, so the two curves run parallel.
    p.drawRoundedRect(body.adjusted(1.5, 1.5, -1.5, -1.5).translated(0, shift), 7.5, 7.5);
    p.fillPath(glyph.translated(shift, shift), Qt::white);
    p.setPen(Qt::white);
    p.setFont(ArtFont(17, true));
    // The caption starts at x 44, right of the glyph box that ends at 36; on the 122-wide button
    // its area is 72 wide and ends at 116.
    p.drawText(QRectF(44 + shift, shift, s.width() - 50, s.height() - 2),
               Qt::AlignVCenter | Qt::AlignLeft, caption);
}

void WriteBigButtons(TArtWriter& art) {
    const QSize size(122, 52);
    // The 18 x 18 glyph box spans 18 to 36 across and 16 to 34 down.
    const QRectF box(18, 16, 18, 18);
    // Capturing `box` by reference is enough because SaveStates finishes before this function
    // returns; the glyph path is rebuilt for each state.
    SaveStates(art, "convert", size, [&box](QPainter& p, const QSizeF& s, TState state) {
        PaintBigButton(p, s, state, 0x2f9a4a, QStringLiteral("Convert"), PlayGlyph(box));
    });
    SaveStates(art, "cancel", size, [&box](QPainter& p, const QSizeF& s, TState state) {
        PaintBigButton(p, s, state, 0xc8452f, QStringLiteral("Cancel"),
                       CrossGlyph(box.adjusted(1, 1, -1, -1)));
    });
}

// The 35 x 24 player buttons under the preview.
void PaintPlayerButton(QPainter& p, const QSizeF& s, TState state, const QPainterPath& glyph) {
    // The fill alpha is 70 hot, 20 pressed and 38 otherwise. The gradient runs from fill + 20 at
    // the top to half the fill at the bottom, for example 90 to 35 when hot.
    const int fill = state == Hot ? 70 : Pressed(state) ? 20 : 38;
    p.setPen(QPen(Rgb(0xffffff, state == Disabled ? 40 : 110), 1));
    p.setBrush(Vertical(0, s.height(), Rgb(0xffffff, fill + 20), Rgb(0xffffff, fill / 2)));
    p.drawRoundedRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1), 5, 5);
    const qreal shift = Pressed(state) ? 1 : 0;
    p.fillPath(glyph.translated(shift, shift), state == Disabled ? Rgb(0xffffff, 90) : Qt::white);
}

void WritePlayerButtons(TArtWriter& art) {
    const QSize size(35, 24);
    // The 10 x 10 box spans 12.5 to 22.5 across the 35-pixel button and 7 to 17 down its 24, so
    // the glyph is centred.
    const QRectF box(12.5, 7, 10, 10);
    const std::array<std::pair<const char*, QPainterPath>, 4> buttons{{
        {"player-play", PlayGlyph(box)},
        {"player-pause", PauseGlyph(box)},
        {"player-prior", StepGlyph(box, false)},
        {"player-next", StepGlyph(box, true)},
    }};
    for (const auto& [name, glyph] : buttons)
        SaveStates(art, name, size, [glyph = glyph](QPainter& p, const QSizeF& s, TState state) {
            PaintPlayerButton(p, s, state, glyph);
        });
}

} // namespace

void WriteButtonArt(TArtWriter& art) {
    WriteWindowButtons(art);
    WriteToolButtons(art);
    // A plain function converts to TButtonPaint, so the text and help painters need no lambda.
    SaveStates(art, "button", {71, 23}, PaintTextButton);
    SaveStates(art, "helpbutton", {55, 23}, PaintHelpButton);
    WriteBigButtons(art);
    WritePlayerButtons(art);
}
