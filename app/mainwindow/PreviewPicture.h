#pragma once

#include "imaging/Bitmap.h"

#include <QImage>
#include <QWidget>

namespace loopconv {

// The preview picture (`imgPreview`): shows a picture stretched over its own size. The
// picture is scaled once when it is set or the widget resized, not at every paint.
class TPreviewPicture : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewPicture(QWidget* parent);

    // Keeps a copy of the picture.
    void SetPicture(const TBitmap& picture);
    void SetPicture(TBitmap&& picture);
    void Clear();
    bool HasPicture() const { return !FSource.Empty(); }
    const TBitmap& Picture() const { return FSource; }
    // The picture as it is shown, at device pixels; null when there is none.
    const QImage& Shown() const { return FShown; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Rescale();

    TBitmap FSource;
    TBitmap FScaled;
    QImage FShown; // over FScaled's pixels
};

} // namespace loopconv
