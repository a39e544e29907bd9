#include "SkinArt.h"

// The about box's banner, 387 x 85: the icon, the name and what the program does, on the
// window's blue. The version is the about box's own label at the right.
void WriteBannerArt(TArtWriter& art) {
    art.Save("about-banner", {387, 85}, [](QPainter& p, const QSizeF& s) {
        QLinearGradient sky(0, 0, s.width(), s.height());
        sky.setColorAt(0, Rgb(0x2f66bd));
        sky.setColorAt(1, Rgb(0x0f2c63));
        p.setPen(Qt::NoPen);
        p.setBrush(sky);
        p.drawRoundedRect(QRectF(QPointF(0, 0), s), 6, 6);
        p.setBrush(Rgb(0xffffff, 18));
        p.drawEllipse(QPointF(s.width() * 0.8, -40), 150, 90);
        p.save();
        p.translate(16, 14);
        PaintProgramIcon(p, 56);
        p.restore();
        p.setPen(Qt::white);
        p.setFont(ArtFont(30, true));
        p.drawText(QRectF(84, 10, 250, 40), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Loopcast"));
        p.setPen(Rgb(0xcfe0ff));
        p.setFont(ArtFont(12, false));
        p.drawText(QRectF(86, 50, 240, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Animated GIFs into videos"));
    });
}
