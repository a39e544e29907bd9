#pragma once

#include "ArtWriter.h"

// The program's artwork, grouped by what it dresses. Each writes its pictures through `art`.
void WriteFrameArt(TArtWriter& art);
void WriteButtonArt(TArtWriter& art);
void WriteIconArt(TArtWriter& skin, TArtWriter& formats);
void WriteBannerArt(TArtWriter& art);

// The program icon at `size`: used for the window, the desktop entry and the banner.
void PaintProgramIcon(QPainter& p, qreal size);
