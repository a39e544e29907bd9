/*
 * Declares the symbol builders; each returns a fill path inside the given box and paints nothing,
 * so callers pick the colour and any offset.
 */
#pragma once

#include <QPainterPath>
#include <QRectF>

// Symbols drawn on buttons, as outlines inside `box`.
QPainterPath PlusGlyph(const QRectF& box);
QPainterPath MinusGlyph(const QRectF& box);
QPainterPath CrossGlyph(const QRectF& box);
QPainterPath ArrowGlyph(const QRectF& box, bool up);
QPainterPath GearGlyph(const QRectF& box);
QPainterPath PlayGlyph(const QRectF& box);
QPainterPath PauseGlyph(const QRectF& box);
QPainterPath StepGlyph(const QRectF& box, bool forward);
QPainterPath FolderGlyph(const QRectF& box);
